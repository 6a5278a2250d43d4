#pragma once
// Byte classes of the function language. A character is one byte; bytes
// 128 to 255 are printable.
namespace marlog::formula {

inline bool IsBlank(unsigned char c) { return c <= 32; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsNameChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '[' || c == ']';
}
// The characters that may start an operator run.
inline bool IsOperatorSign(unsigned char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
// Inside a run the space counts as an operator character too.
inline bool IsOperatorRunChar(unsigned char c) { return IsOperatorSign(c) || c == ' '; }

} // namespace marlog::formula
