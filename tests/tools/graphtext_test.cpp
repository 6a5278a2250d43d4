/*
 * Checks the plain text and number helpers the graph tools share: how far a record set gets
 * decimated, how channels and documents are labelled, which averaging lengths are offered and how
 * typed averaging text is read. Each test calls a free function with fixed inputs and compares
 * exact results, so no store or window is involved.
 */
#include "tools/common/graphtext.h"

#include <gtest/gtest.h>

using namespace graphtext;

namespace {

TEST(GraphText, DecimationFactor)
{
    struct Case {
        int records, averaging, want;
    };
    // Every expected factor fits integer division of records by averaging, then by 2000, plus one:
    // 10000/1 gives 5 + 1 = 6, 1999 gives 0 + 1 = 1, and 1000000/19 = 52631 gives 26 + 1 = 27.
    const Case cases[] = {
        { 10000, 1, 6 },
        { 10000, 5, 2 },
        { 3999, 1, 2 },
        { 1999, 1, 1 },
        { 2000, 1, 2 },
        { 1000000, 1, 501 },
        { 1000000, 19, 27 },
        { 10000, 0, 6 },  // averaging 0 counts as 1
        { 10000, -3, 6 },
        { 0, 1, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimationFactor(c.records, c.averaging), c.want) << c.records << "/" << c.averaging;
    EXPECT_EQ(DecimationMessage(6),
        QStringLiteral("The number of records exceeds 2000.\nThe number of records will be decimated by 6"));
}

TEST(GraphText, ChannelLabels)
{
    const QMap<int, QString> names { { 1, "Reference" }, { 2, "Temperature" }, { 3, "Pressure" } };
    const QMap<int, QString> units { { 2, QString::fromUtf8("\u00b0C") }, { 3, "dbar" } };
    // A name gives the numbered form, with the unit in brackets only when one exists; a channel
    // with no name, or any channel when the name map is empty, falls back to the short Ch. form.
    EXPECT_EQ(ChannelLabel(2, names, units), QString::fromUtf8("2. Temperature [\u00b0C]"));
    EXPECT_EQ(ChannelLabel(3, names, units), QStringLiteral("3. Pressure [dbar]"));
    EXPECT_EQ(ChannelLabel(1, names, units), QStringLiteral("1. Reference"));
    EXPECT_EQ(ChannelLabel(4, names, units), QStringLiteral("Ch.4"));
    EXPECT_EQ(ChannelLabel(2, {}, units), QStringLiteral("Ch.2"));
}

TEST(GraphText, LeadTexts)
{
    EXPECT_EQ(LeadText("Mooring A.kvb", 1), QString());
    // From two documents on, only a trailing .kvb is dropped, so the inner dots of st.12.2024 stay
    // and a title without the extension is kept whole.
    EXPECT_EQ(LeadText("Mooring A.kvb", 2), QStringLiteral("Mooring A - "));
    EXPECT_EQ(LeadText("st.12.2024.kvb", 3), QStringLiteral("st.12.2024 - "));
    EXPECT_EQ(LeadText("Untitled", 2), QStringLiteral("Untitled - "));
    EXPECT_EQ(TitleStem(".kvb"), QString());
}

TEST(GraphText, AveragingChoices)
{
    // 40 records allow up to 9 and 60 up to 15, while every count from 1600 upward tops out at
    // 387.
    EXPECT_EQ(AveragingChoices(40), QList<int>({ 1, 3, 5, 7, 9 }));
    EXPECT_EQ(AveragingChoices(0), QList<int>({ 1 }));
    EXPECT_EQ(AveragingChoices(3), QList<int>({ 1 }));
    EXPECT_EQ(AveragingChoices(60), QList<int>({ 1, 3, 5, 7, 9, 11, 15 }));
    const QList<int> full = AveragingChoices(1600);
    EXPECT_EQ(full.mid(0, 9), QList<int>({ 1, 3, 5, 7, 9, 11, 15, 19, 23 }));
    EXPECT_TRUE(full.contains(47) && full.contains(51) && full.contains(99) && full.contains(107));
    EXPECT_EQ(full.last(), 387);
    EXPECT_EQ(AveragingChoices(1000000).last(), 387);
}

TEST(GraphText, AveragingText)
{
    EXPECT_EQ(ParseAveraging("15"), 15);
    EXPECT_EQ(ParseAveraging(" 7 "), 7);
    EXPECT_EQ(ParseAveraging(""), 1);
    EXPECT_EQ(ParseAveraging("abc"), 1);
    EXPECT_EQ(ParseAveraging("0"), 1);
    EXPECT_EQ(ParseAveraging("-3"), 1);
}

} // namespace
