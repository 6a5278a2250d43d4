// Station information files: the text the library writes, the reader's
// value list, and stations read back from it.
#include "librarytestsupport.h"

#include "library/stationinfofile.h"

#include "station/stifile.h"

using namespace librarytest;

namespace {

class StationInfoFileTest : public LibraryTest {};

TEST_F(StationInfoFileTest, WrittenFileHoldsOnlyRealSensorsNumberedWithoutGaps)
{
    FakeDialogs dialogs;
    LibraryCommands commands(tree, builder, dialogs);
    ComPtr<ISiteModel> station = NewStation(QStringLiteral("RCM9"), QStringLiteral("55"));
    ITLVSensor* added = nullptr;
    ComPtr<ITLVSensor> temp = NewSensor(QStringLiteral("Temp"));
    ComPtr<ITLVSensor> speed = NewSensor(QStringLiteral("Speed"), true);
    ComPtr<ITLVSensor> depth = NewSensor(QStringLiteral("Depth"));
    depth->SetCalibration(0.25, 1.0, 0.0, 0.0, QStringLiteral("m"), QStringLiteral("metre"), TimeTag::fromDate(1.0));
    station->AddSensorCopy(1, temp.get(), &added);
    station->AddSensorCopy(2, speed.get(), &added);
    station->AddSensorCopy(3, depth.get(), &added);

    const QByteArray expected =
        "[STATION]\r\nstation = Current meter\r\ntype = RCM9\r\nserial_no = 55\r\ninterval = 30\r\nnoofch = 2\r\n\r\n"
        "[CHANNAL 1]\r\nch_nb = 1\r\nname = Temp\r\ntype = Type\r\nserial_no = 7\r\nremark = \r\n"
        "A = 1.500000e+000\r\nB = 2.000000e+000\r\nC = 0.000000e+000\r\nD = -3.000000e+000\r\nunit = C\r\nformat = 2\r\n\r\n"
        "[CHANNAL 2]\r\nch_nb = 2\r\nname = Depth\r\ntype = Type\r\nserial_no = 7\r\nremark = \r\n"
        "A = 2.500000e-001\r\nB = 1.000000e+000\r\nC = 0.000000e+000\r\nD = 0.000000e+000\r\nunit = m\r\nformat = 2\r\n\r\n";
    builder.AddStation(tree, tree.customLibrary(), station);
    dialogs.interval = 30;
    dialogs.savePath = folder + QStringLiteral("station.sti");
    commands.WriteStiFile(tree.customLibrary()->child(0));
    QFile file(dialogs.savePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), expected.toStdString());
}

TEST_F(StationInfoFileTest, ValueListTakesWhatFollowsEqualsAndABlank)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList values;
    };
    const std::vector<Case> cases = {
        {"plain", "a = x\r\nb = y z\r\n", {QStringLiteral("x"), QStringLiteral("y z")}},
        {"no blank", "a =xy\r\n", {QStringLiteral("y")}},
        {"equals in value", "a = p=q\r\n", {QStringLiteral("p=q")}},
        {"line feeds only", "a = x\nb = y\n", {QStringLiteral("x\nb = y\n")}},
        {"lines without equals", "[STATION]\r\n\r\na = 1\r\n", {QStringLiteral("1")}},
        {"equals at the end", "a =", {QString()}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marlog::station::StiValueList(c.bytes), c.values) << c.what;
}

TEST_F(StationInfoFileTest, ReadingBackKeepsWhatTheFileCarries)
{
    ComPtr<ISiteModel> original = StationWithChannels(2, QStringLiteral("31"));
    ComPtr<ISiteModel> read = StationFromInfoValues(marlog::station::StiValueList(marlog::station::WriteSti(original.get(), 10)));
    ASSERT_TRUE(read);
    QString type, serial, function, owner, info;
    std::int32_t reference = -1;
    read->GetStationInfo(&type, &serial, &function, &reference, &owner, &info);
    EXPECT_EQ(type, QStringLiteral("RCM9"));
    EXPECT_EQ(serial, QStringLiteral("31"));
    EXPECT_EQ(function, QStringLiteral("Current meter"));
    EXPECT_EQ(reference, 0);
    std::int32_t count = 0;
    read->GetNumberOfChannels(&count);
    ASSERT_EQ(count, 2);
    ITLVSensor* sensor = nullptr;
    read->GetSensor(2, &sensor);
    ASSERT_NE(sensor, nullptr);
    QString sensorType, parameter, sensorSerial, description, unitLong, unitShort;
    BOOL isVirtual = TRUE;
    sensor->GetSensorInfo(&sensorType, &parameter, &sensorSerial, &description, &isVirtual);
    EXPECT_EQ(parameter, QStringLiteral("P2"));
    EXPECT_EQ(sensorType, QStringLiteral("Type"));
    EXPECT_EQ(sensorSerial, QStringLiteral("7"));
    EXPECT_EQ(description, QString());
    EXPECT_FALSE(isVirtual);
    double a = 0, b = 0, c = 0, d = 0;
    TimeTag date;
    sensor->GetCalibration(&a, &b, &c, &d, &unitLong, &unitShort, &date);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(d, -3.0);
    EXPECT_EQ(unitShort, QStringLiteral("C"));
    EXPECT_EQ(unitLong, QString());
}

TEST_F(StationInfoFileTest, ShortOrOddValueListsGiveSoundStations)
{
    struct Case {
        const char* what;
        QStringList values;
        int channels;
    };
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
    EXPECT_EQ(Captions(imported), (QStringList { QStringLiteral("Function: Current meter"), QStringLiteral("Ref: 0"),
                                                 QStringLiteral("1: P1-(Range 1)"), QStringLiteral("2: P2-(Range 1)") }));
    EXPECT_EQ(Captions(imported->child(3)).last(), QStringLiteral("Unit : [C]"));
    // Imports are not saved at once.
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));

    // No file at all without a station behind the item.
    dialogs.savePath = folder + QStringLiteral("none.sti");
    LibraryItem* folderItem = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("F"));
    folderItem->data.reset();
    commands.WriteStiFile(folderItem);
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Could not retrieve station object !") });
    EXPECT_FALSE(QFileInfo::exists(dialogs.savePath));
}

} // namespace
