#pragma once
// Cutting a function text into its declarations and its function-term
// statements, and the canonical form built from them.
//
// A ":" anywhere opens a declaration that runs to the next ";" (or the end
// of the text). Everything outside the declarations is cut into
// statements: skip blanks, take everything up to the next ";" or the end,
// and append ";". Only blanks after the last ";" make no statement; a bare
// ";" (as in ";;") is a statement with an empty body.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marlog::formula {

// The declaration part of the canonical form: every declaration from its
// ":" up to (not including) its ";", each followed by ";\r\n".
std::string DeclarationText(std::string_view text);

struct StatementSpan {
    std::size_t begin = 0; // first character of the statement
    std::size_t end = 0;   // one past its ";"
};

// The function-term part of the canonical form: every statement (leading
// blanks dropped, ended by ";") followed by "\r\n", with the position of
// each statement inside it.
struct Implementation {
    std::string text;
    std::vector<StatementSpan> statements;
};
Implementation ExtractImplementation(std::string_view text);

} // namespace marlog::formula
