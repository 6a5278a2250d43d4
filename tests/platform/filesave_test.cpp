// Saving a file whole or not at all: writes cut short at any size by a
// file-size limit, a read-only folder, a refusing writer, names up to the
// system's limit, permissions and symbolic links.
#include "platform/archive.h"
#include "platform/filesave.h"
#include "tests/support/savesweep.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Archive-style writing: many small writes, as the record document does.
bool WriteNumbers(Archive& ar, int count, int seed)
{
    for (int i = 0; i < count; ++i)
        ar.writeInt32(i * 7 + seed);
    return true;
}

TEST(FileSave, CutShortAtAnySizeKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.kvb"));
    // The old file is short, the new one spans several write buffers.
    const QByteArray old = QByteArray("old file contents\n").repeated(160);
    QByteArray saved;
    const QStringList problems = savesweep::Sweep(path, old, [&path] {
        QString error;
        const bool ok = WriteFileAtomically(path, [](Archive& ar) { return WriteNumbers(ar, 21778, 3); }, &error);
        return savesweep::Outcome { ok, {} };
    }, {}, &saved);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(saved.size(), 21778 * 4);
}

TEST(FileSave, FailuresSayWhyAndLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.css"));
    ASSERT_TRUE(savesweep::WriteFile(path, "old"));
    struct Case {
        const char* name;
        std::function<bool(QIODevice&)> writer;
        const char* error;
    };
    const Case cases[] = {
        { "writer refuses", [](QIODevice& d) { d.write("partial"); return false; }, "Nothing was written" },
        { "writer refuses at once", [](QIODevice&) { return false; }, "Nothing was written" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(WriteFileWhole(path, c.writer, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.error));
        EXPECT_EQ(savesweep::ReadFile(path), QByteArray("old"));
        EXPECT_EQ(savesweep::FilesIn(dir.path()), QStringList { "a.css" });
    }
    // The archive's own failure text is kept.
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path, [](Archive& ar) { ar.fail("bad record"); return true; }, &error));
    EXPECT_EQ(error, QStringLiteral("bad record"));
    // A folder that does not exist.
    EXPECT_FALSE(WriteFileWhole(dir.filePath("none/x.css"), [](QIODevice& d) { return d.write("x") == 1; }, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create the file"))) << error.toStdString();
    // Links that lead round in a circle name no file to write.
    ASSERT_TRUE(QFile::link(QStringLiteral("round2"), dir.filePath("round1")));
    ASSERT_TRUE(QFile::link(QStringLiteral("round1"), dir.filePath("round2")));
    EXPECT_FALSE(WriteFileWhole(dir.filePath("round1"), [](QIODevice& d) { return d.write("x") == 1; }, &error));
    EXPECT_EQ(error, QStringLiteral("Cannot write the file: ") + QString::fromLocal8Bit(std::strerror(ELOOP)));
    EXPECT_EQ(savesweep::FilesIn(dir.path()), (QStringList { "a.css", "round1", "round2" }));
}

// A name holding a NUL character would write the file named by the part
// before it: it is refused, and the writer never runs. A name that only
// ends in such a part, or one without, is not.
TEST(FileSave, NamesHoldingANulAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(savesweep::WriteFile(dir.filePath(QStringLiteral("leg")), "old"));
    const QString nul(QChar(0));
    for (const QString& name : { QStringLiteral("leg") + nul + QStringLiteral(".kvb"), QStringLiteral("leg") + nul,
             nul + QStringLiteral("leg") }) {
        SCOPED_TRACE(QString(name).replace(QChar(0), QStringLiteral("\\0")).toStdString());
        const QString path = dir.filePath(name);
        EXPECT_EQ(FileNameFault(path), QStringLiteral("A file name may not hold a NUL character."));
        bool ran = false;
        QString error;
        EXPECT_FALSE(WriteFileWhole(path, [&ran](QIODevice& d) { ran = true; return d.write("new") == 3; }, &error));
        EXPECT_FALSE(ran);
        EXPECT_EQ(error, FileNameFault(path));
        EXPECT_EQ(savesweep::FilesIn(dir.path()), QStringList { "leg" });
        EXPECT_EQ(savesweep::ReadFile(dir.filePath(QStringLiteral("leg"))), QByteArray("old"));
    }
    EXPECT_TRUE(FileNameFault(dir.filePath(QStringLiteral("leg 3.kvb"))).isEmpty());
}

// A file-size limit fails the save as a full disk does, with the system's
// reason said once, whether the last bytes fail after the writer is done
// (a short file) or a write fails inside the archive (a long one).
TEST(FileSave, AFullDiskGivesTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.kvb"));
    const QString full = QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const int numbers : { 100, 40000 }) {
        SCOPED_TRACE(numbers);
        const auto outcome = savesweep::RunInChild([&] {
            QString error;
            const bool ok = WriteFileAtomically(path, [numbers](Archive& ar) { return WriteNumbers(ar, numbers, 1); },
                &error);
            return savesweep::Outcome { ok, { error } };
        }, 16);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(outcome->saved);
        EXPECT_EQ(outcome->messages, QStringList { full });
        EXPECT_EQ(savesweep::FilesIn(dir.path()), QStringList());
    }
}

// Any name the folder accepts saves, up to 255 bytes however many bytes
// its characters take: the temporary file beside it stays within the
// name limit, in the same folder, with a name that is still whole
// characters. One byte more is refused with the system's reason before
// anything is written.
TEST(FileSave, NamesUpToTheLimitSaveLongerOnesAreRefused)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString fileName;
    };
    const QString twoByte = QString(QChar(0xF8)); // 'ø'
    const QString threeByte = QString(QChar(0x2248)); // '≈'
    const Case fits[] = {
        { "255 ASCII bytes", QString(251, QLatin1Char('a')) + QStringLiteral(".kvb") },
        { "255 bytes, two-byte characters", twoByte.repeated(125) + QStringLiteral("x.kvb") },
        { "255 bytes, three-byte characters", threeByte.repeated(83) + QStringLiteral("x.kvb") },
        { "short name", QStringLiteral("leg 3.kvb") },
    };
    for (const Case& c : fits) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.fileName);
        ASSERT_LE(QFile::encodeName(c.fileName).size(), 255);
        QStringList during;
        for (const QByteArray& bytes : { QByteArray("first"), QByteArray("second") }) {
            QString error;
            EXPECT_TRUE(WriteFileWhole(path, [&](QIODevice& d) {
                during = savesweep::FilesIn(dir.path());
                return d.write(bytes) == bytes.size();
            }, &error)) << error.toStdString();
            EXPECT_EQ(savesweep::ReadFile(path), bytes);
            EXPECT_EQ(savesweep::FilesIn(dir.path()), QStringList { c.fileName });
            during.removeAll(c.fileName);
            ASSERT_EQ(during.size(), 1);
            const QByteArray temporary = QFile::encodeName(during.first());
            EXPECT_LE(temporary.size(), 255);
            EXPECT_EQ(QString::fromUtf8(temporary).toUtf8(), temporary);
            EXPECT_FALSE(QString::fromUtf8(temporary).contains(QChar::ReplacementCharacter));
        }
        QFile::remove(path);
    }

    for (const QString& fileName : { QString(252, QLatin1Char('a')) + QStringLiteral(".kvb"),
             twoByte.repeated(128) + QStringLiteral(".kvb") }) {
        SCOPED_TRACE(fileName.size());
        bool ran = false;
        QString error;
        EXPECT_FALSE(WriteFileWhole(dir.filePath(fileName), [&ran](QIODevice& d) { ran = true; return d.write("x") == 1; },
            &error));
        EXPECT_FALSE(ran);
        EXPECT_EQ(error, QStringLiteral("Cannot create the file: ") + QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
        EXPECT_EQ(savesweep::FilesIn(dir.path()), QStringList());
    }
}

TEST(FileSave, KeepsPermissionsAndSymbolicLinks)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.sti"));
    ASSERT_TRUE(savesweep::WriteFile(target, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString link = dir.filePath(QStringLiteral("link.sti"));
    ASSERT_TRUE(QFile::link(target, link));

    ASSERT_TRUE(WriteFileWhole(link, [](QIODevice& d) { return d.write("new") == 3; }, nullptr));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(savesweep::ReadFile(target), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets the usual mode (what the process's mask leaves of 0666).
    const mode_t mask = ::umask(022);
    const QString fresh = dir.filePath(QStringLiteral("fresh.sti"));
    ASSERT_TRUE(WriteFileWhole(fresh, [](QIODevice& d) { return d.write("x") == 1; }, nullptr));
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

} // namespace
