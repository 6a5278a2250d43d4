// The export file on disk (whole or not at all, append and overwrite), the
// overview text, file names and the "ExportDateFormat" setting.
#include "tests/support/savesweep.h"
#include "tests/wizards/wizardstores.h"
#include "wizards/columnwriter/core/exportfile.h"
#include "wizards/columnwriter/core/overviewtext.h"
#include "wizards/columnwriter/core/registrysetting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marlog::columnwriter;

namespace {

QByteArray readFile(const QString& path)
{
    // An unopenable file yields "<missing>" so a comparison fails visibly instead of matching
    // empty contents.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal gtest assertion in a void helper returns only from the helper; WriteOnly truncates
    // any earlier contents.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct ExportFile : ::testing::Test {
    QTemporaryDir dir;
    WizardStores st;
    ExportSettings s;
    QString path;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("out.Asc"));
        s.timeTags = false;
        // One raw record with channels 1 and 2, which with time tags off is written as
        // "0001\t0002\r\n": four zero-padded digits, tab-separated, CRLF-terminated.
        st.addRaw({ 1, 2 });
    }
};

TEST_F(ExportFile, AppendKeepsTheOldContentsAndAddsHeaderAgain)
{
    writeFile(path, "old\r\n");
    s.header = true;
    s.headerText = QStringLiteral("H");
    const ExportFileOutcome out = ExportToFile(path, OpenMode::Append, st.raw.get(), st.eng.get(), s);
    EXPECT_TRUE(out.opened);
    EXPECT_EQ(out.result, ExportResult::Written);
    // Appending adds the header again after the old contents rather than assuming the file already
    // has one.
    EXPECT_EQ(readFile(path), QByteArray("old\r\nH\r\n0001\t0002\r\n"));
    ExportToFile(path, OpenMode::Append, st.raw.get(), st.eng.get(), s);
    EXPECT_EQ(readFile(path), QByteArray("old\r\nH\r\n0001\t0002\r\nH\r\n0001\t0002\r\n"));
}

TEST_F(ExportFile, OverwriteReplacesAndMissingFilesAreCreated)
{
    writeFile(path, "old contents that are longer\r\n");
    // Overwrite truncates, so none of the longer old text survives.
    ExportToFile(path, OpenMode::Overwrite, st.raw.get(), st.eng.get(), s);
    EXPECT_EQ(readFile(path), QByteArray("0001\t0002\r\n"));
    const QString fresh = dir.filePath(QStringLiteral("new.Asc"));
    // Appending to a file that does not exist creates it, and the outcome reports it as replaced.
    EXPECT_TRUE(ExportToFile(fresh, OpenMode::Append, st.raw.get(), st.eng.get(), s).replaced);
    EXPECT_EQ(readFile(fresh), QByteArray("0001\t0002\r\n"));
}

TEST_F(ExportFile, FailedExportsLeaveTheOldFileAlone)
{
    // Each mode starts from the same "keep" file; after both, the folder must hold only out.Asc,
    // with no leftover temporary files.
    for (OpenMode mode : { OpenMode::Overwrite, OpenMode::Append }) {
        writeFile(path, "keep\r\n");
        // No data at all.
        ExportFileOutcome out = ExportToFile(path, mode, nullptr, st.eng.get(), s);
        EXPECT_TRUE(out.opened);
        EXPECT_EQ(out.result, ExportResult::NoData);
        EXPECT_FALSE(out.replaced);
        EXPECT_EQ(readFile(path), QByteArray("keep\r\n"));
        // No records: the header is not written over the old file either.
        WizardStores empty;
        s.header = true;
        out = ExportToFile(path, mode, empty.raw.get(), empty.eng.get(), s);
        EXPECT_EQ(out.result, ExportResult::NoRecords);
        EXPECT_EQ(readFile(path), QByteArray("keep\r\n"));
        // The header is switched off again so the next mode starts like the first.
        s.header = false;
    }
    // Nothing left behind in the folder but the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("out.Asc") });
}

TEST_F(ExportFile, UnopenablePathsAreReported)
{
    // Missing intermediate folders are not created, so the open fails.
    const ExportFileOutcome out = ExportToFile(dir.filePath(QStringLiteral("no/such/folder/x.Asc")),
                                               OpenMode::Overwrite, st.raw.get(), st.eng.get(), s);
    EXPECT_FALSE(out.opened);
    // The exact wording of the open error is pinned here.
    EXPECT_EQ(QString::fromLatin1(kErrorOpeningFile), QStringLiteral("Error Opening File !"));
}

TEST(ExportNames, FoldersNamesAndTheProposedTarget)
{
    // Folders keep their trailing separator, and both '/' and '\' split; a path ending in a
    // separator has an empty name, and an empty path gives two empty parts.
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        { "/data/cruise/m1.kvb", "/data/cruise/", "m1.kvb" },
        { "m1.kvb", "", "m1.kvb" },
        { "", "", "" },
        { "C:\\data\\m1.kvb", "C:\\data\\", "m1.kvb" },
        { "/data/", "/data/", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(QString::fromLatin1(c.path)), QString::fromLatin1(c.folder)) << c.path;
        EXPECT_EQ(FileNameOf(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
    }
    // The name is cut at its first dot, so "a.b.kvb" gives "a.Asc"; a name without a dot just gets
    // ".Asc" appended.
    EXPECT_EQ(DefaultTargetName(QStringLiteral("a.b.kvb")), QStringLiteral("a.Asc"));
    EXPECT_EQ(DefaultTargetName(QStringLiteral("Untitled1")), QStringLiteral("Untitled1.Asc"));
    // A separator is added only when the folder lacks one.
    EXPECT_EQ(JoinFolder(QStringLiteral("/data"), QStringLiteral("x.Asc")), QStringLiteral("/data/x.Asc"));
    EXPECT_EQ(JoinFolder(QStringLiteral("/data/"), QStringLiteral("x.Asc")), QStringLiteral("/data/x.Asc"));
}

TEST(ExportOverview, ListsEverySetting)
{
    // Time tags, heading and the standard channel setup are left at their defaults, which the
    // overview shows as Yes, No and Yes.
    ExportSettings s;
    s.channelSeparator = SepFree;
    s.separatorText = QStringLiteral(" | ");
    s.recordSeparator = RecLf;
    s.endOfFileMark = EofBrace;
    s.recordNumbers = true;
    s.everyNth = 12;
    // Sections are separated by blank lines, and tabs align the values; a free separator is shown
    // verbatim and everyNth appears as Records/Sample.
    EXPECT_EQ(BuildOverviewText(QStringLiteral("/d/a.kvb"), QStringLiteral("/d/a.Asc"), s).toStdString(),
              "Files\r\n-----------------------\r\nExport from > \t\t\t/d/a.kvb\r\nExport To > \t\t\t/d/a.Asc\r\n\r\n"
              "ASCII Setup\r\n------------------------\r\nChannel Separation > \t\t | \r\n"
              "Record Separation > \t\tUse <LF>\r\nSpecial EOF > \t\t\tUse < } >\r\n\r\n"
              "Row Operations\r\n------------------------\r\nInclude Timetags > \t\tYes\r\n"
              "Include Record Numbers > \tYes\r\n\r\n"
              "Heading\r\n------------------------\r\nUse Heading > \t\t\tNo\r\n\r\n"
              "Channel Setup\r\n------------------------\r\nStandard > \t\t\tYes\r\n"
              "Records/Sample > \t\t12");
    s.channelSeparator = SepSemicolon;
    // Empty paths still build an overview; a semicolon separator is shown as "Use < ; >".
    EXPECT_TRUE(BuildOverviewText(QString(), QString(), s).contains(QStringLiteral("Channel Separation > \t\tUse < ; >")));
}

TEST(ExportDateFormatSetting, ReadsOnlyShortValues)
{
    // The setting lives in the current-user hive, and the first read expects no value to be stored
    // yet.
    CRegistrySetting setting(QString::fromLatin1(kExportDateFormatValue), QString::fromLatin1(kSettingsKey),
                             Hive::CurrentUser);
    ASSERT_TRUE(setting.IsOpen());
    QString text = QStringLiteral("unchanged");
    setting.Read(&text);
    // Read leaves its argument untouched when there is no value.
    EXPECT_EQ(text, QStringLiteral("unchanged")); // no value yet
    setting.Write(QStringLiteral("%d/%m/%Y"));
    CRegistrySetting again(QString::fromLatin1(kExportDateFormatValue), QString::fromLatin1(kSettingsKey),
                           Hive::CurrentUser);
    // A second setting object sees the value written through the first.
    again.Read(&text);
    EXPECT_EQ(text, QStringLiteral("%d/%m/%Y"));
    // 253 characters is the longest value that reads back.
    setting.Write(QString(253, QLatin1Char('x')));
    again.Read(&text);
    EXPECT_EQ(text.size(), 253);
    setting.Write(QString(254, QLatin1Char('y')));
    again.Read(&text);
    EXPECT_EQ(text.size(), 253); // too long: kept
}

} // namespace

namespace {

// What the export run shows for an outcome.
QStringList ShownFor(const ExportFileOutcome& out)
{
    // A failed open shows only the open error, whatever the result says.
    if (!out.opened)
        return { QString::fromLatin1(kErrorOpeningFile) };
    const QString text = ExportResultMessage(out.result);
    // A result with an empty message shows nothing at all.
    return text.isEmpty() ? QStringList {} : QStringList { text };
}

} // namespace

// A disk that fills up at any point of an export (the limit on the file
// size moves across the whole new file): the export reports "Error Writing
// File !" and the old file stays byte for byte; both modes.
TEST_F(ExportFile, DiskFullAtAnySizeKeepsTheOldFile)
{
    // 6000 four-channel records push the file past 100000 bytes; the last, i = 5999, has 17997 %
    // 1024 = 589 in channel two, hence "0589".
    for (int i = 0; i < 6000; ++i)
        st.addRaw({ i, i * 3 % 1024, 1023, 7 });
    // 26 bytes repeated 40 times gives 1040 bytes of earlier contents.
    const QByteArray old = QByteArray("earlier export 0001\t0002\r\n").repeated(40);
    for (const OpenMode mode : { OpenMode::Overwrite, OpenMode::Append }) {
        SCOPED_TRACE(mode == OpenMode::Append ? "append" : "overwrite");
        QByteArray saved;
        // The lambda reports whether the file was replaced and what the user would see; "Error
        // Writing File !" is the expected message, the open error is also allowed, and saved
        // receives the completed file.
        const QStringList problems = savesweep::Sweep(path, old, [&] {
            const ExportFileOutcome out = ExportToFile(path, mode, st.raw.get(), st.eng.get(), s);
            return savesweep::Outcome { out.replaced, ShownFor(out) };
        }, { QStringLiteral("Error Writing File !") }, &saved, QStringList { QString::fromLatin1(kErrorOpeningFile) });
        // Any problems are joined one per line into the failure message.
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        EXPECT_GT(saved.size(), 100000);
        // Only Append keeps the earlier contents at the front.
        EXPECT_EQ(saved.startsWith(old), mode == OpenMode::Append);
        EXPECT_TRUE(saved.endsWith("5999\t0589\t1023\t0007\r\n")) << saved.right(40).constData();
    }
}
