#pragma once
// Command ids of the main window's menus and toolbar.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_SEND_MAIL = 57612;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_INDEX = 57667;
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
// The Window menu's list of open document windows: first..first+8.
inline constexpr int AFX_IDM_FIRST_MDICHILD = 0xFF00;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_WORKBOOK = 32771;
inline constexpr int ID_PORT_SETUP = 32772;
inline constexpr int ID_DEVICE_SELFCHECK = 32776;
inline constexpr int ID_DEVICE_ERASE = 32777;
inline constexpr int ID_VIEW_CONTROL_CENTER = 32778;
inline constexpr int ID_DEVICE_CLOCK = 32784;
inline constexpr int ID_STATION_INFO = 32790;
inline constexpr int ID_DEVICE_SPEED = 32791;
inline constexpr int ID_STARTUP_SETTINGS = 32795;
inline constexpr int ID_SEND_BUG_REPORT = 32800;
inline constexpr int ID_MAKER_HOME_PAGE = 32802;
inline constexpr int ID_PAGE_7413_HOME = 32803;
inline constexpr int ID_SOFTWARE_UPGRADES = 32804;
inline constexpr int ID_PAGE_7413_FAQ = 32805;
inline constexpr int ID_SHOW_TIP_OF_DAY = 32806;
inline constexpr int ID_ADD_STATION_TO_LIBRARY = 32808;
inline constexpr int ID_HOW_TO_START = 32811;
inline constexpr int ID_US_DATE_FORMAT = 32813;
inline constexpr int ID_DATALOGGER_MODE = 32815;
inline constexpr int ID_DATA_LOGGING = 32816;

// Commands of the main toolbar and menus that the active raw data view
// carries out.
inline constexpr int ViewCommands[] = { ID_PORT_SETUP, ID_DATALOGGER_MODE, ID_DATA_LOGGING, ID_DEVICE_SPEED,
    ID_DEVICE_CLOCK, ID_DEVICE_ERASE, ID_DEVICE_SELFCHECK, ID_STATION_INFO, ID_ADD_STATION_TO_LIBRARY,
    ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE };

// Of those, the commands the active tab of a document window carries out:
// the raw data view on its tab, a tool on its own.
inline constexpr int ActiveTabCommands[] = { ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW };

// Status-bar panes and their indicator ids.
inline constexpr int PaneMessage = 0;
inline constexpr int PanePort = 1;
// The port pane while no document is open.
inline constexpr const char* NoDocumentPortText = "No KVB connected";
inline constexpr int PaneBusy = 5;
inline constexpr int IndicatorPort = 61448;
inline constexpr int IndicatorCaps = 59137;
inline constexpr int IndicatorNum = 59138;
inline constexpr int IndicatorScroll = 59139;
inline constexpr int IndicatorBusy = 59142;
