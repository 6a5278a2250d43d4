#pragma once
// Command ids shared by the tool controls, their views and toolbars.

inline constexpr int ID_FILE_PAGE_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_EDIT_COPY = 57634;

// The chart view's own commands.
inline constexpr int ID_CHART_EDITOR = 53505;
inline constexpr int ID_CHART_ZOOM_OUT = 53506;
inline constexpr int ID_CHART_WIZARD = 53508;
inline constexpr int ID_CHART_SAVE_BITMAP = 53509;
inline constexpr int ID_CHART_SAVE_JPEG = 53510;

// Child id of a frame's first pane.
inline constexpr int AFX_IDW_PANE_FIRST = 0xE900;

// A separator in a toolbar layout.
inline constexpr int ID_SEPARATOR = 0;

// Something that handles commands: the control, its inner frame and its
// view offer commands in that chain.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;
    // True when the command was handled.
    virtual bool OnCommand(int id) = 0;
    // True when this target decides the command's enabled state.
    virtual bool OnUpdateCommand(int id, bool* enabled) { return false; }
};
