/*
 * Writes an export to a path through WriteFileWhole, whose callback fills the new file. For Append
 * it first copies the existing file in 64 KiB chunks, then runs the export. A false return from
 * the callback leaves the target as it was. Small path helpers for the wizard follow.
 */
#include "exportfile.h"

#include "platform/filesave.h"

#include <QFile>

namespace marlog::columnwriter {

ExportFileOutcome ExportToFile(const QString& path, OpenMode mode, IKVBRawdata* rawdata, ITLVEngdata* engdata,
                               const ExportSettings& settings, const ExportHooks& hooks)
{
    ExportFileOutcome outcome;
    bool exported = false;
    const bool written = WriteFileWhole(path, [&](QIODevice& file) {
        if (mode == OpenMode::Append && QFile::exists(path)) {
            QFile old(path);
            if (!old.open(QIODevice::ReadOnly))
                return false;
            char chunk[1 << 16];
            for (;;) {
                const qint64 n = old.read(chunk, sizeof chunk);
                if (n < 0)
                    return false;
                if (n == 0)
                    break;
                if (file.write(chunk, n) != n)
                    return false;
            }
        }
        // opened is set only after the old contents were copied; a failed copy leaves it false.
        outcome.opened = true;
        outcome.result = WriteAsciiExport(rawdata, engdata, settings, &file, hooks);
        exported = outcome.result == ExportResult::Written;
        return exported;
    }, nullptr);
    // written is false both when the callback refused and when the file could not be completed;
    // only the second case turns Written into WriteFailed.
    outcome.replaced = written;
    // The rows were all written but the file could not be completed.
    if (exported && !written)
        outcome.result = ExportResult::WriteFailed;
    return outcome;
}

QString FolderOf(const QString& path)
{
    // Both separators count: "a/b\c.asc" splits at the backslash into "a/b\" and "c.asc".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString FileNameOf(const QString& path)
{
    return path.mid(FolderOf(path).size());
}

QString JoinFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString DefaultTargetName(const QString& title)
{
    // The cut is at the first dot: "run.2.dat" gives "run.Asc".
    const qsizetype dot = title.indexOf(QLatin1Char('.'));
    return (dot < 0 ? title : title.left(dot)) + QStringLiteral(".Asc");
}

} // namespace marlog::columnwriter
