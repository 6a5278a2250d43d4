/*
 * Splits a function text into declarations (from ":" to ";") and the text between them, and
 * rebuilds each part in canonical form. DeclarationText keeps only the declarations.
 * ExtractImplementation joins the other pieces, cuts them into statements and records each
 * statement's span in the rebuilt text.
 */
#include "functiontext.h"

#include "charclasses.h"

namespace marlog::formula {

namespace {
// Calls onDeclaration(begin, end) for every declaration, [begin, end) from
// its ":" up to its ";" or the end, and onOther(begin, end) for the text
// between them.
template <class Decl, class Other>
void SplitDeclarations(std::string_view text, Decl onDeclaration, Other onOther)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const std::size_t colon = text.find(':', i);
        if (colon == std::string_view::npos) {
            onOther(i, n);
            return;
        }
        if (colon > i)
            onOther(i, colon);
        std::size_t semicolon = text.find(';', colon + 1);
        if (semicolon == std::string_view::npos)
            semicolon = n;
        onDeclaration(colon, semicolon);
        // This skips the ";". When none was found, i becomes n + 1 and the loop ends. For "a:b;c"
        // the calls are other [0,1), declaration [1,3), other [4,5).
        i = semicolon + 1;
    }
}
} // namespace

std::string DeclarationText(std::string_view text)
{
    std::string out;
    SplitDeclarations(
        text,
        [&](std::size_t b, std::size_t e) {
            out.append(text.substr(b, e - b));
            out.append(";\r\n");
        },
        [](std::size_t, std::size_t) {});
    return out;
}

Implementation ExtractImplementation(std::string_view text)
{
    std::string rest;
    rest.reserve(text.size());
    SplitDeclarations(
        text, [](std::size_t, std::size_t) {},
        [&](std::size_t b, std::size_t e) { rest.append(text.substr(b, e - b)); });

    Implementation impl;
    impl.text.reserve(rest.size() + 16);
    std::size_t p = 0;
    const std::size_t n = rest.size();
    for (;;) {
        while (p < n && IsBlank(static_cast<unsigned char>(rest[p])))
            ++p;
        if (p >= n)
            break;
        std::size_t semicolon = rest.find(';', p);
        if (semicolon == std::string::npos)
            semicolon = n;
        StatementSpan span;
        span.begin = impl.text.size();
        // The statement ends at the ";" or at the end of the text, so a last statement without ";"
        // still gets one. ";;" yields a span holding only ";".
        impl.text.append(rest, p, semicolon - p);
        impl.text.push_back(';');
        span.end = impl.text.size();
        impl.text.append("\r\n");
        impl.statements.push_back(span);
        p = semicolon + 1;
    }
    return impl;
}

} // namespace marlog::formula
