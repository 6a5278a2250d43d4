// Drops inside the library tree: what each position offers and what each
// drop does to the tree, the stations and "TreeCtrl.cdb".
#include "librarytestsupport.h"

#include "library/librarydrop.h"

using namespace librarytest;

namespace {

// Builds a custom library where folder A holds folder B and station "1", and folder B holds
// station "2"; both stations have two channels. It also adds one station template, one real sensor
// template and one custom virtual template, so each test can pick its source and target from a
// fixed layout.
class LibraryDropTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        folderA = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("A"));
        folderB = builder.AddFolder(tree, folderA, QStringLiteral("B"));
        builder.AddStation(tree, folderA, StationWithChannels(2, QStringLiteral("1")));
        builder.AddStation(tree, folderB, StationWithChannels(2, QStringLiteral("2")));
        // Folder A's first child is folder B, which was added before the station, so station "1"
        // sits at index 1.
        station1 = folderA->child(1);
        station2 = folderB->child(0);
        stationTemplate = addTemplate(tree.stationTemplates(), KindStationTemplate);
        realTemplate = addTemplate(tree.sensorTemplates(), KindSensorTemplate);
        virtualTemplate = addTemplate(tree.sensorTemplates(), KindCustomVirtualTemplate);
        // Gives the virtual template a formula for the channel assignment dialog to receive;
        // VirtualTemplateNeedsTheChannelAssignment expects it as "Tpl|y = 1;".
        virtualTemplate->data->sensor->SetFunction(nullptr, QStringLiteral("y = 1;"));
    }

    // Inserts an item captioned "T" under the given parent and attaches a record of the given
    // kind. A station template gets a one-channel station with serial "tpl". Every other kind gets
    // a sensor with parameter "Tpl", and the flag passed to NewSensor is set for every kind but
    // KindSensorTemplate.
    LibraryItem* addTemplate(LibraryItem* parent, std::uint32_t kind)
    {
        LibraryItem* item = tree.insertItem(parent, QStringLiteral("T"), ImageSensorTemplate);
        item->data = std::make_unique<LibraryItemData>();
        item->data->kind = kind;
        if (kind == KindStationTemplate)
            item->data->station = StationWithChannels(1, QStringLiteral("tpl"));
        else
            item->data->sensor = NewSensor(QStringLiteral("Tpl"), kind != KindSensorTemplate);
        return item;
    }
    // Returns the parameter of the sensor on a channel number, or an empty string when the station
    // has no sensor there. Channel n appears as child n + 1 of the station item, after its two
    // detail lines, so channel 2 is child(3).
    QString parameterOf(LibraryItem* stationItem, int channel)
    {
        ITLVSensor* sensor = nullptr;
        stationItem->data->station->GetSensor(channel, &sensor);
        QString parameter;
        if (sensor)
            sensor->GetParameter(&parameter);
        return parameter;
    }

    FakeDialogs dialogs;
    // The drop target holds the tree, builder and dialogs. Declaring it after dialogs makes sure
    // dialogs is constructed first.
    CLibraryDropTarget drop { tree, builder, dialogs };
    LibraryItem* folderA = nullptr;
    LibraryItem* folderB = nullptr;
    LibraryItem* station1 = nullptr;
    LibraryItem* station2 = nullptr;
    LibraryItem* stationTemplate = nullptr;
    LibraryItem* realTemplate = nullptr;
    LibraryItem* virtualTemplate = nullptr;
};

TEST_F(LibraryDropTest, EffectsOfferedWhileDragging)
{
    ComPtr<ITLVSensor> bare = NewSensor(QStringLiteral("V"), true);
    bare->SetCalibration(0, 0, 0, 0, QString(), QString(), TimeTag::fromDate(0));
    // Appends a fifth child, a third channel whose calibration is all zeros. The table below uses
    // it as the bare channel.
    builder.AddChannel(tree, station1, bare.get(), AppendChannelNumber);
    LibraryItem* channel = station1->child(2);
    LibraryItem* bareChannel = station1->child(4);
    struct Case {
        const char* what;
        LibraryItem* source;
        LibraryItem* target;
        bool onItem;
        DropEffect effect;
    };
    // The table shows these rules. A drop beside an item offers nothing. Templates copy, while
    // stations, folders and channels move. A station template is offered on folders, channels and
    // itself, but not on the template library. A real template needs a channel that has lines. A
    // virtual template is offered on a station only. Detail lines are never sources.
    const std::vector<Case> cases = {
        {"station template on folder", stationTemplate, folderA, true, DropCopy},
        {"station template beside folder", stationTemplate, folderA, false, DropNone},
        {"station template on channel", stationTemplate, channel, true, DropCopy},
        {"station template on template library", stationTemplate, tree.templateLibrary(), true, DropNone},
        {"station template on itself", stationTemplate, stationTemplate, true, DropCopy},
        {"real template on channel with lines", realTemplate, channel, true, DropCopy},
        {"real template on bare channel", realTemplate, bareChannel, true, DropNone},
        {"virtual template on channel", virtualTemplate, channel, true, DropNone},
        {"virtual template on station", virtualTemplate, station1, true, DropCopy},
        {"channel on channel", channel, station2->child(2), true, DropMove},
        {"bare channel on channel", bareChannel, channel, true, DropNone},
        {"station on folder", station1, folderB, true, DropMove},
        {"station on station", station1, station2, true, DropNone},
        {"folder on its own subfolder", folderA, folderB, true, DropMove},
        {"folder on station", folderA, station1, true, DropNone},
        {"detail line on folder", station1->child(0), folderA, true, DropNone},
    };
    // Effect is static, so the offer depends only on source, target and the on-item flag, not on
    // any drop target's state.
    for (const Case& c : cases)
        EXPECT_EQ(CLibraryDropTarget::Effect(c.source, c.target, c.onItem), c.effect) << c.what;
}

TEST_F(LibraryDropTest, StationTemplateOnAChannelLandsInThatStationsFolder)
{
    // Setting the library folder lets the store that follows the drop land in a file the test can
    // inspect.
    SetLibraryFolder(folder);
    drop.Drop(stationTemplate, station2->child(3), true);
    ASSERT_EQ(folderB->childCount(), 2);
    EXPECT_EQ(folderB->child(1)->text, QStringLiteral("RCM9-tpl"));
    // A different station pointer shows the drop made its own copy rather than sharing the
    // template's station.
    EXPECT_NE(folderB->child(1)->data->station.get(), stationTemplate->data->station.get());
    EXPECT_TRUE(folderB->expanded);
    EXPECT_GT(QFileInfo(folder + QLatin1String(kCustomFileName)).size(), 0);
}

TEST_F(LibraryDropTest, RealTemplateReplacesAChannelAndOpensDefineSensor)
{
    // A template with standard coefficients makes the drop open Define Sensor with the
    // DroppedStandard setup.
    realTemplate->data->standardCoefficients = 1;
    // Dropping on child(3), which is channel 2, replaces that channel only; channel 1 keeps "P1".
    drop.Drop(realTemplate, station1->child(3), true);
    EXPECT_EQ(parameterOf(station1, 2), QStringLiteral("Tpl"));
    EXPECT_EQ(parameterOf(station1, 1), QStringLiteral("P1"));
    EXPECT_EQ(dialogs.defineSetups, std::vector<DefineSensorSetup> { DefineSensorSetup::DroppedStandard });
    EXPECT_EQ(station1->child(3)->text, QStringLiteral("2: Tpl"));

    // Dropping on the station itself appends a channel. With channel 3 added, the station shows
    // two detail lines plus three channels, five in all.
    drop.Drop(realTemplate, station1, true);
    EXPECT_EQ(parameterOf(station1, 3), QStringLiteral("Tpl"));
    EXPECT_EQ(Captions(station1).size(), 5);
}

TEST_F(LibraryDropTest, VirtualTemplateNeedsTheChannelAssignment)
{
    SetLibraryFolder(folder);
    // A declined assignment adds no channel. The dialog was still asked once, and the library file
    // is still written.
    dialogs.assignOk = false;
    drop.Drop(virtualTemplate, station1, true);
    EXPECT_EQ(station1->childCount(), 4);
    EXPECT_EQ(dialogs.assignments, QStringList { QStringLiteral("Tpl|y = 1;") });
    EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));

    dialogs.assignOk = true;
    dialogs.assignedFormula = QStringLiteral(":a = CHANNEL(1,0); y = a;");
    // With the assignment accepted, the new channel 3 carries the formula the dialog returned, not
    // the template's own formula.
    drop.Drop(virtualTemplate, station1, true);
    ASSERT_EQ(station1->childCount(), 5);
    ITLVSensor* sensor = nullptr;
    station1->data->station->GetSensor(3, &sensor);
    ASSERT_NE(sensor, nullptr);
    QString formula;
    sensor->GetFunction(&formula);
    EXPECT_EQ(formula, dialogs.assignedFormula);

    // A station item whose record lost its station: nothing but the save,
    // which refuses to write a file it could not read back.
    station1->data->station.reset();
    // The file bytes are taken before the drop so the refused save can be shown to leave them
    // untouched. The dialog count staying at 2 shows the assignment is not asked again.
    const QByteArray before = fileBytes(kCustomFileName);
    EXPECT_TRUE(drop.Drop(virtualTemplate, station1, true));
    EXPECT_EQ(station1->childCount(), 5);
    EXPECT_EQ(dialogs.assignments.size(), 2);
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Could not complete storage\nmissing station") });
    EXPECT_EQ(fileBytes(kCustomFileName), before);
}

TEST_F(LibraryDropTest, ChannelsSwapWithinAStationAndCopyAcrossStations)
{
    // Children 2 and 3 are channels 1 and 2 of the same station, so the drop swaps "P1" and "P2".
    drop.Drop(station1->child(2), station1->child(3), true);
    EXPECT_EQ(parameterOf(station1, 1), QStringLiteral("P2"));
    EXPECT_EQ(parameterOf(station1, 2), QStringLiteral("P1"));

    // Child 2 now holds "P2". Dropping it on channel 2 of the other station copies it there and
    // leaves station "1" unchanged.
    drop.Drop(station1->child(2), station2->child(3), true);
    EXPECT_EQ(parameterOf(station2, 2), QStringLiteral("P2"));
    EXPECT_EQ(parameterOf(station1, 1), QStringLiteral("P2"));
    EXPECT_EQ(parameterOf(station2, 1), QStringLiteral("P1"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LibraryDropTest, StationsAndFoldersMoveWithoutWritingTheFile)
{
    // With a library folder set, any write would show up as the file checked at the end.
    SetLibraryFolder(folder);
    // The moved station goes after station "2", which already stood in folder B, so folder A is
    // left with folder B alone.
    drop.Drop(station1, folderB, true);
    EXPECT_EQ(Captions(folderA), QStringList { QStringLiteral("B") });
    EXPECT_EQ(Captions(folderB), (QStringList { QStringLiteral("RCM9-2"), QStringLiteral("RCM9-1") }));

    // Into its own subtree: nothing happens.
    drop.Drop(folderA, folderB, true);
    // Folder A was dropped onto its own subfolder B, so the root still lists A alone.
    EXPECT_EQ(Captions(tree.customLibrary()), QStringList { QStringLiteral("A") });

    // Folder C is added after A. The root's first child after the move is therefore C, and the
    // first child of C is the moved folder A.
    LibraryItem* c = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("C"));
    drop.Drop(folderA, c, true);
    ASSERT_EQ(Captions(tree.customLibrary()), QStringList { QStringLiteral("C") });
    LibraryItem* moved = tree.customLibrary()->child(0)->child(0);
    // Both stations, one in A and one in B, travelled with the folder.
    EXPECT_EQ(Shape(moved).count(QStringLiteral("RCM9-")), 2);
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));
}

} // namespace
