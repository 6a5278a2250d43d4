#pragma once
// Classifying the text of a syntax-coloured edit window into keywords,
// numbers and quoted strings; everything else is plain text.
#include <QString>

#include <vector>

namespace marlog::formula::editor {

class CMathFuncList;

enum class SyntaxClass { Keyword, Number, String };

struct SyntaxSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    SyntaxClass kind = SyntaxClass::Keyword;
    bool operator==(const SyntaxSpan&) const = default;
};

// The tokens of `text`, in order. `keywords` holds the keywords separated
// by single blanks with a blank at its start and end (" VAL CHANNEL ");
// words match case-sensitively. A string runs from a double quote to the
// next one, or up to a line end or the end of the text; a number is the
// longest decimal floating-point prefix starting at a digit; a word starts
// at a letter or "_" and runs over letters, digits and "_".
std::vector<SyntaxSpan> ScanSyntax(const QString& text, const QString& keywords);

// The keyword list of the declaration window.
inline const QString kDeclarationKeywords = QStringLiteral(" VAL CHANNEL ");
// The keyword list of the implementation window: the name of every
// catalogue function (its usage text up to the first "("), in order.
QString ImplementationKeywords(const CMathFuncList& functions);

} // namespace marlog::formula::editor
