#pragma once
// Splitting a function text into its declaration part and its
// implementation part for the editor's two windows, and joining them again.
#include <QString>

#include <optional>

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

// Where a statement of the function text lies as the user sees it: in
// the declaration or the implementation window, on a line (from 1) there.
enum class FunctionPane { Declarations, Implementation };
struct FunctionPlace {
    FunctionPane pane = FunctionPane::Implementation;
    int line = 1;
};
// The statement the formula engine names by its number (from 1) in the
// text the two windows make together (JoinFunctionText): counted among the
// declarations when inDeclarations, else among the function terms. Empty
// when the text has no such statement.
std::optional<FunctionPlace> LocateStatement(const QString& declarations, const QString& implementation,
                                             int statement, bool inDeclarations);
// The engine's fault codes that lie in a declaration (the others lie in a
// function term).
bool IsDeclarationFault(int code);
// "Declaration window, line 2" or "Implementation window, line 1".
QString FunctionPlaceText(const FunctionPlace& place);

// The editor windows hold "\n" line ends; function texts carry "\r\n".
QString ToEditorLineEnds(const QString& text);
QString ToFunctionLineEnds(const QString& text);

} // namespace marlog::formula::editor
