#pragma once
// The editor dialog's rules that need no window: its title, the channel
// lines of the function library and the declarations made from them, the
// names offered by the variables box, and the placement of its panes.
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace marlog::formula::editor {

// "Function Editor V2.0 - [ " + description + " ]".
QString EditorTitle(const QString& description);
// The title before a description is set.
inline const QString kDefaultEditorTitle = QStringLiteral("Function Editor V2.0 - [ ]");

// The library's line of channel k: "3: Temperature".
QString ChannelLine(std::int32_t channel, const QString& description);

// What a channel line suggests for its declaration.
struct ChannelSuggestion {
    QString channelNumber; // everything before the first ":"
    QString variableName;  // printable characters of the description + "Ch"
};
ChannelSuggestion SuggestChannelVariable(const QString& channelLine);
// ":" + name + " = CHANNEL( " + channel + " , 0 );"
QString ChannelDeclaration(const QString& name, const QString& channelNumber);

// Names declared in the declaration text and defined by the function terms
// of the implementation text, sorted, without a name that an earlier entry
// begins with (case-insensitively).
QStringList CollectVariableNames(const QString& declarations, const QString& implementation);

// Where the editor dialog places its panes for an outer size W x H.
struct EditorLayout {
    QRect library;
    QRect implementation;
    QRect declaration;
    QRect helpPicture;
    QRect helpText;
};
EditorLayout ComputeEditorLayout(int width, int height);

} // namespace marlog::formula::editor
