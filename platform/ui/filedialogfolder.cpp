/*
 * Keeps one remembered folder in a function-local static shared by all three functions:
 * RememberFileDialogFolder sets it, and the other two read it, falling back to the documents
 * folder and then the home folder when it is empty or is no longer a directory.
 */
#include "filedialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace marlog::ui {

namespace {
QString& lastFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString FileDialogFolder()
{
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString FileDialogStart(const QString& suggestedName)
{
    if (suggestedName.isEmpty())
        return FileDialogFolder();
    if (QFileInfo(suggestedName).isAbsolute())
        return suggestedName;
    // A relative name is joined to the folder, so "log.csv" gives "<folder>/log.csv".
    return QDir(FileDialogFolder()).filePath(suggestedName);
}

void RememberFileDialogFolder(const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    // The folder of the chosen file is kept, so "/data/run1/log.csv" remembers "/data/run1".
    lastFolder() = QFileInfo(chosenPath).absolutePath();
}

} // namespace marlog::ui
