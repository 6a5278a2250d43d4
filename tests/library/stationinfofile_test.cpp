// Station information files: the text the library writes, the reader's
// value list, and stations read back from it.
#include "librarytestsupport.h"

#include "library/stationinfofile.h"

#include "station/stifile.h"

using namespace librarytest;

namespace {

class StationInfoFileTest : public LibraryTest {};

// The second sensor is made virtual by the true argument; the expected text leaves it out, so
// noofch is 2 and Depth, added as channel 3, is written as the second channel with ch_nb = 2.
TEST_F(StationInfoFileTest, WrittenFileHoldsOnlyRealSensorsNumberedWithoutGaps)
{
    FakeDialogs dialogs;
    // LibraryCommands works on the fixture's tree and builder and takes its paths and the interval
    // from FakeDialogs, so the test sets those fields before each command.
    LibraryCommands commands(tree, builder, dialogs);
    ComPtr<ISiteModel> station = NewStation(QStringLiteral("RCM9"), QStringLiteral("55"));
    ITLVSensor* added = nullptr;
    ComPtr<ITLVSensor> temp = NewSensor(QStringLiteral("Temp"));
    ComPtr<ITLVSensor> speed = NewSensor(QStringLiteral("Speed"), true);
    ComPtr<ITLVSensor> depth = NewSensor(QStringLiteral("Depth"));
    // Only the short unit reaches the file (unit = m): neither the long unit nor the calibration
    // date appears in the expected text. A = 0.25 is written with a three-digit exponent,
    // 2.500000e-001.
    depth->SetCalibration(0.25, 1.0, 0.0, 0.0, QStringLiteral("m"), QStringLiteral("metre"), TimeTag::fromDate(1.0));
    station->AddSensorCopy(1, temp.get(), &added);
    station->AddSensorCopy(2, speed.get(), &added);
    station->AddSensorCopy(3, depth.get(), &added);

    // Every line ends in CR LF and each section closes with an empty line; Temp's coefficients
    // 1.5, 2, 0, -3, type, serial 7 and unit C come from NewSensor's defaults, since only its name
    // is given.
    const QByteArray expected =
        "[STATION]\r\nstation = Current meter\r\ntype = RCM9\r\nserial_no = 55\r\ninterval = 30\r\nnoofch = 2\r\n\r\n"
        "[CHANNAL 1]\r\nch_nb = 1\r\nname = Temp\r\ntype = Type\r\nserial_no = 7\r\nremark = \r\n"
        "A = 1.500000e+000\r\nB = 2.000000e+000\r\nC = 0.000000e+000\r\nD = -3.000000e+000\r\nunit = C\r\nformat = 2\r\n\r\n"
        "[CHANNAL 2]\r\nch_nb = 2\r\nname = Depth\r\ntype = Type\r\nserial_no = 7\r\nremark = \r\n"
        "A = 2.500000e-001\r\nB = 1.000000e+000\r\nC = 0.000000e+000\r\nD = 0.000000e+000\r\nunit = m\r\nformat = 2\r\n\r\n";
    builder.AddStation(tree, tree.customLibrary(), station);
    // The interval is asked for through the dialogs when the file is written, and it lands in the
    // STATION section's interval line.
    dialogs.interval = 30;
    dialogs.savePath = folder + QStringLiteral("station.sti");
    // child(0) is the station just added under the custom library.
    commands.WriteStiFile(tree.customLibrary()->child(0));
    QFile file(dialogs.savePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as std::string so that a failure prints both texts in full.
    EXPECT_EQ(file.readAll().toStdString(), expected.toStdString());
}

// Each value starts two characters after the first '=' on a line, whatever the second character is
// ("a =xy" gives "y"), and runs to the next CR LF; a bare LF does not end it, so "line feeds only"
// yields a single value holding the rest of the text.
TEST_F(StationInfoFileTest, ValueListTakesWhatFollowsEqualsAndABlank)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList values;
    };
    // Lines without '=' add nothing, a '=' at the very end gives one empty value, and an empty
    // text gives an empty list.
    const std::vector<Case> cases = {
        {"plain", "a = x\r\nb = y z\r\n", {QStringLiteral("x"), QStringLiteral("y z")}},
        {"no blank", "a =xy\r\n", {QStringLiteral("y")}},
        {"equals in value", "a = p=q\r\n", {QStringLiteral("p=q")}},
        {"line feeds only", "a = x\nb = y\n", {QStringLiteral("x\nb = y\n")}},
        {"lines without equals", "[STATION]\r\n\r\na = 1\r\n", {QStringLiteral("1")}},
        {"equals at the end", "a =", {QString()}},
        {"empty", "", {}},
    };
    // c.what names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(marlog::station::StiValueList(c.bytes), c.values) << c.what;
}

TEST_F(StationInfoFileTest, ReadingBackKeepsWhatTheFileCarries)
{
    ComPtr<ISiteModel> original = StationWithChannels(2, QStringLiteral("31"));
    // Round trip: the text WriteSti makes (interval 10) is split by StiValueList and turned back
    // into a station.
    ComPtr<ISiteModel> read = StationFromInfoValues(marlog::station::StiValueList(marlog::station::WriteSti(original.get(), 10)));
    ASSERT_TRUE(read);
    QString type, serial, function, owner, info;
    // reference starts at -1, so reading 0 shows that the reader set it.
    std::int32_t reference = -1;
    read->GetStationInfo(&type, &serial, &function, &reference, &owner, &info);
    EXPECT_EQ(type, QStringLiteral("RCM9"));
    EXPECT_EQ(serial, QStringLiteral("31"));
    EXPECT_EQ(function, QStringLiteral("Current meter"));
    // The file carries no reference line, and the station read back has reference 0.
    EXPECT_EQ(reference, 0);
    std::int32_t count = 0;
    read->GetNumberOfChannels(&count);
    ASSERT_EQ(count, 2);
    ITLVSensor* sensor = nullptr;
    read->GetSensor(2, &sensor);
    ASSERT_NE(sensor, nullptr);
    QString sensorType, parameter, sensorSerial, description, unitLong, unitShort;
    // isVirtual starts TRUE so that EXPECT_FALSE proves the reader wrote it.
    BOOL isVirtual = TRUE;
    sensor->GetSensorInfo(&sensorType, &parameter, &sensorSerial, &description, &isVirtual);
    // A sensor read back takes its parameter from the channel's name line.
    EXPECT_EQ(parameter, QStringLiteral("P2"));
    EXPECT_EQ(sensorType, QStringLiteral("Type"));
    EXPECT_EQ(sensorSerial, QStringLiteral("7"));
    // The empty remark line comes back as an empty description.
    EXPECT_EQ(description, QString());
    EXPECT_FALSE(isVirtual);
    double a = 0, b = 0, c = 0, d = 0;
    TimeTag date;
    sensor->GetCalibration(&a, &b, &c, &d, &unitLong, &unitShort, &date);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(d, -3.0);
    EXPECT_EQ(unitShort, QStringLiteral("C"));
    // The file holds only the short unit, so the long unit comes back empty.
    EXPECT_EQ(unitLong, QString());
}

// Values are in file order: station, type, serial_no, interval, noofch, then each channel's
// values, starting with ch_nb and name.
TEST_F(StationInfoFileTest, ShortOrOddValueListsGiveSoundStations)
{
    struct Case {
        const char* what;
        QStringList values;
        int channels;
    };
    // With fewer than five values there is no count and so no channels. A count above what the
    // values hold still makes that many channels, a negative count gives none, and a large one is
    // capped at kMaxStationInfoChannels.
    const std::vector<Case> cases = {
        {"fewer than five values", {QStringLiteral("f"), QStringLiteral("t")}, 0},
        {"count beyond the values", {QStringLiteral("f"), QStringLiteral("t"), QStringLiteral("s"), QString(), QStringLiteral("3"),
                                     QStringLiteral("1"), QStringLiteral("Temp")}, 3},
        {"negative count", {QStringLiteral("f"), QStringLiteral("t"), QStringLiteral("s"), QString(), QStringLiteral("-4")}, 0},
        {"absurd count", {QStringLiteral("f"), QStringLiteral("t"), QStringLiteral("s"), QString(), QStringLiteral("2000000000")},
         kMaxStationInfoChannels},
    };
    for (const Case& c : cases) {
        ComPtr<ISiteModel> station = StationFromInfoValues(c.values);
        ASSERT_TRUE(station) << c.what;
        std::int32_t count = -1;
        station->GetNumberOfChannels(&count);
        EXPECT_EQ(count, c.channels) << c.what;
    }
    // The second case again: its one channel's values fill sensor 1, while sensor 3 exists with an
    // empty parameter.
    ComPtr<ISiteModel> partial = StationFromInfoValues(cases[1].values);
    ITLVSensor* first = nullptr;
    ITLVSensor* third = nullptr;
    partial->GetSensor(1, &first);
    partial->GetSensor(3, &third);
    QString parameter;
    first->GetParameter(&parameter);
    EXPECT_EQ(parameter, QStringLiteral("Temp"));
    third->GetParameter(&parameter);
    EXPECT_EQ(parameter, QString());
}

// The written file is imported back, and the new station goes last under the custom library, named
// type-serial, "RCM9-8".
TEST_F(StationInfoFileTest, CommandsWriteTheSelectedStationAndImportUnderTheRoot)
{
    FakeDialogs dialogs;
    LibraryCommands commands(tree, builder, dialogs);
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(2, QStringLiteral("8")));
    dialogs.interval = 15;
    dialogs.savePath = folder + QStringLiteral("out.sti");
    commands.WriteStiFile(tree.customLibrary()->child(0));
    dialogs.openPath = dialogs.savePath;
    commands.ImportStiFile();
    ASSERT_EQ(tree.customLibrary()->childCount(), 2);
    LibraryItem* imported = tree.customLibrary()->child(1);
    EXPECT_EQ(imported->text, QStringLiteral("RCM9-8"));
    // The captions give the function, the reference and one line per channel, in the form number:
    // parameter-(range).
    EXPECT_EQ(Captions(imported), (QStringList { QStringLiteral("Function: Current meter"), QStringLiteral("Ref: 0"),
                                                 QStringLiteral("1: P1-(Range 1)"), QStringLiteral("2: P2-(Range 1)") }));
    // child(3) is the fourth item, listed in the captions above as channel 2; its last caption
    // shows the short unit.
    EXPECT_EQ(Captions(imported->child(3)).last(), QStringLiteral("Unit : [C]"));
    // Imports are not saved at once.
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));

}

// The file exists with size 0 after both cases, so it is created whatever the item holds.
TEST_F(StationInfoFileTest, WritingWithoutAStationLeavesTheChosenFileEmpty)
{
    FakeDialogs dialogs;
    LibraryCommands commands(tree, builder, dialogs);
    dialogs.interval = 15;
    struct Case {
        const char* what;
        bool record;
        QStringList boxes;
    };
    // A folder item whose data was reset gets a message box, while a folder that keeps its record
    // but has no station leaves the empty file without a message.
    const std::vector<Case> cases = {
        {"item without record", false, {QStringLiteral("Could not retrieve station object !")}},
        {"record without station", true, {}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Each case gets its own path, so the size check sees only that case's file.
        dialogs.savePath = folder + QLatin1String(c.what) + QStringLiteral(".sti");
        LibraryItem* item = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("F"));
        if (!c.record)
            item->data.reset();
        commands.WriteStiFile(item);
        EXPECT_EQ(boxTexts(), c.boxes) << c.what;
        EXPECT_TRUE(QFileInfo::exists(dialogs.savePath)) << c.what;
        EXPECT_EQ(QFileInfo(dialogs.savePath).size(), 0) << c.what;
    }

    // A file that cannot be written is named as a station information
    // file, not as a library file.
    boxes.clear();
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1));
    // The folder in this path does not exist, so the file cannot be opened. The message must start
    // with its text, the path and a newline, and it may go on after that.
    dialogs.savePath = folder + QStringLiteral("no such folder/out.sti");
    commands.WriteStiFile(tree.customLibrary()->lastChild());
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].startsWith(QStringLiteral("Could not write the station information file\n")
                                         + dialogs.savePath + QLatin1Char('\n')))
        << boxTexts()[0].toStdString();
}

// A file of up to kMaxStiFileSize bytes, padding included, is imported; one byte more is refused
// with a message, and no station is added.
TEST_F(StationInfoFileTest, ImportRefusesFilesAboveSixteenMebibytes)
{
    FakeDialogs dialogs;
    LibraryCommands commands(tree, builder, dialogs);
    const QByteArray station = "[STATION]\r\nstation = Tide\r\ntype = WLR7\r\nserial_no = 12\r\ninterval = 10\r\n"
                               "noofch = 0\r\n";
    struct Case {
        const char* what;
        qint64 size; // grown to this size with zero bytes; 0: as it is
        bool imported;
    };
    const std::vector<Case> cases = {
        {"small file", 0, true},
        {"exactly at the cap", marlog::station::kMaxStiFileSize, true},
        {"one byte over the cap", marlog::station::kMaxStiFileSize + 1, false},
    };
    for (const Case& c : cases) {
        boxes.clear();
        const QString path = folder + QLatin1String(c.what) + QStringLiteral(".sti");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The zero bytes come after the last line, so the small station's values still read
            // the same at the cap.
            file.write(station);
            // The padding is a hole: the file takes no room on disk.
            if (c.size > 0)
                ASSERT_TRUE(file.resize(c.size));
        }
        // Children are counted before each case because stations imported in earlier cases stay in
        // the tree.
        const int before = tree.customLibrary()->childCount();
        dialogs.openPath = path;
        commands.ImportStiFile();
        EXPECT_EQ(tree.customLibrary()->childCount(), before + (c.imported ? 1 : 0)) << c.what;
        if (c.imported) {
            EXPECT_TRUE(boxTexts().isEmpty()) << c.what;
            EXPECT_EQ(tree.customLibrary()->lastChild()->text, QStringLiteral("WLR7-12")) << c.what;
        } else {
            EXPECT_EQ(boxTexts(),
                      QStringList { QStringLiteral("\"%1\" is too large for a station information file.").arg(path) })
                << c.what;
        }
        // Removed so that the large files do not stay in the test folder.
        QFile::remove(path);
    }
}

} // namespace
