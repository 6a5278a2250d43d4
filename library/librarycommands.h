#pragma once
// The commands of the library tree's context menus, the choice of menu
// and double-click action by item kind, and the station hand-over text.
// Dialogs are reached through LibraryDialogs so that the commands run
// without widgets.
#include "library/libraryfiles.h"
#include "library/librarytree.h"
#include "library/stationitembuilder.h"

#include <QString>

#include <cstdint>

namespace marlog::library {

// Command ids of the context menus.
enum LibraryCommand : int {
    CmdAddRealSensor = 32769,
    CmdAddRealStation = 32770,
    CmdRemoveSelected = 32771,
    CmdAddVirtualSensor = 32772,
    CmdEditStation = 32773,
    CmdMakeEmpty = 32774,
    CmdOpenTemplate = 32775,
    CmdRemoveStation = 32779,
    CmdRemoveLastSensor = 32780,
    CmdAddEmptyStation = 32781,
    CmdAddFolder = 32782,
    CmdRenameFolder = 32783,
    CmdEditSensor = 32784,
    CmdImportDatabase = 32785,
    CmdDeleteFolder = 32786,
    CmdImportSti = 32787,
    CmdExportDatabase = 32788,
    CmdWriteSti = 32789,
    CmdTransferStation = 32794,
    CmdEditSelected = 32795,
    CmdExportVirtualTemplates = 32796,
    CmdImportVirtualTemplates = 32797,
};

// How the Define Sensor dialog is set up.
enum class DefineSensorSetup {
    Template,        // serial number and date disabled, "Standard Coefficients" shown
    Channel,         // "Standard Coefficients" hidden
    Dropped,         // description fields disabled, "Standard Coefficients" hidden
    DroppedStandard, // as Dropped, coefficients disabled and ranges fixed too
};

struct VirtualSetupFields {
    QString sensorType;
    QString parameter;
    QString unitShort;
    QString unitLong;
};

class LibraryDialogs {
public:
    virtual ~LibraryDialogs() = default;
    // "Folder Name": false for Cancel.
    virtual bool FolderName(QString* name) = 0;
    // The Define Sensor dialog edits the sensor in place and always ends
    // with OK; *standard carries the "Standard Coefficients" box in and out.
    virtual void DefineSensor(ITLVSensor* sensor, DefineSensorSetup setup, bool* standard) = 0;
    // "Virtual Setup": false for Cancel. editMode disables the parameter.
    virtual bool VirtualSetup(VirtualSetupFields* fields, bool editMode) = 0;
    // "Quick View" with a heading and a body.
    virtual void QuickView(const QString& heading, const QString& body) = 0;
    // File dialogs: an empty result is Cancel.
    virtual QString SaveFileName(const QString& defaultExtension, const QString& proposedName,
                                 const QString& filter) = 0;
    virtual QString OpenFileName(const QString& filter) = 0;
    // "Enter Password": false for Cancel.
    virtual bool Password(QString* typed) { return false; }
    // "Sampling Interval" in minutes: false for Cancel.
    virtual bool SamplingInterval(int* minutes) { return false; }
    // "Channel Assignment" for a virtual template put onto a station: the
    // formula with its channels assigned; false for Cancel.
    virtual bool ChannelAssignment(const QString& name, ISiteModel* station, QString* formula) { return false; }
};

// What a double-click on an item does.
enum class DoubleClickAction { Default, OpenTemplate, QuickViewTemplate, EditStation, EditSensor, QuickViewChannel };

class LibraryCommands {
public:
    LibraryCommands(LibraryTree& tree, CStationItemBuilder& builder, LibraryDialogs& dialogs);

    // The popup of the context menu for an item, or -1 for none (after the
    // box the item's kind asks for).
    int ContextPopup(LibraryItem* item) const;
    DoubleClickAction DoubleClick(LibraryItem* item) const;
    // Runs the double-click action; false when the default handling
    // (expand or collapse) applies.
    bool RunDoubleClick(LibraryItem* item);
    // True when a drag of the item may start (onItem: the point lies on
    // the item's icon or label).
    static bool CanDrag(const LibraryItem* item, bool onItem);

    // Runs a menu command on the selected item.
    void Run(int command, LibraryItem* selected);
    // The dispatch method: copies the station into a new station under
    // "Custom Library" and saves the custom library.
    bool AddStationToLibrary(IUnknown* station);
    // "Transfer Station to Document": the hand-over token of the item's
    // station, 0 (after a message) without one.
    std::int32_t TransferToken(LibraryItem* item) const;
    // F9: checks the typed password; a wrong one shows "Invalid Password !".
    void EnterPassword(const QString& typed);
    // Delete key on the selected item.
    void DeleteKey(LibraryItem* selected);

    void AddRealSensor(LibraryItem* selected);
    void AddVirtualSensor(LibraryItem* selected);
    void AddRealStation(LibraryItem* selected);
    void OpenTemplate(LibraryItem* selected);
    void RemoveSelected(LibraryItem* selected);
    void EditSelected(LibraryItem* selected);
    void AddEmptyStation(LibraryItem* selected);
    void EditStation(LibraryItem* selected);
    void RemoveStation(LibraryItem* selected);
    void RemoveLastSensor(LibraryItem* selected);
    void MakeEmpty(LibraryItem* selected);
    void EditSensor(LibraryItem* selected);
    void AddFolder(LibraryItem* selected);
    void RenameFolder(LibraryItem* selected);
    void DeleteFolder(LibraryItem* selected);
    void ExportDatabase();
    void ImportDatabase();
    void ExportVirtualTemplates();
    void ImportVirtualTemplates();
    // Station information files.
    void WriteStiFile(LibraryItem* selected);
    void ImportStiFile();

private:
    void saveTemplates();
    void saveCustom();
    // Runs the sensor's formula editor until the function is valid; after
    // each invalid result (saved or not), asks whether to correct it.
    // False when the user gives up.
    bool editFunctionLoop(ITLVSensor* sensor);

    LibraryTree& m_tree;
    CStationItemBuilder& m_builder;
    LibraryDialogs& m_dialogs;
};

// "Dump ISiteModel\n<token>" for a station of the library.
QString MakeStationText(ISiteModel* station);
// The message for a station information file that cannot be handled:
// doing is "read" or "write".
QString StationInfoFileErrorText(const char* doing, const QString& path, const QString& why);

} // namespace marlog::library
