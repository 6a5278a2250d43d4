// The three library files: layout, round trips, what a load adds, and how
// damaged or foreign files are refused without losing anything.
#include "librarytestsupport.h"

#include "platform/archive.h"
#include "platform/filesave.h"
#include "tests/support/savesweep.h"

#include <QBuffer>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace librarytest;

namespace {

// Inserts a sensor template captioned with the parameter. Its sensor has that parameter, with the
// NewSensor flag set unless the kind is KindSensorTemplate, and its standard coefficients default
// to 0.
LibraryItem* AddTemplateSensor(LibraryTree& tree, const QString& parameter, std::uint32_t kind, int standard = 0)
{
    LibraryItem* item = tree.insertItem(tree.sensorTemplates(), parameter, ImageSensorTemplate);
    item->data = std::make_unique<LibraryItemData>();
    item->data->kind = kind;
    item->data->sensor = NewSensor(parameter, kind != KindSensorTemplate);
    item->data->standardCoefficients = standard;
    return item;
}

// Inserts a station template captioned with its type and holding a new station of that type.
LibraryItem* AddTemplateStation(LibraryTree& tree, const QString& type)
{
    LibraryItem* item = tree.insertItem(tree.stationTemplates(), type, ImageStationTemplate);
    item->data = std::make_unique<LibraryItemData>();
    item->data->kind = KindStationTemplate;
    item->data->station = NewStation(type, QString());
    return item;
}

// The bytes a storing archive gets from the writer.
QByteArray Stored(const std::function<void(Archive&)>& write)
{
    // Collects into memory everything the writer puts through a storing Archive, so tests can
    // craft file contents byte by byte.
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    Archive ar(&buf, Archive::Store);
    write(ar);
    return bytes;
}

// Reads four bytes at the offset as a little-endian 32-bit value: bytes 01 00 00 00 give 1. The
// loop starts at the highest byte and shifts each in ahead of the next. There is no bounds check,
// so the caller must hold at least offset + 4 bytes.
std::uint32_t DwordAt(const QByteArray& bytes, int offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[offset + i]);
    return v;
}

class LibraryFilesTest : public LibraryTest {};

TEST_F(LibraryFilesTest, EmptyFolderTouchesNoFileButStillCollapsesTemplates)
{
    tree.expand(tree.stationTemplates());
    tree.expand(tree.sensorTemplates());
    // Moves into the temporary folder so that any file written for an empty folder name, resolved
    // against the current directory, would be found by the check below.
    const QString cwdBefore = QDir::currentPath();
    QDir::setCurrent(dir.path());
    LoadCustomLibrary(tree, builder, QString());
    LoadTemplateLibrary(tree, QString());
    StoreCustomLibrary(tree, QString());
    StoreTemplateLibrary(tree, QString());
    QDir::setCurrent(cwdBefore);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // Even a load that reads nothing collapses both template folders.
    EXPECT_FALSE(tree.stationTemplates()->expanded);
    EXPECT_FALSE(tree.sensorTemplates()->expanded);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LibraryFilesTest, LoadFromFolderWithoutFilesCreatesThemEmpty)
{
    // Neither load finds its file; each creates its files empty and records the folder as the
    // library folder.
    LoadCustomLibrary(tree, builder, folder);
    LoadTemplateLibrary(tree, folder);
    for (const char* name : {kTemplateFileName, kVirtualFileName, kCustomFileName}) {
        QFileInfo info(folder + QLatin1String(name));
        EXPECT_TRUE(info.exists()) << name;
        EXPECT_EQ(info.size(), 0) << name;
    }
    EXPECT_EQ(tree.customLibrary()->childCount(), 0);
    EXPECT_EQ(tree.sensorTemplates()->childCount(), 0);
    EXPECT_EQ(LibraryFolder(), folder);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LibraryFilesTest, TemplateFileWithoutStationsHoldsVersionCountAndSensors)
{
    AddTemplateSensor(tree, QStringLiteral("Temp"), KindSensorTemplate, 1);
    StoreTemplateLibrary(tree, folder);
    const QByteArray dbf = fileBytes(kTemplateFileName);
    ASSERT_GE(dbf.size(), 12);
    // The version is read at offset 0, so the template file starts with no signature string.
    EXPECT_EQ(DwordAt(dbf, 0), 1u); // version
    EXPECT_EQ(DwordAt(dbf, 4), 0u); // stations
    EXPECT_EQ(DwordAt(dbf, 8), 1u); // sensors
    EXPECT_EQ(DwordAt(dbf, dbf.size() - 8), 1u); // standard coefficients
    EXPECT_EQ(DwordAt(dbf, dbf.size() - 4), 0u); // real
}

TEST_F(LibraryFilesTest, VirtualTemplatesSplitBetweenTheTwoTemplateFiles)
{
    AddTemplateStation(tree, QStringLiteral("RCM7"));
    AddTemplateSensor(tree, QStringLiteral("Real"), KindSensorTemplate, 1);
    AddTemplateSensor(tree, QStringLiteral("Custom"), KindCustomVirtualTemplate, 1);
    AddTemplateSensor(tree, QStringLiteral("Maker"), KindVirtualTemplate, 0);
    StoreTemplateLibrary(tree, folder);

    // The virtual file holds one template, the custom one; the maker's virtual template "Maker" is
    // stored in the template file, which is why it is listed before "Custom".
    const QByteArray vdb = fileBytes(kVirtualFileName);
    EXPECT_EQ(DwordAt(vdb, 0), 1u);
    EXPECT_EQ(DwordAt(vdb, 4), 1u);

    LibraryTree loaded;
    LoadTemplateLibrary(loaded, folder);
    EXPECT_EQ(Captions(loaded.stationTemplates()), QStringList { QStringLiteral("RCM7") });
    // The template file comes first, the custom templates after it.
    EXPECT_EQ(Captions(loaded.sensorTemplates()),
              (QStringList { QStringLiteral("Real"), QStringLiteral("Maker"), QStringLiteral("Custom") }));
    const auto& s = loaded.sensorTemplates()->children();
    EXPECT_EQ(s[0]->kind(), std::uint32_t(KindSensorTemplate));
    EXPECT_EQ(s[0]->image, ImageSensorTemplate);
    EXPECT_EQ(s[0]->data->standardCoefficients, 1);
    EXPECT_EQ(s[1]->kind(), std::uint32_t(KindVirtualTemplate));
    EXPECT_EQ(s[1]->image, ImageVirtualTemplate);
    EXPECT_EQ(s[2]->kind(), std::uint32_t(KindCustomVirtualTemplate));
    EXPECT_EQ(s[2]->image, ImageCustomVirtual);
    // The custom template was stored with standard coefficients of 1 but reads back as 0, so the
    // virtual file does not carry that value.
    EXPECT_EQ(s[2]->data->standardCoefficients, 0);
    EXPECT_EQ(loaded.stationTemplates()->children()[0]->image, ImageStationTemplate);
    EXPECT_FALSE(loaded.sensorTemplates()->expanded);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LibraryFilesTest, CustomLibraryRoundTripKeepsNestingOrderAndFolderState)
{
    LibraryItem* a = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("Arctic"));
    LibraryItem* b = builder.AddFolder(tree, a, QStringLiteral("Barents"));
    builder.AddStation(tree, b, StationWithChannels(2, QStringLiteral("7")));
    // Covers a station with zero channels.
    builder.AddStation(tree, a, StationWithChannels(0, QStringLiteral("8")));
    // Covers a folder with an empty name.
    LibraryItem* c = builder.AddFolder(tree, tree.customLibrary(), QString());
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1, QStringLiteral("9")));
    a->expanded = true;
    b->expanded = false;
    c->expanded = false;
    StoreCustomLibrary(tree, folder);

    LibraryTree loaded;
    LoadCustomLibrary(loaded, builder, folder);
    EXPECT_EQ(Shape(loaded.customLibrary()), Shape(tree.customLibrary()));
    // Expanded folders load with the open image and collapsed ones with the closed image.
    EXPECT_EQ(loaded.customLibrary()->child(0)->image, ImageFolderOpen);
    EXPECT_EQ(loaded.customLibrary()->child(0)->child(0)->image, ImageFolderClosed);
    // The root was not set expanded before the store; it is expanded after a load that adds
    // children, unlike the empty case further down.
    EXPECT_TRUE(loaded.customLibrary()->expanded);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LibraryFilesTest, LoadingAddsBesideWhatTheTreeHolds)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1));
    StoreCustomLibrary(tree, folder);
    // Each load adds its entries beside those already in the tree, so one station plus two loads
    // of one station gives 3.
    LoadCustomLibrary(tree, builder, folder);
    LoadCustomLibrary(tree, builder, folder);
    EXPECT_EQ(tree.customLibrary()->childCount(), 3);
}

TEST_F(LibraryFilesTest, EmptyRootLevelLoadsAndLeavesTheRootAsItWas)
{
    StoreCustomLibrary(tree, folder);
    LibraryTree loaded;
    LoadCustomLibrary(loaded, builder, folder);
    EXPECT_EQ(loaded.customLibrary()->childCount(), 0);
    EXPECT_FALSE(loaded.customLibrary()->expanded);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LibraryFilesTest, ForeignOrNewerFilesAreRefusedWithAMessage)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList messages;
    };
    // The signature is misspelled by one letter, so the file is refused as not being a custom
    // database file.
    const QByteArray wrongSignature = Stored([](Archive& ar) {
        ar.writeString(QStringLiteral("TLVDBFilf"));
        ar.writeUInt32(1);
        ar.writeUInt32(0);
    });
    // A correct signature followed by version 2 is refused with the version message, before any
    // entry is read.
    const QByteArray newerCustom = Stored([](Archive& ar) {
        ar.writeString(QStringLiteral("TLVDBFile"));
        ar.writeUInt32(2);
        ar.writeUInt32(1);
        ar.writeUInt32(KindFolder);
    });
    // The template and virtual files share this header form, so one set of bytes serves both.
    const QByteArray newerTemplates = QByteArray::fromHex("020000000100000000");
    auto newer = [this](const char* name) {
        return QStringList { LibraryFileErrorText("read", folder + QLatin1String(name),
                                                  QStringLiteral("The file has the unknown version 2.")) };
    };
    const std::vector<Case> cases = {
        {kCustomFileName, wrongSignature, {QStringLiteral("Error, this is not a\ncustom database file !")}},
        {kCustomFileName, newerCustom, newer(kCustomFileName)},
        {kTemplateFileName, newerTemplates, newer(kTemplateFileName)},
        {kVirtualFileName, newerTemplates, newer(kVirtualFileName)},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Each case writes its own file, clears messages first and removes the file at the end, so
        // no case sees another's leftovers.
        writeFile(c.name, c.bytes);
        LibraryTree loaded;
        if (QLatin1String(c.name) == QLatin1String(kCustomFileName))
            ReadCustomFile(loaded, builder, folder + QLatin1String(c.name));
        else if (QLatin1String(c.name) == QLatin1String(kTemplateFileName))
            ReadTemplateFile(loaded, folder + QLatin1String(c.name));
        else
            ReadVirtualTemplateFile(loaded, folder + QLatin1String(c.name));
        EXPECT_EQ(boxTexts(), c.messages) << c.name;
        EXPECT_EQ(loaded.customLibrary()->childCount() + loaded.sensorTemplates()->childCount()
                      + loaded.stationTemplates()->childCount(),
                  0)
            << c.name;
        QFile::remove(folder + QLatin1String(c.name));
    }
}

TEST_F(LibraryFilesTest, TruncatedCustomFileStopsWithAMessageAndKeepsWhatCameBefore)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1, QStringLiteral("1")));
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(3, QStringLiteral("2")));
    StoreCustomLibrary(tree, folder);
    const QByteArray whole = fileBytes(kCustomFileName);
    // The cuts fall just before the end, 40 bytes before it, inside the header at 20, and at 3. At
    // most the first station can have been read before the cut.
    for (int cut : {int(whole.size()) - 1, int(whole.size()) - 40, 20, 3}) {
        boxes.clear();
        writeFile(kCustomFileName, whole.left(cut));
        LibraryTree loaded;
        EXPECT_FALSE(ReadCustomFile(loaded, builder, folder + QLatin1String(kCustomFileName))) << cut;
        ASSERT_EQ(boxes.size(), 1u) << cut;
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Could not read the library file"))) << cut;
        EXPECT_LE(loaded.customLibrary()->childCount(), 1) << cut;
    }
}

// At start a library file whose load does not complete is moved aside
// (never over an earlier copy), what it added is taken out again, the user
// is told once, and the other files load as usual. Storing the library
// then writes fresh files and leaves the copy alone.
TEST_F(LibraryFilesTest, StartUpLoadMovesADamagedFileAsideAndGoesOnWithoutIt)
{
    AddTemplateStation(tree, QStringLiteral("RCM7"));
    AddTemplateSensor(tree, QStringLiteral("Real"), KindSensorTemplate);
    AddTemplateSensor(tree, QStringLiteral("Custom"), KindCustomVirtualTemplate);
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1, QStringLiteral("1")));
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(2, QStringLiteral("2")));
    // Stores a good set of all three files whose bytes each case restores before damaging one of
    // them.
    StoreCustomLibrary(tree, folder);
    StoreTemplateLibrary(tree, folder);
    const QByteArray custom = fileBytes(kCustomFileName);
    const QByteArray templates = fileBytes(kTemplateFileName);
    const QByteArray virtuals = fileBytes(kVirtualFileName);

    struct Case {
        const char* what;
        const char* file;
        QByteArray bytes;
        QString why; // empty: any
        bool earlierCopy;
        // What the loaded tree shows: stations, sensors, custom entries.
        QStringList stations, sensors;
        int customEntries;
    };
    const QStringList both { QStringLiteral("Real"), QStringLiteral("Custom") };
    // In the first case the first station was read before the cut, yet the custom library ends
    // with 0 entries, because what a failed load added is taken out. The version-2 and cut
    // template cases lose the station template and the real template but keep the custom template
    // from the virtual file. A cut virtual file loses only "Custom".
    const std::vector<Case> cases = {
        {"custom cut after its first station", kCustomFileName, custom.left(custom.size() - 20), {}, false,
         {QStringLiteral("RCM7")}, both, 0},
        {"custom with bytes left over", kCustomFileName, custom + QByteArray(3, 'x'),
         QStringLiteral("3 bytes at its end were not read: the file is damaged."), true, {QStringLiteral("RCM7")}, both, 0},
        {"custom without signature", kCustomFileName, QByteArray("\x03" "abc" "\x01\x00\x00\x00", 8),
         QString::fromLatin1(kNotCustomFile), false, {QStringLiteral("RCM7")}, both, 0},
        {"templates of version 2", kTemplateFileName, QByteArray(templates).replace(0, 1, "\x02"),
         QStringLiteral("The file has the unknown version 2."), false, {}, {QStringLiteral("Custom")}, 2},
        {"templates cut in the sensors", kTemplateFileName, templates.left(templates.size() - 6), {}, false,
         {}, {QStringLiteral("Custom")}, 2},
        {"virtual templates cut", kVirtualFileName, virtuals.left(virtuals.size() - 3), {}, false,
         {QStringLiteral("RCM7")}, {QStringLiteral("Real")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder + QLatin1String(c.file);
        // Restores all three files, then overwrites the one under test, so each case starts from a
        // single damaged file.
        writeFile(kCustomFileName, custom);
        writeFile(kTemplateFileName, templates);
        writeFile(kVirtualFileName, virtuals);
        writeFile(c.file, c.bytes);
        // Removes copies moved aside by earlier cases, so the earlierCopy case is the only one
        // with a copy already in place.
        for (const QString& old : QDir(folder).entryList({QStringLiteral("*.unreadable*")}))
            QFile::remove(folder + old);
        QString aside = path + QStringLiteral(".unreadable");
        // With a copy already at ".unreadable", the new one must go to ".unreadable.2", and the
        // earlier copy of 7 bytes ("earlier") stays as it was.
        if (c.earlierCopy) {
            QFile earlier(aside);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
            earlier.close();
            aside += QStringLiteral(".2");
        }
        boxes.clear();
        LibraryTree loaded;
        LoadCustomLibrary(loaded, builder, folder);
        LoadTemplateLibrary(loaded, folder);

        ASSERT_EQ(boxes.size(), 1u);
        const QString head = QStringLiteral("Could not read the library file\n%1\n").arg(path);
        const QString tail =
            QStringLiteral("\n\nThe file was moved to\n%1\nThe library starts without what it held.").arg(aside);
        EXPECT_TRUE(boxes[0].text.startsWith(head) && boxes[0].text.endsWith(tail)) << boxes[0].text.toStdString();
        // An empty reason means the reason text depends on where the read stopped, so only the
        // head and tail are checked.
        if (!c.why.isEmpty())
            EXPECT_EQ(boxes[0].text, head + c.why + tail);
        // The moved copy holds exactly the damaged bytes, and nothing is left under the original
        // name.
        EXPECT_EQ(QFile(aside).size(), c.bytes.size());
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_EQ(Captions(loaded.stationTemplates()), c.stations);
        EXPECT_EQ(Captions(loaded.sensorTemplates()), c.sensors);
        EXPECT_EQ(loaded.customLibrary()->childCount(), c.customEntries);

        // Storing after the load writes fresh files without a second message and without touching
        // the moved copy.
        StoreCustomLibrary(loaded, folder);
        StoreTemplateLibrary(loaded, folder);
        EXPECT_EQ(boxes.size(), 1u);
        QFile copy(aside);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), c.bytes);
        if (c.earlierCopy)
            EXPECT_EQ(QFile(path + QStringLiteral(".unreadable")).size(), 7);
    }
}

// A damaged file that cannot be moved aside (its folder is read-only at
// start) is kept from every later write of the library; the other files
// are written as usual once the folder may be written again.
TEST_F(LibraryFilesTest, ADamagedFileThatCannotBeMovedIsNeverWritten)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1, QStringLiteral("1")));
    AddTemplateSensor(tree, QStringLiteral("Custom"), KindCustomVirtualTemplate);
    StoreCustomLibrary(tree, folder);
    StoreTemplateLibrary(tree, folder);
    // Keeps only the first 20 bytes, so reading stops inside a 32-bit value.
    const QByteArray damaged = fileBytes(kCustomFileName).left(20);
    writeFile(kCustomFileName, damaged);
    const QByteArray folderName = QFile::encodeName(dir.path());
    // The loads run while the folder is read-only, so the damaged file cannot be renamed.
    // Permissions are restored before the store, so that only the flag set at load time can hold
    // the file back.
    const std::optional<savesweep::Outcome> outcome = savesweep::RunInChild([&] {
        boxes.clear();
        LibraryTree loaded;
        ::chmod(folderName.constData(), 0555);
        LoadCustomLibrary(loaded, builder, folder);
        LoadTemplateLibrary(loaded, folder);
        ::chmod(folderName.constData(), 0755);
        builder.AddStation(loaded, loaded.customLibrary(), StationWithChannels(1, QStringLiteral("new")));
        StoreCustomLibrary(loaded, folder);
        StoreTemplateLibrary(loaded, folder);
        // The saved field carries whether the virtual templates still loaded next to the damaged
        // custom file.
        return savesweep::Outcome {Captions(loaded.sensorTemplates()) == QStringList {QStringLiteral("Custom")},
                                   boxTexts()};
    }, std::nullopt, true);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->saved) << "the virtual templates did not load";
    const QString path = folder + QLatin1String(kCustomFileName);
    EXPECT_EQ(outcome->messages,
              QStringList {QStringLiteral("Could not read the library file\n%1\nUnexpected end of file while reading a "
                                          "32-bit value\n\nThe file could not be moved aside, so it is left as it is and not "
                                          "written until the program starts again. The library starts without what it "
                                          "held.").arg(path)});
    // The store after a new station was added still left the damaged file byte for byte.
    EXPECT_EQ(fileBytes(kCustomFileName), damaged);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".unreadable")));
    // No moved copy and no leftover temporary file remain in the folder.
    EXPECT_EQ(savesweep::FilesIn(dir.path()),
              (QStringList {QLatin1String(kCustomFileName), QLatin1String(kTemplateFileName),
                            QLatin1String(kVirtualFileName)}));
}

TEST_F(LibraryFilesTest, DeeplyNestedFoldersAreRefusedWithoutCrashing)
{
    // Writes a header and then 100000 folder records, each followed by the next, the test name's
    // deeply nested folders. The read must fail with one message instead of recursing without
    // limit.
    const QByteArray bytes = Stored([](Archive& ar) {
        ar.writeString(QStringLiteral("TLVDBFile"));
        ar.writeUInt32(1);
        for (int i = 0; i < 100000; ++i) {
            ar.writeUInt32(1);
            ar.writeUInt32(KindFolder);
            ar.writeString(QStringLiteral("f"));
            ar.writeUInt32(0);
        }
        ar.writeUInt32(0);
    });
    writeFile(kCustomFileName, bytes);
    LibraryTree loaded;
    EXPECT_FALSE(ReadCustomFile(loaded, builder, folder + QLatin1String(kCustomFileName)));
    EXPECT_EQ(boxes.size(), 1u);
}

// The store at the end tries every file; those that could not be written
// are named in one message, each with its reason, and stay as they were.
// A store that fails for one file alone keeps the one-file message, and
// the others are written all the same.
TEST_F(LibraryFilesTest, EveryFileThatCannotBeWrittenIsNamedInOneMessage)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1, QStringLiteral("1")));
    AddTemplateSensor(tree, QStringLiteral("Custom"), KindCustomVirtualTemplate);
    AddTemplateStation(tree, QStringLiteral("RCM7"));
    // The first store succeeds, giving the bytes each file must keep when its later write fails.
    StoreWholeLibrary(tree, folder);
    EXPECT_TRUE(boxes.empty());
    const char* const names[] = {kCustomFileName, kTemplateFileName, kVirtualFileName};
    std::vector<QByteArray> before;
    for (const char* name : names)
        before.push_back(fileBytes(name));
    // The virtual file must hold something, so a changed one can be told from the old.
    ASSERT_FALSE(before[2].isEmpty());
    // Adds a station and a custom template, so every file's new contents differ from before.
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1, QStringLiteral("2")));
    AddTemplateSensor(tree, QStringLiteral("Second"), KindCustomVirtualTemplate);

    const QByteArray folderName = QFile::encodeName(dir.path());
    const QByteArray dbfName = QFile::encodeName(folder + QLatin1String(kTemplateFileName));
    // With the folder read-only, none of the three files can be created, and all are named in one
    // message. With only the template file read-only, the one-file message is used and the other
    // two are written.
    const std::optional<savesweep::Outcome> outcome = savesweep::RunInChild([&] {
        boxes.clear();
        ::chmod(folderName.constData(), 0555);
        StoreWholeLibrary(tree, folder);
        ::chmod(folderName.constData(), 0755);
        QStringList told = boxTexts();
        // Only "TreeCtrl.dbf" may not be written.
        boxes.clear();
        ::chmod(dbfName.constData(), 0444);
        StoreWholeLibrary(tree, folder);
        told << boxTexts();
        return savesweep::Outcome {true, told};
    }, std::nullopt, true);
    ASSERT_TRUE(outcome);
    // The reasons come from strerror(EACCES), so the expected text matches the platform's own
    // wording.
    const QString created = QStringLiteral("Cannot create the file: ") + QString::fromLocal8Bit(std::strerror(EACCES));
    const QString replaced = QStringLiteral("Cannot write the file: ") + QString::fromLocal8Bit(std::strerror(EACCES));
    QStringList entries;
    for (const char* name : names)
        entries << folder + QLatin1String(name) + QLatin1Char('\n') + created;
    EXPECT_EQ(outcome->messages,
              (QStringList {QStringLiteral("Could not write the library files\n") + entries.join(QStringLiteral("\n\n")),
                            QStringLiteral("Could not write the library file\n") + folder + QLatin1String(kTemplateFileName)
                                + QLatin1Char('\n') + replaced}));
    // The file that could not be written keeps its old bytes, while the other two take the new
    // contents.
    EXPECT_EQ(fileBytes(kTemplateFileName), before[1]);
    EXPECT_NE(fileBytes(kCustomFileName), before[0]);
    EXPECT_NE(fileBytes(kVirtualFileName), before[2]);
    EXPECT_EQ(savesweep::FilesIn(dir.path()),
              (QStringList {QLatin1String(kCustomFileName), QLatin1String(kTemplateFileName),
                            QLatin1String(kVirtualFileName)}));
}

// An import whose chosen name holds a NUL character would make (and read)
// the file named by the part before it: it is refused with the reason,
// and no file is made.
TEST_F(LibraryFilesTest, ImportNamesHoldingANulAreRefused)
{
    // The NUL sits before ".cdb", so the part before it would name a different file than the whole
    // string.
    const QString path = folder + QStringLiteral("7413DBFile") + QChar(0) + QStringLiteral(".cdb");
    EXPECT_FALSE(ReadCustomFile(tree, builder, path));
    EXPECT_FALSE(ReadVirtualTemplateFile(tree, path));
    // Both reads are refused with the same text, built from the reason FileNameFault gives.
    EXPECT_EQ(boxTexts(), QStringList(2, LibraryFileErrorText("read", path, FileNameFault(path))));
    EXPECT_FALSE(FileNameFault(path).isEmpty());
    EXPECT_EQ(savesweep::FilesIn(dir.path()), QStringList());
    EXPECT_EQ(tree.customLibrary()->childCount(), 0);
}

TEST_F(LibraryFilesTest, IncompleteTemplateLibraryLeavesTheOldFilesAsTheyWere)
{
    AddTemplateStation(tree, QStringLiteral("RCM7"));
    AddTemplateSensor(tree, QStringLiteral("Real"), KindSensorTemplate);
    StoreTemplateLibrary(tree, folder);
    const QByteArray dbfBefore = fileBytes(kTemplateFileName);
    const QByteArray vdbBefore = fileBytes(kVirtualFileName);

    struct Case {
        const char* what;
        std::function<void(LibraryTree&)> damage;
        QString message;
    };
    const std::vector<Case> cases = {
        {"station item without record", [](LibraryTree& t) { t.stationTemplates()->child(0)->data.reset(); },
         QStringLiteral("Could not complete storage\nmissing stationobject !")},
        {"station record without station", [](LibraryTree& t) { t.stationTemplates()->child(0)->data->station.reset(); },
         QStringLiteral("Could not complete storage\nmissing station")},
        {"sensor item without record", [](LibraryTree& t) { t.sensorTemplates()->child(0)->data.reset(); },
         QStringLiteral("Could not complete storage\nmissing sensorobject !")},
        {"sensor record without sensor", [](LibraryTree& t) { t.sensorTemplates()->child(0)->data->sensor.reset(); },
         QStringLiteral("Could not complete storage\nmissing sensor")},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh load of the untouched files, so one case's damage does not
        // carry into the next.
        LibraryTree damaged;
        LoadTemplateLibrary(damaged, folder);
        boxes.clear();
        c.damage(damaged);
        // A store that finds a missing record or object writes neither file, not even the one
        // holding only intact templates, and says why in a box.
        StoreTemplateLibrary(damaged, folder);
        ASSERT_FALSE(boxes.empty()) << c.what;
        EXPECT_EQ(boxes[0].text, c.message) << c.what;
        EXPECT_EQ(boxes[0].caption, QStringLiteral("KVB Station Tree Control"));
        EXPECT_EQ(fileBytes(kTemplateFileName), dbfBefore) << c.what;
        EXPECT_EQ(fileBytes(kVirtualFileName), vdbBefore) << c.what;
    }
}

TEST_F(LibraryFilesTest, SeedingCopiesOnlyMissingFiles)
{
    // The install folder has a template file and a custom file but no virtual file. The user
    // folder already has its own custom file.
    QTemporaryDir install;
    QFile dbf(install.filePath(QLatin1String(kTemplateFileName)));
    ASSERT_TRUE(dbf.open(QIODevice::WriteOnly));
    dbf.write("maker");
    dbf.close();
    QFile cdb(install.filePath(QLatin1String(kCustomFileName)));
    ASSERT_TRUE(cdb.open(QIODevice::WriteOnly));
    cdb.write("maker custom");
    cdb.close();
    const QString user = folder + QStringLiteral("sub/");
    QDir().mkpath(user);
    QFile own(user + QLatin1String(kCustomFileName));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();

    // Seeding copies the template file, keeps the user's custom file, and creates no virtual file,
    // because the install folder lacks one.
    SeedLibraryFolder(user, install.path());
    QFile seeded(user + QLatin1String(kTemplateFileName));
    ASSERT_TRUE(seeded.open(QIODevice::ReadWrite));
    EXPECT_EQ(seeded.readAll(), QByteArray("maker"));
    QFile kept(user + QLatin1String(kCustomFileName));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo::exists(user + QLatin1String(kVirtualFileName)));
}

} // namespace

// A disk that fills up at any point of writing a library file or a station
// information file (a file-size limit moved across the whole new file,
// each write in a child process): the write says so and the old file
// stays byte for byte. The library files read back whole.
TEST_F(LibraryFilesTest, WritesCutShortAtAnySizeKeepTheOldFiles)
{
    // Enough templates and stations that each file grows past 1000 bytes, so the size limit can
    // fall in many places.
    for (int i = 0; i < 12; ++i) {
        AddTemplateStation(tree, QStringLiteral("RCM%1").arg(i));
        AddTemplateSensor(tree, QStringLiteral("Real %1").arg(i), KindSensorTemplate);
        AddTemplateSensor(tree, QStringLiteral("Virtual %1").arg(i), KindVirtualTemplate);
        AddTemplateSensor(tree, QStringLiteral("Custom %1").arg(i), KindCustomVirtualTemplate);
    }
    LibraryItem* arctic = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("Arctic"));
    for (int i = 0; i < 12; ++i)
        builder.AddStation(tree, arctic, StationWithChannels(8, QString::number(700 + i)));
    ComPtr<ISiteModel> station = StationWithChannels(40, QStringLiteral("55"));
    // This 40-channel station becomes the root's second child, after folder "Arctic", and is the
    // one written as a station information file.
    builder.AddStation(tree, tree.customLibrary(), station);
    FakeDialogs dialogs;
    LibraryCommands commands(tree, builder, dialogs);
    dialogs.interval = 30;

    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
        // Reads the file into a new tree and writes that tree to a second file.
        std::function<bool(const QString&, const QString&)> rewrite;
    };
    const Case cases[] = {
        { kTemplateFileName, [&](const QString& p) { return WriteTemplateFile(tree, p); },
          [](const QString& from, const QString& to) {
              LibraryTree back;
              return ReadTemplateFile(back, from) && WriteTemplateFile(back, to);
          } },
        { kVirtualFileName, [&](const QString& p) { return WriteVirtualTemplateFile(tree, p); },
          [](const QString& from, const QString& to) {
              LibraryTree back;
              return ReadVirtualTemplateFile(back, from) && WriteVirtualTemplateFile(back, to);
          } },
        { kCustomFileName, [&](const QString& p) { return WriteCustomFile(tree, p); },
          [this](const QString& from, const QString& to) {
              LibraryTree back;
              return ReadCustomFile(back, builder, from) && WriteCustomFile(back, to);
          } },
        { "station.sti", [&](const QString& p) {
              // The save dialog returns this path, so WriteStiFile writes there. Success is judged
              // by the absence of any message box.
              dialogs.savePath = p;
              commands.WriteStiFile(tree.customLibrary()->child(1));
              return boxes.empty();
          }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir own;
        const QString path = own.filePath(QString::fromLatin1(c.name));
        QByteArray saved;
        // The expected message head depends on the case: library files say "library file", while
        // the station case, the only one without a rewrite, says "station information file".
        const QStringList problems = savesweep::Sweep(path, "old library file", [&] {
            boxes.clear();
            const bool written = c.write(path);
            return savesweep::Outcome { written, boxTexts() };
        }, { QStringLiteral("Could not write the %1\n%2\n").arg(c.rewrite ? QStringLiteral("library file") : QStringLiteral("station information file"), path) }, &saved);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        EXPECT_GT(saved.size(), 1000);
        // Reading the full file into a new tree and writing that tree again must give the same
        // bytes, which shows the file reads back whole.
        if (c.rewrite) {
            const QString again = own.filePath(QStringLiteral("again"));
            ASSERT_TRUE(c.rewrite(path, again));
            EXPECT_EQ(savesweep::ReadFile(again), saved);
        }
    }
}
