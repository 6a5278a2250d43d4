#pragma once
// The editor's internal messages (platform/winmessages.h numbers): a text to
// insert or a help text to show, sent to the editor dialog through the tab
// window that holds the sender. The text travels as the event's payload.
#include "platform/winmessages.h"

#include <QString>

namespace marlog::formula::editor {

inline bool IsEditorMessage(int message)
{
    return message >= WM_EDITOR_INSERT_DECLARATION && message <= WM_EDITOR_DECLARATION_HELP;
}

// Sends `text` with `message` to `target`; nothing without a target.
inline void SendEditorMessage(QObject* target, int message, const QString& text)
{
    if (target)
        SendWindowMessage(target, message, 0, 0, QVariant(text));
}

inline QString EditorMessageText(const WindowMessageEvent& event)
{
    return event.payload().toString();
}

} // namespace marlog::formula::editor
