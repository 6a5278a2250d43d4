#pragma once
// Splitting a function text into its declaration part and its
// implementation part for the editor's two windows, and joining them again.
#include <QString>

namespace marlog::formula::editor {

// Every piece from a ":" up to (not including) the next ";" (or the end of
// the text), each followed by ";\r\n"; everything else is dropped.
QString ExtractDeclarations(const QString& function);
// The text without those pieces (each up to and including its ";"), with
// the line breaks at its start removed.
QString ExtractImplementation(const QString& function);
// The declaration part as it is saved: empty stays empty; otherwise a ";"
// is appended when the last character from 33 to 127 is not ";" (or there
// is none).
QString FinalDeclarationText(const QString& declarations);
// Declarations + "\r\n\r\n" + implementation.
QString JoinFunctionText(const QString& declarations, const QString& implementation);
// The declaration window's text after appending one declaration: a line
// break goes before it unless the text is empty or already ends with one.
QString AppendDeclaration(const QString& text, const QString& declaration);

// The editor windows hold "\n" line ends; function texts carry "\r\n".
QString ToEditorLineEnds(const QString& text);
QString ToFunctionLineEnds(const QString& text);

} // namespace marlog::formula::editor
