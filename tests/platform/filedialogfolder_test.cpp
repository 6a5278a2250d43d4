// Where the program's file dialogs start: never the working directory.
#include "platform/ui/filedialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marlog::ui;

TEST(FileDialogFolder, StartsInDocumentsThenFollowsTheLastChoice)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // A temporary working directory shows that the start folder never comes from it.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    EXPECT_EQ(FileDialogFolder(), documents);
    // A bare name is placed inside the start folder.
    EXPECT_EQ(FileDialogStart(QStringLiteral("Untitled1.kvb")), QDir(documents).filePath(QStringLiteral("Untitled1.kvb")));

    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    // Only the folder of the chosen file is kept, and it is compared as an absolute path.
    RememberFileDialogFolder(QDir(chosen.path()).filePath(QStringLiteral("buoy.kvb")));
    EXPECT_EQ(FileDialogFolder(), QFileInfo(chosen.path()).absoluteFilePath());
    // A cancelled dialog changes nothing; a name with its own folder stays.
    RememberFileDialogFolder(QString());
    EXPECT_EQ(FileDialogFolder(), QFileInfo(chosen.path()).absoluteFilePath());
    // A name that carries its own folder is returned unchanged.
    EXPECT_EQ(FileDialogStart(QStringLiteral("/data/a.kvb")), QStringLiteral("/data/a.kvb"));
}

TEST(FileDialogFolder, AFolderThatIsGoneFallsBackToDocuments)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    QString gone;
    {
        QTemporaryDir dir;
        gone = dir.path();
        // The folder is deleted when dir leaves the block, so the remembered folder no longer
        // exists when it is read.
        RememberFileDialogFolder(QDir(gone).filePath(QStringLiteral("x.Asc")));
    }
    EXPECT_EQ(FileDialogFolder(), documents);
}
