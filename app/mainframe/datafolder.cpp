#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overrideFolder()
{
    static QString f;
    return f;
}
} // namespace

QString ProgramDataFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/marlog"));
}

void SetProgramDataFolderForTesting(const QString& folder)
{
    overrideFolder() = folder;
}
