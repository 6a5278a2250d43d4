// Channel and sensor operations against a recording stand-in for the
// dialog's pages.
#include "station/channelops.h"
#include "station/stifile.h"

#include "stationtestsupport.h"

using namespace marlog::station;

namespace {

// Pages as the dialog keeps them: page 0 "General", page i channel i.
class FakeHost : public ChannelPageHost {
public:
    // Holds the map by reference, so the fixture declares its map before its host so that the map
    // exists when this reference binds.
    explicit FakeHost(ChannelSensorMap& map) : m_map(map) {}
    struct Page {
        std::int32_t channel;
        int image;
    };
    // Page 0 is the General page, so page i shows channel i only while channels are appended in
    // order from 1, as Build does; commitPage and makePageEmpty rely on this and look up the
    // sensor by page index.
    std::vector<Page> pages { { 0, kTabGeneral } };
    int active = 0;
    std::vector<int> committed;
    std::vector<int> emptied;

    int pageCount() const override { return int(pages.size()); }
    int activePage() const override { return active; }
    void setActivePage(int index) override { active = index; }
    int pageImage(int index) const override { return pages[std::size_t(index)].image; }
    void appendPage(std::int32_t channel, int image) override
    {
        pages.push_back({ channel, image });
        // Each append activates the new page, which is why tests expect the active index to be the
        // last page after an add.
        active = int(pages.size()) - 1;
    }
    void removePage(int index) override
    {
        pages.erase(pages.begin() + index);
        // Clamps the active index to the last remaining page, so removing the active last page
        // moves to the page before it. For example, with pages 0..3 and page 3 active, removing
        // page 3 leaves page 2 active.
        active = std::min(active, int(pages.size()) - 1);
    }
    void commitPage(int index) override
    {
        // Records the index so tests can see that an operation committed the page before it read
        // the sensor.
        committed.push_back(index);
        // The page writes a field the user typed but has not yet applied.
        ITLVSensor* s = nullptr;
        m_map.lookup(index, &s);
        // Writing type "Typed" lets the duplicate test show that the copy takes edits made only on
        // the page.
        s->SetSensorInfo("Typed", "Typed parameter", "S", "", FALSE);
    }
    void makePageEmpty(int index) override
    {
        emptied.push_back(index);
        ITLVSensor* s = nullptr;
        m_map.lookup(index, &s);
        // The serial passed here is what a removed channel shows afterwards; the remove test reads
        // it back as "0".
        SetEmptyChannelValues(s, "0");
        // Refreshes the page image from the emptied sensor, as a live page would.
        pages[std::size_t(index)].image = TabImageOf(s);
    }

private:
    ChannelSensorMap& m_map;
};

class ChannelOps : public stationtest::StationTest {
protected:
    void SetUp() override
    {
        // Classes are registered before any preset channel is created. Every message box is
        // recorded and answered with the current answer, so a test chooses Yes or No by setting
        // answer before an operation that asks.
        RegisterStationClasses();
        SetStationBoxPresenter([this](const QString& text, const QString&, unsigned type) {
            boxes.push_back({ text, QString(), type });
            return answer;
        });
    }
    void TearDown() override
    {
        // channels() returns a vector, so the loop walks a snapshot taken before any channel is
        // released, and the channels are released before the base teardown runs.
        for (std::int32_t ch : map.channels())
            ReleaseChannel(map, ch);
        StationTest::TearDown();
    }
    // Channels 1..n: reference, then real sensors, each with a page.
    void Build(int n)
    {
        for (int ch = 1; ch <= n; ++ch) {
            // Channel 1 becomes the reference and the rest become real sensors. An ASSERT inside
            // this void helper returns only from Build, not from the test.
            ASSERT_TRUE(CreatePresetChannel(map, ch == 1 ? ChannelPreset::Reference : ChannelPreset::Real, ch));
            host.appendPage(ch, TabImageOf(sensor(ch)));
        }
    }
    // Callers dereference the result directly, so tests ask only for channels they have created.
    ITLVSensor* sensor(std::int32_t ch)
    {
        ITLVSensor* s = nullptr;
        map.lookup(ch, &s);
        return s;
    }
    QString type(std::int32_t ch)
    {
        QString t;
        sensor(ch)->GetSensorType(&t);
        return t;
    }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const auto& b : boxes)
            out << b.text;
        return out;
    }

    // Tests set 7 for No before a question and set 6 again afterwards.
    int answer = 6; // Yes
    ChannelSensorMap map;
    FakeHost host { map };
    ChannelOperations ops { map, host };
};

} // namespace

TEST_F(ChannelOps, PresetsGiveTheirFirstValues)
{
    struct Case {
        ChannelPreset preset;
        const char* type;
        const char* parameter;
        const char* serial;
        BOOL isVirtual;
        double b;
        const char* unit;
        const char* range;
    };
    const Case cases[] = {
        { ChannelPreset::Reference, "Reference", "Reference", "xxxx", FALSE, 1.0, "", "0 - 1023" },
        { ChannelPreset::Empty, "Empty", "Not used", "xxxx", FALSE, 1.0, "", "0 - 1023" },
        { ChannelPreset::Real, "Not defined", "Not defined", "xxxx", FALSE, 0.0, "NA", nullptr },
        { ChannelPreset::Virtual, "Virtual - Not defined", "Not defined", "", TRUE, -1.0, nullptr, nullptr },
    };
    // Each preset gets its own channel, 1 to 4, so the Reference preset lands on channel 1.
    int ch = 0;
    for (const Case& c : cases) {
        ++ch;
        ASSERT_TRUE(CreatePresetChannel(map, c.preset, ch));
        QString t, p, s, d, ul, us, range;
        BOOL v = FALSE;
        sensor(ch)->GetSensorInfo(&t, &p, &s, &d, &v);
        EXPECT_EQ(t, c.type);
        EXPECT_EQ(p, c.parameter);
        EXPECT_EQ(s, c.serial);
        EXPECT_EQ(v, c.isVirtual);
        // The outputs start at 9, so a getter that leaves b untouched fails the check. A negative
        // b in the table, as for Virtual, skips the calibration checks, and a null range skips the
        // range check.
        double a = 9, b = 9, cc = 9, dd = 9;
        TimeTag date;
        sensor(ch)->GetCalibration(&a, &b, &cc, &dd, &ul, &us, &date);
        if (c.b >= 0) {
            EXPECT_EQ(b, c.b) << c.type;
            EXPECT_EQ(us, c.unit) << c.type;
            EXPECT_EQ(ul, c.unit) << c.type;
        }
        std::int32_t index = -1;
        sensor(ch)->GetActiveRange(&index, &range);
        if (c.range)
            EXPECT_EQ(range, c.range) << c.type;
    }
    // An existing channel: silently nothing.
    ITLVSensor* before = sensor(2);
    // Creating a preset on an occupied channel returns false, keeps the same sensor object and
    // shows no message.
    EXPECT_FALSE(CreatePresetChannel(map, ChannelPreset::Real, 2));
    EXPECT_EQ(sensor(2), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ChannelOps, NextChannelNumberAndGaps)
{
    // A null map gives 0 and an empty map gives 1. With channels 2 and 5 the result is 6, one past
    // the highest channel. The gaps 1, 3 and 4 are then filled, three channels in all: 1 as the
    // reference and the others as empty channels.
    EXPECT_EQ(NextChannelNumber(nullptr), 0);
    EXPECT_EQ(NextChannelNumber(&map), 1);
    ASSERT_TRUE(CreatePresetChannel(map, ChannelPreset::Real, 2));
    ASSERT_TRUE(CreatePresetChannel(map, ChannelPreset::Real, 5));
    EXPECT_EQ(NextChannelNumber(&map), 6);
    EXPECT_EQ(FillChannelGaps(map), 3);
    EXPECT_EQ(map.count(), 5);
    EXPECT_EQ(type(1), "Reference");
    EXPECT_EQ(type(3), "Empty");
    EXPECT_EQ(type(5), "Not defined");
}

TEST_F(ChannelOps, AddOperationsNeedTheReferenceChannel)
{
    // Three adds without channel 1 give two messages and leave the map empty.
    ops.addRealSensor();
    ops.addEmptyChannel();
    ops.addVirtualSensor();
    EXPECT_EQ(boxTexts(), QStringList({ "Please insert the reference channel (1) first",
                                        "Please insert the reference channel (1) first" }));
    EXPECT_TRUE(map.isEmpty());

    ops.addReferenceChannel();
    ASSERT_EQ(host.pageCount(), 2);
    EXPECT_EQ(type(1), "Reference");
    // With only channel 1 present, a virtual add does nothing and shows no message.
    ops.addVirtualSensor(); // only channel 1: nothing, no message
    EXPECT_EQ(map.count(), 1);
    ops.addReferenceChannel();
    EXPECT_EQ(boxTexts().last(), "There is already a reference sensor installed in channel 1");

    // The adds land on channels 2, 3 and 4, and each page image matches its kind; the last append
    // leaves page 4 active.
    ops.addRealSensor();
    ops.addEmptyChannel();
    ops.addVirtualSensor();
    ASSERT_EQ(map.count(), 4);
    EXPECT_EQ(host.pages[2].image, kTabSensor);
    EXPECT_EQ(host.pages[3].image, kTabEmpty);
    EXPECT_EQ(host.pages[4].image, kTabVirtual);
    EXPECT_EQ(host.active, 4);
    EXPECT_TRUE(SensorIsVirtual(sensor(4)));
}

TEST_F(ChannelOps, CandidatesAreTheLowerChannelsInNumberOrder)
{
    Build(6);
    // A ChannelMap filled 1..6 walks newest first, 6 down to 1, so the ascending result 1..4 is
    // the order ChannelsBelow itself gives.
    const ChannelSensorMap below = ChannelsBelow(map, 5);
    EXPECT_EQ(below.channels(), (std::vector<std::int32_t> { 1, 2, 3, 4 }));
}

TEST_F(ChannelOps, DuplicateAppendsACopyWithUncommittedEdits)
{
    Build(5);
    // The page image is changed to show that the copy takes its image from the source page, not
    // from the sensor.
    host.pages[2].image = kTabEmpty;
    host.active = 2;
    ops.duplicateActiveSensor();
    // The source page is committed first, and the copy becomes a new sensor object on channel 6
    // whose page is active.
    ASSERT_EQ(map.count(), 6);
    EXPECT_EQ(host.committed, std::vector<int> { 2 });
    EXPECT_EQ(type(6), "Typed");
    EXPECT_NE(sensor(6), sensor(2));
    EXPECT_EQ(host.pages[6].image, kTabEmpty);
    EXPECT_EQ(host.active, 6);

    host.active = 0; // General page: nothing
    ops.duplicateActiveSensor();
    EXPECT_EQ(map.count(), 6);

    // Sources that are 20-bit or virtual are refused with a message and no copy is made.
    sensor(3)->Set20Bit(TRUE);
    host.active = 3;
    ops.duplicateActiveSensor();
    sensor(4)->SetSensorInfo("V", "V", "", "", TRUE);
    host.active = 4;
    ops.duplicateActiveSensor();
    EXPECT_EQ(boxTexts(), QStringList({ "Cannot duplicate 20 Bit sensor!", "Cannot duplicate virtual sensor!" }));
    EXPECT_EQ(map.count(), 6);
}

TEST_F(ChannelOps, RemoveActiveEmptiesInPlaceOrDropsTheLast)
{
    Build(3);
    // Channel 1 is not the last channel, so it is emptied in place through makePageEmpty rather
    // than removed.
    host.active = 1;
    ops.removeActiveSensor();
    EXPECT_EQ(map.count(), 3);
    EXPECT_EQ(type(1), "Empty");
    EXPECT_EQ(host.emptied, std::vector<int> { 1 });
    QString t, p, s, d;
    BOOL v = TRUE;
    sensor(1)->GetSensorInfo(&t, &p, &s, &d, &v);
    EXPECT_EQ(p, "Empty");
    EXPECT_EQ(s, "0");

    // Removing channel 3 is refused while channel 2 is 20-bit.
    sensor(2)->Set20Bit(TRUE);
    host.active = 3;
    ops.removeActiveSensor();
    EXPECT_EQ(boxTexts().last(),
              "The sensor infront of this sensor is a dual channel (20 bit) sensor\nCannot remove this one");
    EXPECT_EQ(map.count(), 3);

    sensor(2)->Set20Bit(FALSE);
    // Channel 3 is the last channel, so its channel and page are dropped, and the clamp in
    // removePage makes page 2 active. The next removal then drops channel 2, leaving only the
    // reference channel, which cannot be removed.
    ops.removeActiveSensor();
    EXPECT_EQ(map.count(), 2);
    EXPECT_EQ(host.pageCount(), 3);
    ops.removeActiveSensor(); // channel 2 is the last channel now
    EXPECT_EQ(map.count(), 1);
    ops.removeActiveSensor();
    EXPECT_EQ(boxTexts().last(), "No sensors installed beyond the reference channel that can be removed");
    EXPECT_EQ(map.count(), 1);
}

TEST_F(ChannelOps, RemoveSucceedingAsksAndKeepsTheGeneralPage)
{
    Build(5);
    host.active = 3;
    // With the answer No, only the question is shown. With Yes, channels 3 to 5 go, leaving
    // channels 1 and 2 and pages 0 to 2.
    answer = 7; // No
    ops.removeActiveAndSucceedingSensors();
    EXPECT_EQ(map.count(), 5);
    EXPECT_EQ(boxTexts().last(), "This operation will remove sensors from the list.\nContinue?");
    EXPECT_EQ(boxes.back().type, 0x24u);

    answer = 6;
    ops.removeActiveAndSucceedingSensors();
    EXPECT_EQ(map.channels().size(), 2u);
    EXPECT_EQ(host.pageCount(), 3);

    // With the General page active, nothing happens. With page 1 active, every channel goes and
    // only the General page stays.
    host.active = 0;
    ops.removeActiveAndSucceedingSensors();
    EXPECT_EQ(map.count(), 2);
    EXPECT_EQ(host.pageCount(), 3);

    host.active = 1;
    ops.removeActiveAndSucceedingSensors();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(host.pageCount(), 1);
}

TEST_F(ChannelOps, RemoveAllThenAddNeedsReferenceAgain)
{
    Build(4);
    // Removal asks first. After a full removal the reference channel is missing again, so adds are
    // refused once more.
    answer = 7;
    ops.removeAllSensors();
    EXPECT_EQ(map.count(), 4);
    answer = 6;
    ops.removeAllSensors();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(host.pageCount(), 1);
    ops.addRealSensor();
    EXPECT_EQ(boxTexts().last(), "Please insert the reference channel (1) first");
}

TEST_F(ChannelOps, ClaimFollowingChannel)
{
    Build(5);
    // A real sensor after the page is emptied without a question.
    EXPECT_TRUE(ops.claimFollowingChannel(3));
    EXPECT_EQ(type(4), "Empty");
    EXPECT_EQ(host.active, 3);
    // The last channel gets an empty channel appended.
    EXPECT_TRUE(ops.claimFollowingChannel(5));
    EXPECT_EQ(map.count(), 6);
    EXPECT_EQ(type(6), "Empty");
    EXPECT_EQ(host.active, 5);
    // Virtual or 20-bit followers cannot be claimed.
    sensor(3)->SetSensorInfo("V", "V", "", "", TRUE);
    EXPECT_FALSE(ops.claimFollowingChannel(2));
    sensor(3)->SetSensorInfo("T", "T", "", "", FALSE);
    sensor(3)->Set20Bit(TRUE);
    EXPECT_FALSE(ops.claimFollowingChannel(2));
    // Channel 0 and a channel with no successor are refused, and no refusal shows a message.
    EXPECT_FALSE(ops.claimFollowingChannel(0));
    EXPECT_FALSE(ops.claimFollowingChannel(9));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ChannelOps, ImportReplacesTheChannels)
{
    Build(6);
    StiStation sti;
    QByteArray file = "[STATION]\r\nstation = M\r\ntype = T\r\nserial_no = 1\r\ninterval = 1\r\nnoofch = 2\r\n\r\n"
                      "[CHANNAL 1]\r\nch_nb = 1\r\nname = Ref\r\ntype = Reference\r\nserial_no = 7\r\n"
                      "remark = a = b\r\nA = 0\r\nB = 1\r\nC = 0\r\nD = 0\r\nunit = \r\nformat = 2\r\n\r\n"
                      "[CHANNAL 2]\r\nch_nb = 9\r\nname = Temp\r\ntype = PT100\r\nserial_no = 8\r\n"
                      "remark = \r\nA = 2.500000e-001\r\nB = 0.5\r\nC = 0\r\nD = 1e-3\r\nunit = C\r\nformat = 2\r\n\r\n";
    // The second section has ch_nb 9 yet is read back as channel 2. The remark keeps everything
    // after its first "=", so it reads "a = b".
    ASSERT_TRUE(ParseStiValues(StiValueList(file), &sti, nullptr));
    ops.importChannels(sti);
    // Import replaces every channel and leaves only the General page, with no pages for the
    // imported channels.
    EXPECT_EQ(host.pageCount(), 1);
    ASSERT_EQ(map.count(), 2);
    EXPECT_EQ(type(1), "Reference");
    QString t, p, s, d, ul, us;
    BOOL v = TRUE;
    sensor(2)->GetSensorInfo(&t, &p, &s, &d, &v);
    EXPECT_EQ(t, "PT100");
    EXPECT_EQ(p, "Temp");
    EXPECT_EQ(s, "8");
    EXPECT_EQ(v, FALSE);
    sensor(1)->GetSensorInfo(&t, &p, &s, &d, &v);
    EXPECT_EQ(d, "a = b");
    double a, b, c, dd;
    TimeTag date;
    sensor(2)->GetCalibration(&a, &b, &c, &dd, &ul, &us, &date);
    // The A value 2.500000e-001 reads as 0.25 and the D value 1e-3 as 0.001. The unit fills only
    // the second unit string, and the calibration date stays zero.
    EXPECT_DOUBLE_EQ(a, 0.25);
    EXPECT_DOUBLE_EQ(dd, 0.001);
    EXPECT_EQ(us, "C");
    EXPECT_EQ(ul, "");
    EXPECT_EQ(date.date, 0.0);
}
