// Menu choice, double-click, drag rules, the edit lock, the hand-over
// token and the commands that save at once.
#include "librarytestsupport.h"

#include "platform/stationtokens.h"
#include "station/sitemodel.h"

using namespace librarytest;

namespace {

// The fixture wires one LibraryCommands to the shared tree and builder and to scripted dialogs;
// dialogs is declared before commands so that it is constructed first.
class LibraryCommandsTest : public LibraryTest {
protected:
    FakeDialogs dialogs;
    LibraryCommands commands { tree, builder, dialogs };

    // Station templates go under the station templates root with a fresh station, and every other
    // kind goes under the sensor templates root with a sensor whose second argument is true for
    // each kind except KindSensorTemplate.
    LibraryItem* addTemplate(std::uint32_t kind)
    {
        LibraryItem* parent = kind == KindStationTemplate ? tree.stationTemplates() : tree.sensorTemplates();
        LibraryItem* item = tree.insertItem(parent, QStringLiteral("T"), ImageSensorTemplate);
        item->data = std::make_unique<LibraryItemData>();
        item->data->kind = kind;
        if (kind == KindStationTemplate)
            item->data->station = NewStation();
        else
            item->data->sensor = NewSensor(QStringLiteral("T"), kind != KindSensorTemplate);
        return item;
    }
};

// ContextPopup returns the menu number for an item, or -1 for none; the first column applies while
// the edit lock is closed, the second after a correct password.
TEST_F(LibraryCommandsTest, ContextMenuDependsOnKindAndLock)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1));
    LibraryItem* station = tree.customLibrary()->child(0);
    LibraryItem* channel = station->child(2);
    LibraryItem* folder = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("F"));
    LibraryItem* real = addTemplate(KindSensorTemplate);
    LibraryItem* maker = addTemplate(KindVirtualTemplate);
    LibraryItem* custom = addTemplate(KindCustomVirtualTemplate);
    LibraryItem* stationTemplate = addTemplate(KindStationTemplate);
    struct Case {
        const char* what;
        LibraryItem* item;
        int closed;
        int open;
    };
    const std::vector<Case> cases = {
        {"custom station", station, 0, 0},
        {"real channel", channel, 4, 4},
        {"custom library", tree.customLibrary(), 5, 5},
        {"user folder", folder, 6, 6},
        {"sensor templates", tree.sensorTemplates(), 9, 1},
        {"station templates", tree.stationTemplates(), -1, 2},
        {"real template", real, -1, 3},
        {"station template", stationTemplate, -1, 3},
        {"maker virtual", maker, -1, 7},
        {"custom virtual", custom, 7, 7},
        {"template library", tree.templateLibrary(), -1, -1},
        {"systems database", tree.systemsDatabase(), -1, -1},
        {"detail line", station->child(0), -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commands.ContextPopup(c.item), c.closed) << c.what;
    // Over all the locked cases only one box appears, an information box.
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("This is a RDT7413 library\r\nfunction and it can not be edited !") });
    EXPECT_EQ(boxes[0].type, kBoxIconInformation);
    boxes.clear();
    // The password is matched without regard to case, since both spellings used in these tests
    // open the lock.
    commands.EnterPassword(QStringLiteral("QV47tm93"));
    ASSERT_TRUE(tree.editLockOpen());
    for (const Case& c : cases)
        EXPECT_EQ(commands.ContextPopup(c.item), c.open) << c.what;
    // The channel's image alone switches it to another menu, so ContextPopup uses the image to
    // tell a custom virtual channel from a real one.
    channel->image = ImageCustomVirtual;
    EXPECT_EQ(commands.ContextPopup(channel), 8);
    // A channel item without data gets no menu and raises an error box instead.
    channel->data.reset();
    EXPECT_EQ(commands.ContextPopup(channel), -1);
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Could not retrieve station object !") });
}

// A password with a character missing leaves the lock closed and tells the user; once open, a
// wrong password leaves the lock open.
TEST_F(LibraryCommandsTest, WrongPasswordKeepsTheLockAsItIs)
{
    commands.EnterPassword(QStringLiteral("qv47tm9"));
    EXPECT_FALSE(tree.editLockOpen());
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Invalid Password !") });
    commands.EnterPassword(QStringLiteral("qv47tm93"));
    commands.EnterPassword(QStringLiteral("wrong"));
    EXPECT_TRUE(tree.editLockOpen());
    // A wrong password is told while the lock is open too.
    EXPECT_EQ(boxTexts(), (QStringList { QStringLiteral("Invalid Password !"), QStringLiteral("Invalid Password !") }));
}

// CanDrag needs the press to be on the item itself; stations, channels with lines and the custom
// library may move, while template roots, detail lines, line-less channels and nullptr may not.
TEST_F(LibraryCommandsTest, DragStartsOnlyForMovableItems)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1));
    LibraryItem* station = tree.customLibrary()->child(0);
    // Zero coefficients and no units give channel 2 (child 3) no lines, which makes it the
    // "channel without lines" case.
    ComPtr<ITLVSensor> bare = NewSensor(QStringLiteral("V"), true);
    bare->SetCalibration(0, 0, 0, 0, QString(), QString(), TimeTag::fromDate(0));
    builder.AddChannel(tree, station, bare.get(), AppendChannelNumber);
    struct Case {
        const char* what;
        const LibraryItem* item;
        bool onItem;
        bool drag;
    };
    const std::vector<Case> cases = {
        {"station", station, true, true},
        {"station beside its label", station, false, false},
        {"channel with lines", station->child(2), true, true},
        {"channel without lines", station->child(3), true, false},
        {"custom library", tree.customLibrary(), true, true},
        {"sensor templates", tree.sensorTemplates(), true, false},
        {"station templates", tree.stationTemplates(), true, false},
        {"template library", tree.templateLibrary(), true, false},
        {"systems database", tree.systemsDatabase(), true, false},
        {"detail line", station->child(0), true, false},
        {"nothing", nullptr, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryCommands::CanDrag(c.item, c.onItem), c.drag) << c.what;
}

// A null pointer is refused before any library folder is set.
TEST_F(LibraryCommandsTest, AddStationToLibraryKeepsACopyAndSavesTheCustomLibrary)
{
    EXPECT_FALSE(commands.AddStationToLibrary(nullptr));
    SetLibraryFolder(folder);
    // Something that is not a station is refused: no empty station appears
    // and nothing is saved.
    ComPtr<ITLVSensor> notAStation = NewSensor(QStringLiteral("Temp"));
    EXPECT_FALSE(commands.AddStationToLibrary(notAStation.get()));
    EXPECT_EQ(tree.customLibrary()->childCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));
    EXPECT_TRUE(boxTexts().isEmpty());
    ComPtr<ISiteModel> given = StationWithChannels(3, QStringLiteral("42"));
    // On success the item holds another station object than the one given, five children (two
    // detail lines and three channels), and the custom library file is saved at once, as reading
    // it back shows.
    EXPECT_TRUE(commands.AddStationToLibrary(given.get()));
    ASSERT_EQ(tree.customLibrary()->childCount(), 1);
    LibraryItem* item = tree.customLibrary()->child(0);
    EXPECT_NE(item->data->station.get(), given.get());
    EXPECT_EQ(item->childCount(), 5);
    EXPECT_TRUE(tree.customLibrary()->expanded);
    LibraryTree reread;
    LoadCustomLibrary(reread, builder, folder);
    EXPECT_EQ(Captions(reread.customLibrary()), QStringList { QStringLiteral("RCM9-42") });
}

// TransferToken returns a nonzero token for a station item, and MakeStationText puts that token
// after a fixed header line.
TEST_F(LibraryCommandsTest, TransferTokenNamesTheStationOnlyWhileItsItemLives)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1));
    LibraryItem* item = tree.customLibrary()->child(0);
    const std::int32_t token = commands.TransferToken(item);
    ASSERT_NE(token, 0);
    const QString text = MakeStationText(item->data->station.get());
    EXPECT_EQ(text, QStringLiteral("Dump ISiteModel\n%1").arg(token));
    ComPtr<ISiteModel> found = marlog::StationFromTransferText(text).as<ISiteModel>();
    EXPECT_EQ(found.get(), item->data->station.get());
    // The test's own reference is dropped before the item is deleted.
    found.reset();
    tree.deleteItem(item);
    // Once the item is gone, the same text no longer leads to a station.
    EXPECT_FALSE(marlog::StationFromTransferText(text));

    // An item without a station gets token 0 and an error box.
    EXPECT_EQ(commands.TransferToken(tree.customLibrary()), 0);
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Could not retrieve station from item !") });
}

// A define run that ends with an empty parameter adds no template, yet still rewrites both
// template files with the exact bytes checked here.
TEST_F(LibraryCommandsTest, CancelledRealSensorStillRewritesTheTemplateFiles)
{
    SetLibraryFolder(folder);
    dialogs.defineAnswers = {QString()};
    commands.AddRealSensor(tree.sensorTemplates());
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Sensor was canceled or not complete !") });
    EXPECT_EQ(tree.sensorTemplates()->childCount(), 0);
    EXPECT_EQ(fileBytes(kTemplateFileName), QByteArray::fromHex("010000000000000000000000"));
    EXPECT_EQ(fileBytes(kVirtualFileName), QByteArray::fromHex("0100000000000000"));

    // A completed run with standard coefficients chosen adds the template, sets
    // standardCoefficients to 1 and saves it to the folder.
    dialogs.defineAnswers = {QStringLiteral("Pressure")};
    dialogs.defineStandard = true;
    commands.AddRealSensor(tree.sensorTemplates());
    ASSERT_EQ(tree.sensorTemplates()->childCount(), 1);
    LibraryItem* item = tree.sensorTemplates()->child(0);
    EXPECT_EQ(item->text, QStringLiteral("Pressure"));
    EXPECT_EQ(item->data->standardCoefficients, 1);
    LibraryTree reread;
    LoadTemplateLibrary(reread, folder);
    EXPECT_EQ(Captions(reread.sensorTemplates()), QStringList { QStringLiteral("Pressure") });
}

// Each define run that returns an empty parameter raises a box and runs the dialog again, so two
// runs give the caption "Depth" and one box.
TEST_F(LibraryCommandsTest, OpenSensorTemplateRepeatsUntilTheParameterIsFilled)
{
    commands.EnterPassword(QStringLiteral("qv47tm93"));
    LibraryItem* item = addTemplate(KindSensorTemplate);
    dialogs.defineAnswers = {QString(), QStringLiteral("Depth")};
    commands.OpenTemplate(item);
    EXPECT_EQ(dialogs.defineRuns, 2);
    EXPECT_EQ(item->text, QStringLiteral("Depth"));
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("You have to complete the sensor !") });
    // Only templates are opened.
    commands.OpenTemplate(tree.customLibrary());
    EXPECT_EQ(dialogs.defineRuns, 2);
}

// Answering No to correcting a function that never compiles adds no template, yet the virtual
// template file is still written.
TEST_F(LibraryCommandsTest, VirtualSensorThatIsNeverValidAddsNothing)
{
    SetLibraryFolder(folder);
    dialogs.virtualFields = {QStringLiteral("Calc"), QStringLiteral("Speed"), QStringLiteral("m/s"), QString()};
    answers = {7}; // No
    commands.AddVirtualSensor(tree.sensorTemplates());
    EXPECT_EQ(tree.sensorTemplates()->childCount(), 0);
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Do you want to correct the function ?") });
    EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(kVirtualFileName)));

    boxes.clear();
    // Removing the file first makes the absence check below depend on the second call alone.
    QFile::remove(folder + QLatin1String(kVirtualFileName));
    dialogs.virtualFields.parameter.clear();
    // With the parameter cleared, the check fails at the missing name, before any file is written.
    commands.AddVirtualSensor(tree.sensorTemplates());
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Missing parameter name !") });
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kVirtualFileName)));
}

// Here no editor can make the function compile: giving up on it leaves
// the template as it was, its set-up included.
TEST_F(LibraryCommandsTest, EditSelectedGivenUpKeepsTheTemplateAsItWas)
{
    LibraryItem* item = addTemplate(KindCustomVirtualTemplate);
    ITLVSensor* sensor = item->data->sensor.get();
    ASSERT_EQ(sensor->SetFunction(nullptr, QStringLiteral("y = 2 * 1.5;")), S_OK);
    // The CopyTo call fills the snapshot sensor in place, so the edit can be compared against the
    // state before it.
    ComPtr<ITLVSensor> before = NewSensor(QString());
    ITLVSensor* copy = before.get();
    sensor->CopyTo(&copy);
    dialogs.virtualFields = {QStringLiteral("Other"), QStringLiteral("T"), QStringLiteral("ms"), QStringLiteral("metres a second")};
    answers = {7}; // No
    // The dialog offers other values, but answering No leaves the sensor equal to its snapshot,
    // function and short unit included.
    commands.EditSelected(item);
    EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Do you want to correct the function ?") });
    BOOL same = FALSE;
    sensor->IsEqual(before.get(), &same);
    EXPECT_TRUE(same);
    QString function, unitShort, unitLong;
    sensor->GetFunction(&function);
    sensor->GetUnits(&unitShort, &unitLong);
    EXPECT_EQ(function, QStringLiteral("y = 2 * 1.5;"));
    EXPECT_NE(unitShort, QStringLiteral("ms"));
}

// An empty name from the rename dialog keeps the old caption.
TEST_F(LibraryCommandsTest, FolderCommandsAskBeforeTheyDelete)
{
    LibraryItem* folder = builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("Old"));
    dialogs.folderNames = {QString()};
    commands.RenameFolder(folder);
    EXPECT_EQ(folder->text, QStringLiteral("Old"));
    dialogs.folderNames = {QStringLiteral("New")};
    commands.RenameFolder(folder);
    EXPECT_EQ(folder->text, QStringLiteral("New"));

    // Answer 7 (No) keeps the folder and answer 6 removes it after a Yes/No question box.
    answers = {7};
    commands.DeleteKey(folder);
    EXPECT_EQ(tree.customLibrary()->childCount(), 1);
    answers = {6};
    commands.DeleteKey(folder);
    EXPECT_EQ(tree.customLibrary()->childCount(), 0);
    EXPECT_EQ(boxes.back().text, QStringLiteral("The selected folder and all of\nits contents will be removed\n\nAre you sure ?"));
    EXPECT_EQ(boxes.back().type, kBoxYesNo | kBoxIconQuestion);
}

// RemoveLastSensor asks once for each call from a station or one of its channel items, and each
// Yes removes one channel, so three channels become one.
TEST_F(LibraryCommandsTest, RemoveLastSensorWorksFromTheStationOrAChannel)
{
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(3));
    LibraryItem* station = tree.customLibrary()->child(0);
    answers = {6, 6};
    commands.RemoveLastSensor(station);
    commands.RemoveLastSensor(station->child(2));
    EXPECT_EQ(Captions(station).last(), QStringLiteral("1: P1"));
    // On an item that is neither a station nor a channel nothing is asked, so the box count stays
    // at 2.
    commands.RemoveLastSensor(tree.customLibrary());
    EXPECT_EQ(boxes.size(), 2u);
}

// Each import appends a full copy of the exported tree, a folder and a station, so two imports
// leave three pairs.
TEST_F(LibraryCommandsTest, ExportAndImportOfTheCustomLibrary)
{
    builder.AddFolder(tree, tree.customLibrary(), QStringLiteral("F"));
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1));
    dialogs.savePath = folder + QStringLiteral("export.cdb");
    commands.ExportDatabase();
    dialogs.openPath = dialogs.savePath;
    commands.ImportDatabase();
    commands.ImportDatabase();
    EXPECT_EQ(Captions(tree.customLibrary()),
              (QStringList { QStringLiteral("F"), QStringLiteral("RCM9-101"), QStringLiteral("F"),
                             QStringLiteral("RCM9-101"), QStringLiteral("F"), QStringLiteral("RCM9-101") }));
    // Imports never save at once.
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));
}

// Locked, a real template gets the default action while a custom virtual template gets a quick
// view whose text begins with the template's caption; unlocking turns the real template's action
// into opening it.
TEST_F(LibraryCommandsTest, DoubleClickShowsVirtualFunctionsAndOpensTemplatesOnlyWhenUnlocked)
{
    LibraryItem* real = addTemplate(KindSensorTemplate);
    LibraryItem* virt = addTemplate(KindCustomVirtualTemplate);
    EXPECT_EQ(commands.DoubleClick(real), DoubleClickAction::Default);
    EXPECT_EQ(commands.DoubleClick(virt), DoubleClickAction::QuickViewTemplate);
    EXPECT_TRUE(commands.RunDoubleClick(virt));
    ASSERT_EQ(dialogs.quickViews.size(), 1);
    EXPECT_TRUE(dialogs.quickViews[0].startsWith(QStringLiteral("Function Template for T\n\n")));
    commands.EnterPassword(QStringLiteral("qv47tm93"));
    EXPECT_EQ(commands.DoubleClick(real), DoubleClickAction::OpenTemplate);
    EXPECT_EQ(commands.DoubleClick(tree.customLibrary()), DoubleClickAction::Default);
}

// The station configuration dialog, scripted: each run may set the
// instrument type and gives its answer.
class ConfigurationScript {
public:
    // Each run sets the station's instrument type and returns whether the dialog was accepted.
    struct Run {
        QString type;
        bool ok;
    };
    // The runner is a static hook that captures this, so the script must outlive every dialog run
    // it answers; the destructor installs an empty runner again.
    explicit ConfigurationScript(std::vector<Run> runs) : m_runs(std::move(runs))
    {
        marlog::station::SiteModel::SetConfigurationDialogRunner([this](marlog::station::SiteModel& station) {
            // Runs past the scripted list answer with type "X" and OK.
            const Run run = count < int(m_runs.size()) ? m_runs[std::size_t(count)] : Run {QStringLiteral("X"), true};
            ++count;
            station.info().instrumentType = run.type;
            return run.ok;
        });
    }
    ~ConfigurationScript() { marlog::station::SiteModel::SetConfigurationDialogRunner({}); }
    // Number of dialog runs so far, read by the tests after a command returns.
    int count = 0;

private:
    std::vector<Run> m_runs;
};

// Each script sits in its own block so that its runner is removed before the next one is
// installed.
TEST_F(LibraryCommandsTest, StationTemplatesAreAddedAndOpenedThroughTheConfiguration)
{
    SetLibraryFolder(folder);
    {
        // An accepted run with an empty type adds no template, tells the user, and writes no
        // template file.
        ConfigurationScript script({{QString(), true}});
        commands.AddRealStation(tree.stationTemplates());
        EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("Station is canceled or not complete !") });
        EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kTemplateFileName)));
    }
    {
        ConfigurationScript script({{QStringLiteral("RCM11"), true}});
        commands.AddRealStation(tree.stationTemplates());
        ASSERT_EQ(Captions(tree.stationTemplates()), QStringList { QStringLiteral("RCM11") });
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(kTemplateFileName)));
    }
    LibraryItem* item = tree.stationTemplates()->child(0);
    {
        // Cancel with a type still set ends at once and keeps the caption.
        ConfigurationScript script({{QStringLiteral("Other"), false}});
        commands.OpenTemplate(item);
        EXPECT_EQ(script.count, 1);
        EXPECT_EQ(item->text, QStringLiteral("RCM11"));
    }
    {
        // An empty type asks again until one is given.
        boxes.clear();
        ConfigurationScript script({{QString(), true}, {QStringLiteral("RCM12"), true}});
        commands.OpenTemplate(item);
        EXPECT_EQ(script.count, 2);
        EXPECT_EQ(item->text, QStringLiteral("RCM12"));
        EXPECT_EQ(boxTexts(), QStringList { QStringLiteral("You have to complete the station !") });
    }
}

// A cancelled edit leaves the caption as it was and saves nothing.
TEST_F(LibraryCommandsTest, EditStationRebuildsTheItemAndSavesOnOk)
{
    SetLibraryFolder(folder);
    builder.AddStation(tree, tree.customLibrary(), StationWithChannels(1));
    LibraryItem* item = tree.customLibrary()->child(0);
    {
        ConfigurationScript script({{QStringLiteral("Changed"), false}});
        commands.EditStation(item);
        EXPECT_EQ(item->text, QStringLiteral("RCM9-101"));
        EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));
    }
    ConfigurationScript script({{QStringLiteral("Changed"), true}});
    // An accepted edit rebuilds the item, so the caption now starts with the new type and the
    // children are again two lines plus one channel, and the custom library file is saved.
    commands.EditStation(item);
    EXPECT_EQ(item->text, QStringLiteral("Changed-101"));
    EXPECT_EQ(item->childCount(), 3);
    EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(kCustomFileName)));
}

} // namespace
