#pragma once
// Numeric window messages as Qt events.
//
// A message becomes a WindowMessageEvent whose event type is the message's
// own number (all of them lie between QEvent::User and QEvent::MaxUser),
// carrying wParam and lParam. A receiver handles them in its event() or
// customEvent() override. Posting queues the event on the receiver's
// thread; sending delivers it at once (on the receiver's thread, the sender
// waiting) and gives the receiver's result.
//
// Data that the original message carried as a memory block for the
// receiver to free travels as the event's payload instead: it is freed
// with the event even when no receiver ever sees it.
#include <QEvent>
#include <QObject>
#include <QVariant>

#include "platform_export.h"

// Main program: frame, child frames, views and tools.
inline constexpr int WM_RUN_WIZARD = 1025;
inline constexpr int WM_OPEN_TOOL = 1026;
inline constexpr int WM_REFRESH_TOOLS = 1027;
inline constexpr int WM_MARK_TOOLS_DIRTY = 1028;
inline constexpr int WM_DEACTIVATE_TOOLS = 1029;
inline constexpr int WM_SHOW_STARTUP_TIP = 1030;
inline constexpr int WM_ADD_STATION_TO_LIBRARY = 1031;
inline constexpr int WM_REBUILD_RECORD_LIST = 1032;
inline constexpr int WM_TOOL_BUSY_BEGIN = 1035;
inline constexpr int WM_TOOL_BUSY_END = 1036;
inline constexpr int WM_STATION_TRANSFER = 1037;
inline constexpr int WM_TAB_ACTIVATED = 2024;

// Report list and its cell editors.
inline constexpr int WM_REQUEST_CELL_DATA = 1044;
inline constexpr int WM_CELL_SET_TEXT = 1045;
inline constexpr int WM_CELL_NAVIGATE = 1046;

// Serial-port server, from its devices and windows to its control.
inline constexpr int WM_RECORDS_DIALOG_CLOSED = 1536;
inline constexpr int WM_READING_STATE = 1537;
inline constexpr int WM_SELFCHECK_DONE = 1538;
inline constexpr int WM_SELFCHECK_LINE = 1539;

// Formula editor dialog (private to the editor; the numbers overlap the
// main program's).
inline constexpr int WM_EDITOR_INSERT_DECLARATION = 1025;
inline constexpr int WM_EDITOR_INSERT_FUNCTION = 1026;
inline constexpr int WM_EDITOR_INSERT_OPERATOR = 1027;
inline constexpr int WM_EDITOR_LIBRARY_HELP = 1028;
inline constexpr int WM_EDITOR_IMPLEMENTATION_HELP = 1029;
inline constexpr int WM_EDITOR_DECLARATION_HELP = 1030;

// Engineering-values list: its view to its control.
inline constexpr int WM_ENGDATA_CHANGED = 1025;

// Station library browser: its tree to its control.
inline constexpr int WM_STATION_ON_CLIPBOARD = 1124;
inline constexpr int WM_IMAGELIST_ACTIVE = 1125;
inline constexpr int WM_IMAGELIST_PASSIVE = 1126;

class MARLOG_PLATFORM_EXPORT WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(int message, quintptr wParam = 0, qintptr lParam = 0, QVariant payload = {});
    ~WindowMessageEvent() override;
    WindowMessageEvent* clone() const override { return new WindowMessageEvent(*this); }

    int message() const { return int(type()); }
    quintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }
    const QVariant& payload() const { return m_payload; }

    // The receiver's answer to a sent message (0 unless it sets one).
    qintptr result() const { return m_result; }
    void setResult(qintptr result) { m_result = result; }

    // True when the event is a window message with that number.
    static bool is(const QEvent* event, int message);
    // The event as a window message, or null.
    static const WindowMessageEvent* from(const QEvent* event);

private:
    quintptr m_wParam;
    qintptr m_lParam;
    QVariant m_payload;
    qintptr m_result = 0;
};

// Queues the message for the receiver; false when there is none.
MARLOG_PLATFORM_EXPORT bool PostWindowMessage(QObject* receiver, int message, quintptr wParam = 0,
    qintptr lParam = 0, QVariant payload = {});
// Delivers the message now and gives the receiver's result; 0 when there
// is no receiver. A receiver on another thread handles it there while the
// sender waits.
MARLOG_PLATFORM_EXPORT qintptr SendWindowMessage(QObject* receiver, int message, quintptr wParam = 0,
    qintptr lParam = 0, QVariant payload = {});
