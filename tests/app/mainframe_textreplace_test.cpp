// The program's text replacement.
#include "mainframe/textreplace.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplaceAll, Cases)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
        bool replaced;
    };
    const Case cases[] = {
        { "first line\r\nsecond line", "\r\n", " ", "first line second line", true },
        { "a\r\n\r\nb", "\r\n", " ", "a  b", true },
        { "no breaks", "\r\n", " ", "no breaks", false },
        // Searched from the start each time: new matches count too.
        { "aaab", "ab", "b", "b", true },
        // A replacement holding the search text is refused.
        { "x\r\ny", "\r\n", "\r\n\r\n", "x\r\ny", false },
        { "abc", "", "x", "abc", false },
        { "", "a", "b", "", false },
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ReplaceAll(text, QString::fromLatin1(c.search), QString::fromLatin1(c.replacement)), c.replaced)
            << c.text;
        EXPECT_EQ(text.toStdString(), c.result) << c.text;
    }
}

} // namespace
