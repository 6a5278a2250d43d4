// The plug-in request block: what fits, and the block as a message payload.
#include "interfaces/pluginrequest.h"

#include <gtest/gtest.h>

namespace {

// Each case is checked three ways: FitsPlugInRequest gives the expected answer, MakePlugInRequest
// returns null exactly when the text does not fit, and a built block gives its text back
// unchanged. The 199 and 200 character cases mark the limit. An empty text, a text with é, and a
// text with an embedded NUL are all refused.
TEST(PlugInRequest, TextMustFitWithItsTerminator)
{
    struct Case {
        QString text;
        bool fits;
    };
    const Case cases[] = {
        { QStringLiteral("UNITSPLOT.UnitsPlotCtrl.1"), true },
        { QStringLiteral("&&READKVB&&"), true },
        { QString(199, QLatin1Char('A')), true },
        { QString(200, QLatin1Char('A')), false },
        { QString(), false },
        { QStringLiteral("Tool\u00e9.1"), false },
        { QStringLiteral("Tool") + QChar(0) + QStringLiteral("x"), false },
    };
    for (const Case& c : cases) {
        // The text length is streamed into the failure message, so a failing case can be told
        // apart from the others.
        EXPECT_EQ(FitsPlugInRequest(c.text), c.fits) << c.text.size();
        const auto block = MakePlugInRequest(c.text);
        EXPECT_EQ(block != nullptr, c.fits) << c.text.size();
        if (block)
            EXPECT_EQ(block->Text(), c.text);
    }
}

TEST(PlugInRequest, PayloadCarriesTheWholeBlock)
{
    const auto block = MakePlugInRequest(QString(199, QLatin1Char('Z')));
    ASSERT_TRUE(block);
    const QVariant payload = PlugInRequestPayload(*block);
    // 199 characters give a 200-byte payload, so the whole block travels and not just the text.
    EXPECT_EQ(payload.toByteArray().size(), 200);
    EXPECT_EQ(PlugInRequestFromPayload(payload), std::optional<QString>(QString(199, QLatin1Char('Z'))));
    // Anything else is no request.
    EXPECT_FALSE(PlugInRequestFromPayload(QVariant()).has_value());
    EXPECT_FALSE(PlugInRequestFromPayload(QVariant(QStringLiteral("UNITSPLOT.UnitsPlotCtrl.1"))).has_value());
    EXPECT_FALSE(PlugInRequestFromPayload(QVariant(QByteArray(200, 'A'))).has_value()); // no terminator
    // A short array that does end in a terminator is refused as well, so a terminator alone does
    // not make a request.
    EXPECT_FALSE(PlugInRequestFromPayload(QVariant(QByteArray("ABC\0", 4))).has_value());
}

} // namespace
