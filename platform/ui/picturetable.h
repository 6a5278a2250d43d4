#pragma once
// The program's pictures by the numeric resource ids the modules name them
// by. Ids repeat between modules (222 is a device picture in the serial
// server and the Exit button's picture in the formula editor), so a picture
// is found by its module's scope and its id.
//
// Every entry is a PNG under platform/ui/pictures/ at its own size
// ("<name>.png") and at twice that size ("<name>@2x.png") for screens
// scaled to 200%; an entry with frames is a strip or an animation,
// "<name>-NN.png" per frame. The files are drawn by scripts/draw-pictures
// from this same table: change a picture there, run it, commit the PNGs.
// An entry that names a file of its own is a picture kept as it is in
// another module's resources; the script leaves it alone.

namespace marlog::ui {

struct PictureEntry {
    const char* scope;
    int id;
    const char* name;
    int width;
    int height;
    int frames; // 0: one picture
    // A kept picture: its resource path, and that of its 200% copy if it
    // has one (without, the picture is shown at its own size).
    const char* file = nullptr;
    const char* file2x = nullptr;
};

// Toolbar buttons, hover buttons and dialog pictures of the tools; the
// statistics graph's own toolbar repeats 38011 for another command.
inline constexpr const char* kToolsScope = "tools";
inline constexpr const char* kSummaryToolScope = "tools/SummaryPlot";
// Device pictures of the port set-up sheet, the pictures of the serial
// server's own windows.
inline constexpr const char* kSerialScope = "serial";
// The formula editor's buttons, help picture, library icons and
// confirmation icon.
inline constexpr const char* kFormulaScope = "formula";
// The station configuration dialog and its pages.
inline constexpr const char* kStationScope = "station";
// The station library tree's item images (strip 210).
inline constexpr const char* kLibraryScope = "library";
// The main program: the start menu and the raw data view's toolbar 104.
inline constexpr const char* kAppScope = "app";
// The wizards' pictures and icon, and the wizard host's own picture.
inline constexpr const char* kWizardsScope = "wizards";
// Each tool library's own icon (its Control Center entry and tab).
inline constexpr const char* kUnitsPlotScope = "tools/UnitsPlot";
inline constexpr const char* kCountsPlotScope = "tools/CountsPlot";
inline constexpr const char* kPairPlotScope = "tools/PairPlot";
inline constexpr const char* kUnitsTableScope = "tools/UnitsTable";
inline constexpr const char* kFeatherPlotScope = "tools/FeatherPlot";
inline constexpr const char* kVelocityCloudScope = "tools/VelocityCloud";
inline constexpr const char* kQuiverChartScope = "tools/QuiverChart";
inline constexpr const char* kSpectrumPlotScope = "tools/SpectrumPlot";

inline constexpr PictureEntry kPictureTable[] = {
    // Tool toolbars.
    {kToolsScope, 53510, "tool-save-jpeg", 16, 16, 0},
    {kToolsScope, 53509, "tool-save-bitmap", 16, 16, 0},
    {kToolsScope, 57634, "tool-copy", 16, 16, 0},
    {kToolsScope, 57606, "tool-page-setup", 16, 16, 0},
    {kToolsScope, 57609, "tool-print-preview", 16, 16, 0},
    {kToolsScope, 57607, "tool-print", 16, 16, 0},
    {kToolsScope, 57608, "tool-print-direct", 16, 16, 0},
    {kToolsScope, 53506, "tool-zoom-out", 16, 16, 0},
    {kToolsScope, 53505, "tool-chart-editor", 16, 16, 0},
    {kToolsScope, 53508, "tool-chart-wizard", 16, 16, 0},
    {kToolsScope, 38007, "tool-setup", 16, 16, 0},
    {kToolsScope, 38008, "tool-refresh", 16, 16, 0},
    {kToolsScope, 38010, "tool-cells-wider", 16, 16, 0},
    {kToolsScope, 38011, "tool-recalculate", 16, 16, 0},
    {kToolsScope, 38012, "tool-date-back", 16, 16, 0},
    {kToolsScope, 38015, "tool-date-forward", 16, 16, 0},
    {kToolsScope, 32770, "tool-copy-values", 16, 16, 0},
    {kToolsScope, 32771, "tool-recalculate-values", 16, 16, 0},
    {kSummaryToolScope, 38011, "tool-cells-narrower", 16, 16, 0},
    // The tools' own icons (16 pixels; the 200% copy serves as the 32-pixel
    // Control Center icon).
    {kUnitsPlotScope, 204, "tool-icon-unitsplot", 16, 16, 0},
    {kCountsPlotScope, 202, "tool-icon-countsplot", 16, 16, 0},
    {kPairPlotScope, 201, "tool-icon-pairplot", 16, 16, 0},
    {kUnitsTableScope, 202, "tool-icon-unitstable", 16, 16, 0},
    {kFeatherPlotScope, 203, "tool-icon-featherplot", 16, 16, 0},
    {kVelocityCloudScope, 203, "tool-icon-velocitycloud", 16, 16, 0},
    {kQuiverChartScope, 203, "tool-icon-quiverchart", 16, 16, 0},
    {kSpectrumPlotScope, 202, "tool-icon-spectrumplot", 16, 16, 0},
    {kSummaryToolScope, 202, "tool-icon-summaryplot", 16, 16, 0},
    // Hover buttons and pages of the tool dialogs.
    {kToolsScope, 200, "tool-clear-list", 16, 16, 0},
    {kToolsScope, 201, "tool-clear-list-hot", 16, 16, 0},
    {kToolsScope, 212, "tool-page", 16, 16, 0},
    // Devices on a port.
    {kSerialScope, 100, "device-logger4479", 96, 120, 0},
    {kSerialScope, 101, "device-logger4471", 96, 120, 0},
    {kSerialScope, 106, "device-kvbreader", 96, 120, 0},
    {kSerialScope, 107, "device-kvbreader-e", 96, 120, 0},
    {kSerialScope, 113, "device-deckunit-cascade", 96, 120, 0},
    {kSerialScope, 114, "device-plugin-board", 96, 120, 0},
    {kSerialScope, 222, "device-not-used", 96, 120, 0},
    {kSerialScope, 226, "device-deckunit", 96, 120, 0},
    {kSerialScope, 228, "device-scanning-unit", 96, 120, 0},
    // The erase-status and self-check windows' icons, the control's icon and
    // the about box's picture, the passed self-check's mark.
    {kSerialScope, 103, "serial-erase", 32, 32, 0},
    {kSerialScope, 104, "serial-selfcheck", 32, 32, 0},
    {kSerialScope, 4, "serial-control", 32, 32, 0},
    {kSerialScope, 109, "serial-about", 48, 48, 0},
    {kSerialScope, 111, "serial-passed", 32, 32, 0},
    // Formula editor buttons, normal and hot.
    {kFormulaScope, 211, "editor-operators", 16, 16, 0},
    {kFormulaScope, 212, "editor-operators-hot", 16, 16, 0},
    {kFormulaScope, 215, "editor-undo", 16, 16, 0},
    {kFormulaScope, 216, "editor-undo-hot", 16, 16, 0},
    {kFormulaScope, 219, "editor-save", 16, 16, 0},
    {kFormulaScope, 220, "editor-save-hot", 16, 16, 0},
    {kFormulaScope, 222, "editor-exit", 16, 16, 0},
    {kFormulaScope, 223, "editor-exit-hot", 16, 16, 0},
    {kFormulaScope, 227, "editor-paste", 16, 16, 0},
    {kFormulaScope, 228, "editor-paste-hot", 16, 16, 0},
    {kFormulaScope, 229, "editor-cut", 16, 16, 0},
    {kFormulaScope, 230, "editor-cut-hot", 16, 16, 0},
    {kFormulaScope, 231, "editor-copy", 16, 16, 0},
    {kFormulaScope, 232, "editor-copy-hot", 16, 16, 0},
    {kFormulaScope, 239, "editor-help", 105, 16, 0},
    // Function library categories.
    {kFormulaScope, 203, "library-channels", 16, 16, 0},
    {kFormulaScope, 204, "library-functions", 16, 16, 0},
    {kFormulaScope, 205, "library-logarithms", 16, 16, 0},
    {kFormulaScope, 206, "library-trigonometry", 16, 16, 0},
    {kFormulaScope, 207, "library-hyperbolic", 16, 16, 0},
    {kFormulaScope, 225, "editor-question", 32, 32, 0},
    // Station library tree items, by image index.
    {kLibraryScope, 210, "library-items", 16, 16, 15},
    // Define Sensor's range button (the station pages' range pictures) and
    // the Channel Assignment dialog's icon (a channel's plug).
    {kLibraryScope, 220, "station-range", 16, 16, 0},
    {kLibraryScope, 222, "station-range-hot", 16, 16, 0},
    {kLibraryScope, 230, "library-channels", 16, 16, 0},
    // Start menu: picture 148, the entries' images of strip 153.
    {kAppScope, 148, "start-picture", 250, 200, 0},
    {kAppScope, 153, "start-entries", 16, 16, 3},
    // Raw data view toolbar.
    {kAppScope, 57643, "view-undo", 16, 16, 0},
    {kAppScope, 32794, "view-copy", 16, 16, 0},
    {kAppScope, 32809, "view-rebuild", 16, 16, 0},
    {kAppScope, 32818, "view-appearance", 16, 16, 0},
    {kAppScope, 57606, "tool-page-setup", 16, 16, 0},
    {kAppScope, 57609, "tool-print-preview", 16, 16, 0},
    {kAppScope, 57607, "tool-print", 16, 16, 0},
    {kAppScope, 32774, "view-incoming", 16, 16, 0},
    {kAppScope, 32773, "view-download-start", 16, 16, 0},
    {kAppScope, 32785, "view-resume", 16, 16, 0},
    {kAppScope, 32786, "view-pause", 16, 16, 0},
    {kAppScope, 32787, "view-reset", 16, 16, 0},
    {kAppScope, 32789, "view-deployment", 16, 16, 0},
    // Main toolbar 103, by command, and the main program's icons (the frame,
    // the Control Center's tabs and groups, the document's tab): kept files
    // of the main program's resources.
    {kAppScope, 57600, "main-new", 16, 15, 0, ":/marlog/toolbar/new.png"},
    {kAppScope, 57601, "main-open", 16, 15, 0, ":/marlog/toolbar/open.png"},
    {kAppScope, 57603, "main-save", 16, 15, 0, ":/marlog/toolbar/save.png"},
    {kAppScope, 32778, "main-toggle", 16, 15, 0, ":/marlog/toolbar/toggle.png"},
    {kAppScope, 32772, "main-connect", 16, 15, 0, ":/marlog/toolbar/connect.png"},
    {kAppScope, 32815, "main-logger", 16, 15, 0, ":/marlog/toolbar/logger.png"},
    {kAppScope, 32816, "main-enable", 16, 15, 0, ":/marlog/toolbar/enable.png"},
    {kAppScope, 32791, "main-speed", 16, 15, 0, ":/marlog/toolbar/speed.png"},
    {kAppScope, 32784, "main-clock", 16, 15, 0, ":/marlog/toolbar/clock.png"},
    {kAppScope, 32777, "main-erase", 16, 15, 0, ":/marlog/toolbar/erase.png"},
    {kAppScope, 32776, "main-check", 16, 15, 0, ":/marlog/toolbar/check.png"},
    {kAppScope, 32790, "main-station", 16, 15, 0, ":/marlog/toolbar/station.png"},
    {kAppScope, 57667, "main-help", 16, 15, 0, ":/marlog/toolbar/help.png"},
    {kAppScope, 57664, "main-about", 16, 15, 0, ":/marlog/toolbar/about.png"},
    {kAppScope, 105, "icon-stations", 16, 16, 0, ":/marlog/icons/105_16.png", ":/marlog/icons/105_32.png"},
    {kAppScope, 112, "icon-tooling", 16, 16, 0, ":/marlog/icons/112_16.png", ":/marlog/icons/112_32.png"},
    {kAppScope, 113, "icon-raw-data", 16, 16, 0, ":/marlog/icons/113_16.png", ":/marlog/icons/113_32.png"},
    {kAppScope, 124, "icon-download-kvb", 16, 16, 0, ":/marlog/icons/124_16.png", ":/marlog/icons/124_32.png"},
    {kAppScope, 125, "icon-wizards", 16, 16, 0, ":/marlog/icons/125_16.png", ":/marlog/icons/125_32.png"},
    {kAppScope, 126, "icon-tools", 16, 16, 0, ":/marlog/icons/126_16.png", ":/marlog/icons/126_32.png"},
    {kAppScope, 128, "icon-mainframe", 16, 16, 0, ":/marlog/icons/128_16.png", ":/marlog/icons/128_32.png"},
    // Wizards: the export's and the import's pictures (the import's also
    // stands in the wizard host when its owner gives none), the icon.
    {kWizardsScope, 206, "wizard-export", 110, 250, 0},
    {kWizardsScope, 205, "wizard-import", 124, 255, 0},
    {kWizardsScope, 203, "wizard-icon", 16, 16, 0},
    // Station configuration.
    {kStationScope, 127, "station-group", 32, 32, 0},
    {kStationScope, 217, "station-animation", 32, 32, 12},
    {kStationScope, 208, "station-tabs", 13, 13, 5},
    {kStationScope, 218, "station-range", 16, 16, 0},
    {kStationScope, 219, "station-range-hot", 16, 16, 0},
    {kStationScope, 220, "station-sensor", 16, 16, 0},
    {kStationScope, 221, "station-sensor-hot", 16, 16, 0},
};

} // namespace marlog::ui
