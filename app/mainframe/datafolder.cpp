/*
 * Finds the program's read-only data folder and the user's writable data folder. The read-only
 * folder is taken relative to the executable's directory, unless a test override is set. The
 * writable folder lies under the platform's generic data location.
 */
#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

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
    // The path is not cleaned. For example, a program in /opt/marlog/bin gives
    // "/opt/marlog/bin/../share/marlog".
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/marlog"));
}

QString UserDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The added '/' lets callers append a file name directly.
    return QDir(base).filePath(QStringLiteral("Tolvane Instruments/Marlog")) + QLatin1Char('/');
}

void SetProgramDataFolderForTesting(const QString& folder)
{
    overrideFolder() = folder;
}
