// Station information files: the value list, parsing and writing.
#include "station/stifile.h"

#include "stationtestsupport.h"

#include <QTemporaryDir>

using namespace marlog::station;
using stationtest::NewStation;

namespace {

// Builds a station file in the layout the writer produces: a [STATION] section of five values,
// then one section of eleven values per channel, every line ending in CR LF and every section
// followed by a blank line.
QByteArray StationFile(int channels)
{
    QByteArray f = "[STATION]\r\nstation = Mooring A\r\ntype = RCM9\r\nserial_no = 1234\r\n"
                   "interval = 10\r\nnoofch = "
        + QByteArray::number(channels) + "\r\n\r\n";
    for (int c = 1; c <= channels; ++c) {
        f += "[CHANNAL " + QByteArray::number(c) + "]\r\nch_nb = " + QByteArray::number(c) + "\r\n";
        f += "name = P" + QByteArray::number(c) + "\r\ntype = T" + QByteArray::number(c) + "\r\n";
        f += "serial_no = S" + QByteArray::number(c) + "\r\nremark = \r\n";
        // The coefficients mix the exponent spelling the writer uses with a plain decimal ("C =
        // 0.25"), so parsing is checked against both.
        f += "A = 1.000000e+000\r\nB = 2.500000e-001\r\nC = 0.25\r\nD = -1.250000e-002\r\n";
        f += "unit = U" + QByteArray::number(c) + "\r\nformat = 2\r\n\r\n";
    }
    return f;
}

} // namespace

// The cases pin down how values are cut from raw bytes: each line containing '=' yields what
// follows the first '=' and the single byte after it, up to the next CR LF or the end; lines
// without '=' yield nothing, and bytes are decoded as Latin-1.
TEST(StiValueList, TakesValuesByPosition)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList values;
    };
    // In the "no blank" case the CR right after '=' is taken as the separator, so the value starts
    // at the LF and runs to the next CR LF, swallowing "b = 2": one value instead of two.
    const std::vector<Case> cases = {
        { "plain lines", "a = 1\r\nb = two\r\n", { "1", "two" } },
        { "keys and headers ignored", "[X]\r\nwhatever = v\r\n\r\n", { "v" } },
        { "value with equals sign", "remark = x = y\r\n", { "x = y" } },
        { "empty value", "remark = \r\n", { "" } },
        { "no blank: value runs over the next line", "a =\r\nb = 2\r\n", { "\nb = 2" } },
        { "no carriage returns", "a = 1\nb = 2\n", { "1\nb = 2\n" } },
        { "equals sign at the end", "a =", { "" } },
        { "equals and one byte at the end", "a = ", { "" } },
        { "latin-1 bytes", "n = Temp\xe9rature\r\n", { QString::fromLatin1("Temp\xe9rature") } },
        { "nothing", "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StiValueList(c.bytes), c.values) << c.name;
}

TEST(StiParse, ReadsStationAndChannels)
{
    const QStringList values = StiValueList(StationFile(2));
    // Five station values plus eleven per channel: two channels give 27.
    ASSERT_EQ(values.size(), 5 + 22);
    StiStation sti;
    QString error;
    ASSERT_TRUE(ParseStiValues(values, &sti, &error)) << error.toStdString();
    EXPECT_EQ(sti.mainFunction, "Mooring A");
    EXPECT_EQ(sti.instrumentType, "RCM9");
    EXPECT_EQ(sti.serialNumber, "1234");
    ASSERT_EQ(sti.channels.size(), 2u);
    // The second channel is checked so that a channel boundary miscounted by one would show; B
    // written as "2.500000e-001" and C written as "0.25" must both read as 0.25.
    const StiChannel& ch = sti.channels[1];
    EXPECT_EQ(ch.name, "P2");
    EXPECT_EQ(ch.type, "T2");
    EXPECT_EQ(ch.serialNumber, "S2");
    EXPECT_EQ(ch.remark, "");
    EXPECT_EQ(ch.unit, "U2");
    EXPECT_DOUBLE_EQ(ch.a, 1.0);
    EXPECT_DOUBLE_EQ(ch.b, 0.25);
    EXPECT_DOUBLE_EQ(ch.c, 0.25);
    EXPECT_DOUBLE_EQ(ch.d, -0.0125);
}

// A renamed channel header, a wrong ch_nb and non-numeric format and interval values still parse,
// so the parser uses none of these four fields.
TEST(StiParse, SectionNumbersAndFormatAreNotUsed)
{
    QByteArray f = StationFile(2);
    f.replace("ch_nb = 2", "ch_nb = 77").replace("[CHANNAL 1]", "[SOMETHING ELSE]");
    f.replace("format = 2", "format = zz").replace("interval = 10", "interval = never");
    StiStation sti;
    ASSERT_TRUE(ParseStiValues(StiValueList(f), &sti, nullptr));
    ASSERT_EQ(sti.channels.size(), 2u);
    EXPECT_EQ(sti.channels[1].name, "P2");
}

// Nothing checks keys: one inserted line shifts every later value by one place, so the name
// becomes "x" and the type takes the name's value "P1".
TEST(StiParse, ExtraValueLineShiftsLaterValues)
{
    QByteArray f = StationFile(1);
    f.replace("name = P1", "extra = x\r\nname = P1");
    StiStation sti;
    ASSERT_TRUE(ParseStiValues(StiValueList(f), &sti, nullptr));
    EXPECT_EQ(sti.channels[0].name, "x");
    EXPECT_EQ(sti.channels[0].type, "P1");
}

// Every case must fail with a non-empty error and leave the station untouched. The four-value file
// is one value short of the station section, and 99999999999 does not fit an int.
TEST(StiParse, RefusesFilesThatDoNotHoldWhatTheyAnnounce)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray missingSection = StationFile(2);
    missingSection.replace("noofch = 2", "noofch = 3");
    QByteArray negative = StationFile(1);
    negative.replace("noofch = 1", "noofch = -1");
    QByteArray huge = StationFile(1);
    huge.replace("noofch = 1", "noofch = 99999999999");
    const std::vector<Case> cases = {
        { "four values", "a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\n" },
        { "count beyond sections", missingSection },
        { "negative count", negative },
        { "saturated count", huge },
    };
    for (const Case& c : cases) {
        StiStation sti;
        // Seeds a field so that a failed parse which wrote into the station would show.
        sti.mainFunction = "kept";
        QString error;
        EXPECT_FALSE(ParseStiValues(StiValueList(c.bytes), &sti, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(sti.mainFunction, "kept") << c.name;
    }
}

// "1 channel" counts as 1: the leading integer is taken, and the second channel's values are then
// left unread without an error.
TEST(StiParse, CountTakesTheIntegerPrefix)
{
    QByteArray f = StationFile(2);
    f.replace("noofch = 2", "noofch = 1 channel");
    StiStation sti;
    ASSERT_TRUE(ParseStiValues(StiValueList(f), &sti, nullptr));
    EXPECT_EQ(sti.channels.size(), 1u);
}

// An empty file reads successfully with *empty set; a missing file fails with an error, puts
// *empty back to false and is not created.
TEST(StiFile, EmptyAndMissingFiles)
{
    QTemporaryDir dir;
    const QString emptyPath = dir.filePath("empty.sti");
    // Opening for writing creates the file with zero bytes; the temporary QFile closes it at once.
    QFile(emptyPath).open(QIODevice::WriteOnly);
    StiStation sti;
    bool empty = false;
    QString error;
    EXPECT_TRUE(ReadStiFile(emptyPath, &sti, &empty, &error));
    EXPECT_TRUE(empty);

    const QString missing = dir.filePath("missing.sti");
    EXPECT_FALSE(ReadStiFile(missing, &sti, &empty, &error));
    EXPECT_FALSE(empty);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing)) << "reading must not create the file";
}

class StiWrite : public stationtest::StationTest {};

// Four sensors are added and the one given TRUE in SetSensorInfo (channel 3) is left out, so
// noofch is 3 and the sections are renumbered without gaps: sensor 4 is written as [CHANNAL 3].
TEST_F(StiWrite, WritesNonVirtualChannelsWithoutGaps)
{
    ComPtr<ISiteModel> station = NewStation();
    station->SetStationInfo("RCM9", "1234", "Mooring A", 7, "Owner", "General");
    for (int ch = 1; ch <= 4; ++ch) {
        ITLVSensor* s = nullptr;
        ASSERT_EQ(station->AddSensor(ch, &s), S_OK);
        s->SetSensorInfo(QStringLiteral("T%1").arg(ch), QStringLiteral("P%1").arg(ch), QStringLiteral("S%1").arg(ch),
                         "desc", ch == 3 ? TRUE : FALSE);
        // Coefficients are written with six mantissa digits and a three-digit exponent: -0.0125
        // becomes "-1.250000e-002", 0.0 becomes "0.000000e+000", 1e-300 becomes "1.000000e-300".
        s->SetCalibration(ch == 4 ? -0.0125 : 1.0, 0.25, 0.0, 1e-300, QStringLiteral("u%1").arg(ch), "long",
                          TimeTag());
    }
    const QByteArray text = WriteSti(station.get(), 15);
    EXPECT_TRUE(text.startsWith("[STATION]\r\nstation = Mooring A\r\ntype = RCM9\r\nserial_no = 1234\r\n"
                                "interval = 15\r\nnoofch = 3\r\n\r\n[CHANNAL 1]\r\nch_nb = 1\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("[CHANNAL 3]\r\nch_nb = 3\r\nname = P4\r\ntype = T4\r\nserial_no = S4\r\nremark = \r\n"
                              "A = -1.250000e-002\r\nB = 2.500000e-001\r\nC = 0.000000e+000\r\n"
                              "D = 1.000000e-300\r\nunit = u4\r\nformat = 2\r\n\r\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("P3"));
    // The text ends with the last channel's blank line, with nothing after it.
    EXPECT_TRUE(text.endsWith("format = 2\r\n\r\n"));

    // Round trip: the written text parses back, and its third channel holds sensor 4's name, A
    // coefficient and unit.
    StiStation sti;
    ASSERT_TRUE(ParseStiValues(StiValueList(text), &sti, nullptr));
    ASSERT_EQ(sti.channels.size(), 3u);
    EXPECT_EQ(sti.channels[2].name, "P4");
    EXPECT_DOUBLE_EQ(sti.channels[2].a, -0.0125);
    EXPECT_EQ(sti.channels[2].unit, "u4");
}
