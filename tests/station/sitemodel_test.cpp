// The station: channels and their sensors, copies, comparison, messages.
#include "stationtestsupport.h"

namespace {

using namespace stationtest;
using marlog::station::SiteModel;

// References held on an object: AddRef's answer less the one it just took.
ULONG RefsOf(IUnknown* p)
{
    // AddRef returns the count it just reached, and the Release right after restores the earlier
    // count, so the answer less one is what was held before. Example: a sensor held by its station
    // and one ComPtr answers 3, giving 2.
    const ULONG n = p->AddRef();
    p->Release();
    return n - 1;
}

class Station : public StationTest {
protected:
    // StationTest::SetUp runs first, so its state, such as the boxes list the tests read, is ready
    // before the fake parser is registered for the formulas used below.
    void SetUp() override
    {
        StationTest::SetUp();
        RegisterFakeParser();
    }

    // Adds one sensor per listed channel, in list order. Each sensor's type, parameter and units
    // carry its channel number (T3, P3, u3, "unit 3"), and its calibration is (ch, 1, 0, 0). The
    // value checks below read that as "channel k gives k + raw".
    ComPtr<ISiteModel> WithChannels(const std::vector<std::int32_t>& channels)
    {
        ComPtr<ISiteModel> station = NewStation();
        for (std::int32_t ch : channels) {
            ITLVSensor* s = nullptr;
            // ASSERT_EQ cannot be used in a function that returns a value, so a failed add is only
            // recorded here.
            EXPECT_EQ(station->AddSensor(ch, &s), S_OK);
            s->SetSensorInfo(QStringLiteral("T%1").arg(ch), QStringLiteral("P%1").arg(ch), QString(), QString(), FALSE);
            s->SetCalibration(ch, 1.0, 0, 0, QStringLiteral("u%1").arg(ch), QStringLiteral("unit %1").arg(ch), TimeTag());
        }
        return station;
    }

    static ITLVSensor* SensorOf(ISiteModel* station, std::int32_t ch)
    {
        ITLVSensor* s = nullptr;
        station->GetSensor(ch, &s);
        return s;
    }
};

// instrumentType is filled with "x" first, so the checks prove that the getter overwrites it. A
// new station's values equal a default StationInfo, whose instrument type is "Not defined".
TEST_F(Station, NewStationHasInitialValuesAndNoChannel)
{
    ComPtr<ISiteModel> station = NewStation();
    StationInfo info;
    info.instrumentType = QStringLiteral("x");
    station->GetStationInfo(&info.instrumentType, &info.serialNumber, &info.mainFunction, &info.referenceReading,
                            &info.owner, &info.generalInfo);
    EXPECT_EQ(info, StationInfo {});
    EXPECT_EQ(info.instrumentType, QStringLiteral("Not defined"));
    // The count starts at -1, so reading 0 proves the getter wrote it.
    std::int32_t count = -1;
    station->GetNumberOfChannels(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(Station, EmptyChannelIsPresetAndNotReplaced)
{
    ComPtr<ISiteModel> station = NewStation();
    // Taken before the add, so the preset calibration date can be shown to be this moment or
    // later.
    const TimeTag before = TimeTag::now();
    ASSERT_EQ(station->AddEmptyChannel(5), S_OK);
    ITLVSensor* s = SensorOf(station.get(), 5);
    ASSERT_TRUE(s);
    QString type, parameter, serial, description, unitLong, unitShort;
    // Preset to TRUE, so reading FALSE proves that the empty channel's sensor is written as not
    // virtual.
    BOOL isVirtual = TRUE;
    s->GetSensorInfo(&type, &parameter, &serial, &description, &isVirtual);
    EXPECT_EQ(type, QStringLiteral("Empty"));
    EXPECT_EQ(parameter, QStringLiteral("Empty"));
    EXPECT_EQ(serial, QStringLiteral("0"));
    EXPECT_EQ(description, QStringLiteral("No sensor installed in this channel"));
    EXPECT_FALSE(isVirtual);
    // Each coefficient starts at 9, so each is proven written. An empty channel's calibration is
    // 0, 1, 0, 0 with empty units.
    double a = 9, b = 9, c = 9, d = 9;
    TimeTag date;
    s->GetCalibration(&a, &b, &c, &d, &unitLong, &unitShort, &date);
    EXPECT_EQ((std::vector<double> {a, b, c, d}), (std::vector<double> {0.0, 1.0, 0.0, 0.0}));
    EXPECT_TRUE(unitLong.isEmpty() && unitShort.isEmpty());
    EXPECT_TRUE(date.valid);
    EXPECT_GE(date.date, before.date);

    // A second empty channel, or a sensor on a taken channel, answers S_FALSE and keeps the first
    // sensor. The sensor path nulls its out pointer, and no box is shown for either.
    EXPECT_EQ(station->AddEmptyChannel(5), S_FALSE);
    // A non-null pointer that no real call would return, so the nulling can be seen.
    ITLVSensor* out = reinterpret_cast<ITLVSensor*>(0x1);
    EXPECT_EQ(station->AddSensor(5, &out), S_FALSE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(SensorOf(station.get(), 5), s);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Station, SensorCopyNeedsASource)
{
    ComPtr<ISiteModel> station = WithChannels({1});
    ITLVSensor* out = reinterpret_cast<ITLVSensor*>(0x1);
    // A null source gives S_FALSE before out is touched, so it still holds 0x1. A taken channel
    // also gives S_FALSE but nulls out.
    EXPECT_EQ(station->AddSensorCopy(2, nullptr, &out), S_FALSE);
    EXPECT_EQ(out, reinterpret_cast<ITLVSensor*>(0x1));
    EXPECT_EQ(station->AddSensorCopy(1, SensorOf(station.get(), 1), &out), S_FALSE);
    EXPECT_EQ(out, nullptr);

    // On a free channel the copy is a separate object, stored on channel 2, that compares equal to
    // its source.
    ASSERT_EQ(station->AddSensorCopy(2, SensorOf(station.get(), 1), &out), S_OK);
    EXPECT_EQ(out, SensorOf(station.get(), 2));
    EXPECT_NE(out, SensorOf(station.get(), 1));
    BOOL equal = FALSE;
    out->IsEqual(SensorOf(station.get(), 1), &equal);
    EXPECT_TRUE(equal);
}

TEST_F(Station, SensorArrayIsIndexedByChannelUpToTheCount)
{
    // Three sensors give a count of 3, so the array has three slots: index 0 holds channel 1,
    // index 1 holds channel 2, and index 2 is null because channel 3 is missing. Channel 4 lies
    // beyond the count and is left out.
    ComPtr<ISiteModel> station = WithChannels({4, 1, 2});
    std::vector<ITLVSensor*> array;
    ASSERT_EQ(station->GetSensorArray(&array), S_OK);
    EXPECT_EQ(array, (std::vector<ITLVSensor*> {SensorOf(station.get(), 1), SensorOf(station.get(), 2), nullptr}));
}

TEST_F(Station, TextMapsFromEveryChannel)
{
    // Each map is pre-filled with channel 99, so the checks can tell whether a call clears it.
    ChannelTextMap parameters, units, types;
    parameters.setAt(99, QStringLiteral("kept"));
    units.setAt(99, QStringLiteral("kept"));
    types.setAt(99, QStringLiteral("kept"));
    ComPtr<ISiteModel> empty = NewStation();
    // On a station with no channel both calls answer S_FALSE, and the three pre-filled entries are
    // still there.
    EXPECT_EQ(empty->GetParametersAndUnits(&parameters, &units), S_FALSE);
    EXPECT_EQ(empty->GetSensorTypes(&types), S_FALSE);
    EXPECT_EQ(parameters.count() + units.count() + types.count(), 3);

    ComPtr<ISiteModel> station = WithChannels({1, 7});
    // On a filled station the maps are rebuilt: parameters holds only channels 1 and 7, and units
    // no longer holds 99.
    ASSERT_EQ(station->GetParametersAndUnits(&parameters, &units), S_OK);
    ASSERT_EQ(station->GetSensorTypes(&types), S_OK);
    EXPECT_EQ(parameters.channels(), (std::vector<std::int32_t> {1, 7}));
    EXPECT_EQ(*parameters.find(7), QStringLiteral("P7"));
    EXPECT_EQ(*units.find(7), QStringLiteral("u7")) << "the short unit";
    EXPECT_EQ(*types.find(1), QStringLiteral("T1"));
    EXPECT_FALSE(units.contains(99));
}

TEST_F(Station, ComparisonByValuesAndChannelNumbers)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> a, b;
        QString ownerB;
        HRESULT result;
        BOOL equal;
    };
    const QString owner = QStringLiteral("Tolvane");
    // Both stations in a case get the same info except for b's owner. The owner comparison is
    // case-sensitive. In "gap below the count", b has channels 1 and 3, so channel 2 is missing
    // below its count. That alone makes IsEqual answer S_FALSE as well as FALSE.
    const Case cases[] = {
        {"both empty", {}, {}, owner, S_OK, TRUE},
        {"insertion order does not matter", {1, 2, 3}, {3, 1, 2}, owner, S_OK, TRUE},
        {"owner differs in case", {1}, {1}, QStringLiteral("tolvane"), S_OK, FALSE},
        {"different channel counts", {1, 2}, {1}, owner, S_OK, FALSE},
        {"gap below the count", {1, 2}, {1, 3}, owner, S_FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<ISiteModel> a = WithChannels(c.a), b = WithChannels(c.b);
        a->SetStationInfo(QStringLiteral("RCM"), QStringLiteral("12"), QString(), 3, owner, QStringLiteral("x"));
        b->SetStationInfo(QStringLiteral("RCM"), QStringLiteral("12"), QString(), 3, c.ownerB, QStringLiteral("x"));
        // 7 is neither TRUE nor FALSE, so each case proves that the call wrote the answer.
        BOOL equal = 7;
        EXPECT_EQ(a->IsEqual(b.get(), &equal), c.result);
        EXPECT_EQ(equal, c.equal);
    }
    ComPtr<ISiteModel> a = WithChannels({1});
    BOOL equal = 7;
    // A null station to compare with gives S_FALSE and sets equal to FALSE.
    EXPECT_EQ(a->IsEqual(nullptr, &equal), S_FALSE);
    EXPECT_EQ(equal, FALSE);
    // A sensor that differs makes the stations differ.
    ComPtr<ISiteModel> b = WithChannels({1});
    // Only channel 1's 20-bit flag differs between a and b.
    SensorOf(b.get(), 1)->Set20Bit(TRUE);
    a->IsEqual(b.get(), &equal);
    EXPECT_EQ(equal, FALSE);
}

TEST_F(Station, CopyReplacesTheTargetsSensorsAndReversesOneBucket)
{
    ComPtr<ISiteModel> source = WithChannels({1, 2, 3});
    source->SetStationInfo(QStringLiteral("RCM 9"), QStringLiteral("881"), QStringLiteral("current"), 1234,
                           QStringLiteral("owner"), QStringLiteral("a\r\nb"));
    ComPtr<ISiteModel> target = WithChannels({1, 8});
    ComPtr<ITLVSensor> old(SensorOf(target.get(), 8));
    // Two references: the target station's and old's.
    ASSERT_EQ(RefsOf(old.get()), 2u);

    // CopyTo takes the address of the target pointer. A non-null target is filled in place, and
    // the pointer keeps its value.
    ISiteModel* t = target.get();
    ASSERT_EQ(source->CopyTo(&t), S_OK);
    EXPECT_EQ(t, target.get());
    EXPECT_EQ(RefsOf(old.get()), 1u) << "the target released its old sensor";
    // The target walks its channels in the reverse of the source's order: 1, 2, 3 against 3, 2, 1.
    EXPECT_EQ(WalkOrder(source.get()), (std::vector<std::int32_t> {3, 2, 1}));
    EXPECT_EQ(WalkOrder(target.get()), (std::vector<std::int32_t> {1, 2, 3}));
    BOOL equal = FALSE;
    source->IsEqual(target.get(), &equal);
    EXPECT_TRUE(equal);
    // The target gets sensors of its own, equal in value but not the source's objects.
    EXPECT_NE(SensorOf(source.get(), 2), SensorOf(target.get(), 2));
}

TEST_F(Station, CopyOntoNothingOrItselfChangesNothing)
{
    ComPtr<ISiteModel> station = WithChannels({1, 2});
    ITLVSensor* before = SensorOf(station.get(), 1);
    ISiteModel* none = nullptr;
    // A null target pointer, a null address and the station itself all answer S_OK. Neither the
    // sensor objects nor the walk order change.
    EXPECT_EQ(station->CopyTo(&none), S_OK);
    EXPECT_EQ(station->CopyTo(nullptr), S_OK);
    ISiteModel* self = station.get();
    EXPECT_EQ(station->CopyTo(&self), S_OK);
    EXPECT_EQ(SensorOf(station.get(), 1), before);
    // 2, 1 is the walk order of a station built from channels 1 then 2.
    EXPECT_EQ(WalkOrder(station.get()), (std::vector<std::int32_t> {2, 1}));
}

TEST_F(Station, CopiedVirtualSensorReadsTheCopysSensors)
{
    ComPtr<ISiteModel> source = WithChannels({1, 2, 3});
    ITLVSensor* v = nullptr;
    ASSERT_EQ(source->AddSensor(4, &v), S_OK);
    v->SetSensorInfo(QStringLiteral("Virtual"), QString(), QString(), QString(), TRUE);
    // The virtual sensor on channel 4 reads the source's channels 2 and 3.
    ChannelSensorMap inputs;
    inputs.setAt(2, SensorOf(source.get(), 2));
    inputs.setAt(3, SensorOf(source.get(), 3));
    v->SetFunction(&inputs, QStringLiteral(":a = CHANNEL(2,0); :b = CHANNEL(3,0); y = a + b;"));

    // Copying into a fresh station must point the copied virtual sensor at the copy's own sensors
    // on channels 2 and 3, which the finds below check.
    ComPtr<ISiteModel> copy = NewStation();
    ISiteModel* t = copy.get();
    source->CopyTo(&t);
    ChannelSensorMap copied;
    SensorOf(copy.get(), 4)->GetInputSensors(&copied);
    EXPECT_EQ(copied.count(), 2);
    EXPECT_EQ(*copied.find(2), SensorOf(copy.get(), 2));
    EXPECT_EQ(*copied.find(3), SensorOf(copy.get(), 3));

    // Values: channel k's sensor is k + raw; the virtual channel sums 2 and 3.
    const WordArray raw {10, 20, 30, 0};
    std::vector<double> values;
    source = nullptr; // the copy does not depend on the source
    // With calibration (k, 1, 0, 0), channels 1 to 3 give 1+10, 2+20 and 3+30. Channel 4 sums 22
    // and 33 into 55, and its own raw word 0 is not used.
    copy->CalculateEngValues(&raw, &values);
    EXPECT_EQ(values, (std::vector<double> {11, 22, 33, 55}));
    BOOL equal = FALSE;
    // A copy of the copy compares equal to it, so the copied virtual channel survives a second
    // copy.
    ComPtr<ISiteModel> again = NewStation();
    t = again.get();
    copy->CopyTo(&t);
    copy->IsEqual(again.get(), &equal);
    EXPECT_TRUE(equal);
}

TEST_F(Station, RemovingAndReleasingSensors)
{
    ComPtr<ISiteModel> station = WithChannels({1, 2, 3});
    ComPtr<ITLVSensor> foreign = NewSensor();
    // A sensor that is not on the station, or a null one, gives S_FALSE, and foreign's count stays
    // at the single reference it holds.
    EXPECT_EQ(station->RemoveSensor(foreign.get()), S_FALSE);
    EXPECT_EQ(RefsOf(foreign.get()), 1u);
    EXPECT_EQ(station->RemoveSensor(nullptr), S_FALSE);

    // Each ComPtr holds a reference beside the station's, so a count of 1 after a removal shows
    // that the station let go.
    ComPtr<ITLVSensor> two(SensorOf(station.get(), 2));
    ComPtr<ITLVSensor> three(SensorOf(station.get(), 3));
    ComPtr<ITLVSensor> one(SensorOf(station.get(), 1));
    EXPECT_EQ(station->RemoveSensor(two.get()), S_OK);
    EXPECT_EQ(RefsOf(two.get()), 1u);
    // Preset to a non-null pointer, so GetSensor nulling it on a missing channel can be seen.
    ITLVSensor* gone = two.get();
    EXPECT_EQ(station->GetSensor(2, &gone), S_FALSE);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(station->RemoveChannel(3), S_OK);
    EXPECT_EQ(RefsOf(three.get()), 1u);
    // The channel is already gone, so the second removal answers S_FALSE.
    EXPECT_EQ(station->RemoveChannel(3), S_FALSE);
    station = nullptr;
    EXPECT_EQ(RefsOf(one.get()), 1u) << "destroying the station releases its sensors";
}

TEST_F(Station, RemovedInputMakesTheVirtualChannelNotValid)
{
    ComPtr<ISiteModel> station = WithChannels({1, 2});
    ITLVSensor* v = nullptr;
    station->AddSensor(3, &v);
    v->SetSensorInfo(QStringLiteral("Virtual"), QString(), QString(), QString(), TRUE);
    ChannelSensorMap inputs;
    inputs.setAt(2, SensorOf(station.get(), 2));
    // Channel 2's sensor gives 2 + raw, so raw 2 gives 4 and the virtual channel 3 gives 4 + 0.5 =
    // 4.5.
    v->SetFunction(&inputs, QStringLiteral(":a = CHANNEL(2,0); y = a + 0.5;"));
    const WordArray raw {1, 2, 0};
    std::vector<double> values;
    station->CalculateEngValues(&raw, &values);
    EXPECT_EQ(values[2], 4.5);
    station->RemoveChannel(2);
    station->AddSensor(2, nullptr); // a new sensor on the same channel is not the input
    station->CalculateEngValues(&raw, &values);
    // -1.0 is what the station gives for a virtual channel whose input sensor has left it.
    EXPECT_EQ(values[2], -1.0);
}

TEST_F(Station, SensorThatCannotBeCreatedIsReported)
{
    // With the sensor class unregistered, each attempt to make a sensor fails and shows one error
    // box with the station caption.
    marlog::com::UnregisterComClass(TLVSensorClsid);
    ComPtr<ISiteModel> station = NewStation();
    EXPECT_EQ(station->AddEmptyChannel(1), S_FALSE);
    ITLVSensor* out = reinterpret_cast<ITLVSensor*>(0x1);
    EXPECT_EQ(station->AddSensor(1, &out), S_FALSE);
    EXPECT_EQ(out, nullptr);
    std::int32_t count = -1;
    station->GetNumberOfChannels(&count);
    // Neither failed add leaves a channel behind.
    EXPECT_EQ(count, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot create TLVSensor COM\nCOM possibly not registered"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Tolvane Station COM"));
    EXPECT_EQ(boxes[0].type, marlog::station::kBoxIconError);

    // Without a window to own it no box is shown, and the result stays.
    marlog::station::SetStationBoxPresenter({});
    EXPECT_EQ(station->AddEmptyChannel(1), S_FALSE);
    // With no presenter, StationMessageBox answers 0.
    EXPECT_EQ(marlog::station::StationMessageBox(QStringLiteral("x")), 0);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(Station, PlainBoxesGetOkAndExclamation)
{
    // Without a type argument the box is typed kBoxIconExclamation. A given type, such as 0x24, is
    // passed through unchanged.
    marlog::station::StationMessageBox(QStringLiteral("Note"));
    marlog::station::StationMessageBox(QStringLiteral("Question"), 0x24);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].type, marlog::station::kBoxIconExclamation);
    EXPECT_EQ(boxes[1].type, 0x24u);
}

TEST_F(Station, ConfigurationDialogAnswer)
{
    ComPtr<ISiteModel> station = NewStation();
    BOOL ok = 7;
    // With no runner installed the call still answers S_OK and reports FALSE.
    EXPECT_EQ(station->ShowConfigurationDialog(&ok), S_OK);
    EXPECT_EQ(ok, FALSE);
    // The runner gets the SiteModel itself, so its edits to info() are what the station reports
    // afterwards, and its return value becomes ok.
    SiteModel::SetConfigurationDialogRunner([](SiteModel& s) {
        s.info().owner = QStringLiteral("edited");
        return true;
    });
    EXPECT_EQ(station->ShowConfigurationDialog(&ok), S_OK);
    // The runner is process-wide, so it is cleared here and later tests stay on the no-runner
    // path.
    SiteModel::SetConfigurationDialogRunner({});
    EXPECT_EQ(ok, TRUE);
    StationInfo info;
    station->GetStationInfo(&info.instrumentType, &info.serialNumber, &info.mainFunction, &info.referenceReading,
                            &info.owner, &info.generalInfo);
    EXPECT_EQ(info.owner, QStringLiteral("edited"));
}

} // namespace
