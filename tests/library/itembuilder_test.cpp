// Station items, channel items with their lines, and user folders.
#include "librarytestsupport.h"

using namespace librarytest;

namespace {

class ItemBuilderTest : public LibraryTest {};

TEST_F(ItemBuilderTest, ChannelCaptionNamesTheRangeUnlessItIsExactlyRange)
{
    struct Case {
        QString range;
        QString caption;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Range"), QStringLiteral("3: Temperature")},
        {QStringLiteral("range"), QStringLiteral("3: Temperature-(range)")},
        {QStringLiteral("High"), QStringLiteral("3: Temperature-(High)")},
        {QString(), QStringLiteral("3: Temperature-()")},
    };
    for (const Case& c : cases) {
        ComPtr<ITLVSensor> sensor = NewSensor(QStringLiteral("Temperature"), false, c.range);
        // Streaming the range into the failure message names the case that failed.
        EXPECT_EQ(CStationItemBuilder::ChannelCaption(sensor.get(), 3), c.caption) << c.range.toStdString();
    }
}

// The station gets three channels from StationWithChannels and one more, channel 4, through
// AddSensorCopy, so the item must show four channel children.
TEST_F(ItemBuilderTest, StationItemHasDetailLinesAndOneItemPerChannel)
{
    ComPtr<ISiteModel> station = StationWithChannels(3);
    ComPtr<ITLVSensor> virtualSensor = NewSensor(QStringLiteral("Speed"), true);
    // With all four coefficients zero and no units, this sensor's channel gets no lines of its
    // own, as the check on its child count shows further down.
    virtualSensor->SetCalibration(0, 0, 0, 0, QString(), QString(), TimeTag::fromDate(0));
    ITLVSensor* added = nullptr;
    station->AddSensorCopy(4, virtualSensor.get(), &added);

    // AddStation adds exactly one item under the given parent, built from the station's current
    // channels.
    builder.AddStation(tree, tree.customLibrary(), station);
    ASSERT_EQ(tree.customLibrary()->childCount(), 1);
    LibraryItem* item = tree.customLibrary()->child(0);
    EXPECT_EQ(item->text, QStringLiteral("RCM9-101"));
    EXPECT_EQ(item->image, ImageCustomStation);
    EXPECT_EQ(item->kind(), std::uint32_t(KindCustomStation));
    // The first two children are the station's detail lines, so the channel items start at child
    // index 2 and channel n sits at child n + 1.
    EXPECT_EQ(Captions(item), (QStringList { QStringLiteral("Function: Current meter"), QStringLiteral("Ref: 17"),
                                             QStringLiteral("1: P1"), QStringLiteral("2: P2"), QStringLiteral("3: P3"),
                                             QStringLiteral("4: Speed") }));
    // Child 2 is channel 1, and its data holds the zero-based index 0.
    LibraryItem* real = item->child(2);
    EXPECT_EQ(real->image, ImageRealChannel);
    EXPECT_EQ(real->data->channelIndex, 0);
    // Each coefficient is written in exponent form with three decimals and a three-digit exponent,
    // for example 1.5 as "1.500e+000", and the unit line follows the four coefficients.
    EXPECT_EQ(Captions(real), (QStringList { QStringLiteral("A Coeff=1.500e+000"), QStringLiteral("B Coeff=2.000e+000"),
                                             QStringLiteral("C Coeff=0.000e+000"), QStringLiteral("D Coeff=-3.000e+000"),
                                             QStringLiteral("Unit : [Celsius]") }));
    // Child 5 is channel 4, the sensor added by copy above.
    LibraryItem* virt = item->child(5);
    EXPECT_EQ(virt->image, ImageCustomVirtual);
    EXPECT_EQ(virt->childCount(), 0);
    // Building the items adds no channel to the station.
    std::int32_t count = 0;
    station->GetNumberOfChannels(&count);
    // Four is the three built channels plus the copied one, so building the items only reads the
    // station.
    EXPECT_EQ(count, 4);
}

// With the long unit left empty, the unit line shows the short unit in its place.
TEST_F(ItemBuilderTest, UnitLineFallsBackToTheShortUnit)
{
    ComPtr<ISiteModel> station = NewStation();
    ComPtr<ITLVSensor> sensor = NewSensor(QStringLiteral("P"));
    sensor->SetCalibration(0, 1, 0, 0, QStringLiteral("m/s"), QString(), TimeTag::fromDate(0));
    ITLVSensor* added = nullptr;
    station->AddSensorCopy(1, sensor.get(), &added);
    builder.AddStation(tree, tree.customLibrary(), station);
    // Child 0 is the station, its child 2 is channel 1, and the last line of that channel is its
    // unit line.
    EXPECT_EQ(tree.customLibrary()->child(0)->child(2)->lastChild()->text, QStringLiteral("Unit : [m/s]"));
}

// With five channels present, AppendChannelNumber gives the new channel the caption number 6 and
// the zero-based index 5, and writes the sensor into the station as well.
TEST_F(ItemBuilderTest, AppendedChannelTakesTheNextNumber)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(5));
    LibraryItem* item = tree.customLibrary()->child(0);
    ComPtr<ITLVSensor> sensor = NewSensor(QStringLiteral("Extra"));
    ITLVSensor* got = builder.AddChannel(tree, item, sensor.get(), AppendChannelNumber);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(item->lastChild()->text.startsWith(QStringLiteral("6: Extra")));
    EXPECT_EQ(item->lastChild()->data->channelIndex, 5);
    std::int32_t count = 0;
    item->data->station->GetNumberOfChannels(&count);
    EXPECT_EQ(count, 6);
}

// On a station without channels only the two detail lines remain and the call changes nothing; no
// message box is raised by either call, as the final check on boxes shows.
TEST_F(ItemBuilderTest, RemoveLastSensorDropsTheLastChannelOnly)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(0));
    LibraryItem* empty = tree.customLibrary()->child(0);
    builder.RemoveLastSensor(tree, empty);
    EXPECT_EQ(empty->childCount(), 2);

    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(2));
    LibraryItem* item = tree.customLibrary()->child(1);
    builder.RemoveLastSensor(tree, item);
    // Of two channels only channel 2 is removed from the item, and the station itself drops to one
    // channel.
    EXPECT_EQ(Captions(item).last(), QStringLiteral("1: P1"));
    std::int32_t count = 0;
    item->data->station->GetNumberOfChannels(&count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(boxes.empty());
}

// Child 3 is channel 2; emptying it replaces its caption, resets the coefficients to the identity
// set with B equal to 1 and no unit line, and puts a sensor of type "Empty" at station channel 2.
TEST_F(ItemBuilderTest, MakeEmptyChannelResetsSensorAndLines)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(2));
    LibraryItem* item = tree.customLibrary()->child(0);
    LibraryItem* channel = item->child(3);
    builder.MakeEmptyChannel(tree, item, channel);
    EXPECT_EQ(channel->text, QStringLiteral("2: Empty"));
    EXPECT_EQ(Captions(channel), (QStringList { QStringLiteral("A Coeff=0.000e+000"), QStringLiteral("B Coeff=1.000e+000"),
                                                QStringLiteral("C Coeff=0.000e+000"), QStringLiteral("D Coeff=0.000e+000") }));
    ITLVSensor* sensor = nullptr;
    // GetSensor takes the one-based channel number, so 2 here matches child 3 of the item.
    item->data->station->GetSensor(2, &sensor);
    ASSERT_NE(sensor, nullptr);
    QString type;
    sensor->GetSensorType(&type);
    EXPECT_EQ(type, QStringLiteral("Empty"));
}

// Children 2 and 4 are channels 1 and 3; the captions keep their numbers while the parameters
// change places, and the station's own channel 1 now holds P3.
TEST_F(ItemBuilderTest, SwapChannelsExchangesTheSensors)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(3));
    LibraryItem* item = tree.customLibrary()->child(0);
    builder.SwapChannels(tree, item->child(2), item->child(4));
    EXPECT_EQ(item->child(2)->text, QStringLiteral("1: P3"));
    EXPECT_EQ(item->child(4)->text, QStringLiteral("3: P1"));
    ITLVSensor* first = nullptr;
    item->data->station->GetSensor(1, &first);
    QString parameter;
    first->GetParameter(&parameter);
    EXPECT_EQ(parameter, QStringLiteral("P3"));
}

// AddFolder calls the prompt only when no name is passed; a prompt that clears the name or returns
// false yields nullptr and adds no folder, so only two folders exist at the end.
TEST_F(ItemBuilderTest, AddFolderAsksOnlyWhenNoNameIsGiven)
{
    QStringList asked;
    builder.setFolderNamePrompt([&](QString* name) {
        asked << QStringLiteral("ask");
        *name = QStringLiteral("Typed");
        return true;
    });
    LibraryItem* given = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("Given"));
    LibraryItem* typed = builder.AddFolder(tree, tree.customLibrary());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(given->text, QStringLiteral("Given"));
    EXPECT_EQ(typed->text, QStringLiteral("Typed"));
    EXPECT_EQ(typed->data->isRoot, 0);
    EXPECT_EQ(typed->image, ImageFolderClosed);
    EXPECT_TRUE(tree.customLibrary()->expanded);

    builder.setFolderNamePrompt([](QString* name) {
        name->clear();
        return true;
    });
    EXPECT_EQ(builder.AddFolder(tree, tree.customLibrary()), nullptr);
    builder.setFolderNamePrompt([](QString* name) {
        *name = QStringLiteral("x");
        return false;
    });
    EXPECT_EQ(builder.AddFolder(tree, tree.customLibrary()), nullptr);
    EXPECT_EQ(tree.customLibrary()->childCount(), 2);
}

// For a user folder the image is open exactly when the expanded flag differs from the anticipate
// flag, e.g. expanded true with anticipate true gives the closed image; the custom library root
// keeps its own image in every case.
TEST_F(ItemBuilderTest, FolderImageFollowsStateOnlyForUserFolders)
{
    LibraryItem* folder = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("F"));
    struct Case {
        bool expanded;
        bool anticipate;
        int image;
    };
    for (const Case& c : std::vector<Case> { {true, false, ImageFolderOpen}, {false, false, ImageFolderClosed},
                                             {true, true, ImageFolderClosed}, {false, true, ImageFolderOpen} }) {
        folder->expanded = c.expanded;
        CStationItemBuilder::UpdateFolderImage(folder, c.anticipate);
        EXPECT_EQ(folder->image, c.image);
        tree.customLibrary()->expanded = c.expanded;
        CStationItemBuilder::UpdateFolderImage(tree.customLibrary(), c.anticipate);
        EXPECT_EQ(tree.customLibrary()->image, ImageCustomLibrary);
    }
}

// The line is four levels below A (folder B, station, channel 1, first coefficient line), and
// IsAncestor still finds it, while an item is never its own ancestor.
TEST_F(ItemBuilderTest, IsAncestorCoversTheSubtreeButNotTheItemItself)
{
    LibraryItem* a = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("A"));
    LibraryItem* b = builder.AddFolder(tree, a, QStringLiteral("B"));
    builder.AddStation(tree, b, StationWithChannels(1));
    // Child 0 of B is the station, its child 2 is channel 1, and child 0 of that channel is its
    // first coefficient line.
    LibraryItem* line = b->child(0)->child(2)->child(0);
    EXPECT_TRUE(IsAncestor(a, b));
    EXPECT_TRUE(IsAncestor(a, line));
    EXPECT_FALSE(IsAncestor(a, a));
    EXPECT_FALSE(IsAncestor(b, a));
}

// After the move the custom library holds only T, and A sits inside it with its subfolder and both
// stations in their old order.
TEST_F(ItemBuilderTest, MoveFolderCarriesStationsAndSubfolders)
{
    LibraryItem* a = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("A"));
    LibraryItem* inner = builder.AddFolder(tree, a, QStringLiteral("Inner"));
    builder.AddStation(tree, inner, StationWithChannels(2, QStringLiteral("5")));
    builder.AddStation(tree, a, StationWithChannels(1, QStringLiteral("6")));
    ISiteModel* moved = a->child(1)->data->station.get();
    LibraryItem* target = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("T"));
    builder.MoveFolder(tree, a, target, true);
    ASSERT_EQ(tree.customLibrary()->childCount(), 1);
    LibraryItem* copy = tree.customLibrary()->child(0)->child(0);
    EXPECT_EQ(Shape(copy).count(QStringLiteral("RCM9-")), 2);
    EXPECT_EQ(copy->text, QStringLiteral("A"));
    EXPECT_EQ(Captions(copy), (QStringList { QStringLiteral("Inner"), QStringLiteral("RCM9-6") }));
    // The station right under A is the same object after the move, so the station is carried over
    // rather than rebuilt from a copy.
    EXPECT_EQ(copy->child(1)->data->station.get(), moved);
    // Four children are the two detail lines plus the two channels of the station inside Inner.
    EXPECT_EQ(copy->child(0)->child(0)->childCount(), 4);
}

// Deleting A's contents also removes A itself, with its nested folder, its empty folder and both
// stations, and leaves the sibling folder alone.
TEST_F(ItemBuilderTest, DeleteFolderContentsRemovesTheWholeSubtree)
{
    LibraryItem* a = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("A"));
    LibraryItem* b = builder.AddFolder(tree, a, QStringLiteral("B"));
    builder.AddFolder(tree, a, QStringLiteral("C"));
    builder.AddStation(tree, b, StationWithChannels(1));
    builder.AddStation(tree, a, StationWithChannels(1));
    builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("Keep"));
    builder.DeleteFolderContents(tree, a);
    EXPECT_EQ(Captions(tree.customLibrary()), QStringList { QStringLiteral("Keep") });
}

} // namespace
