// Clipboard text of raw records and the header of a record printout.
#include "clipboard/recordclipboardtext.h"

#include "components/registerdatacomponents.h"
#include "interfaces/types.h"
#include "platform/comptr.h"
#include "platform/comruntime.h"
#include "platform/timetag.h"

#include <gtest/gtest.h>

namespace {

// Each test creates a fresh record store through its ProgID, after the data component classes are
// registered.
class RecordStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDataComponentClasses();
        ASSERT_TRUE(CreateComObject(QStringLiteral("TLVStationData.CLSID_CTLVStationData.1.0"), store));
    }
    void Add(const WordArray& words, const TimeTag& time)
    {
        // ASSERT inside a helper ends only this helper, not the test.
        ASSERT_EQ(store->AddRecord(&words, &time), S_OK);
    }
    ComPtr<IKVBRawdata> store;
};

TEST_F(RecordStore, WordsOnlyEveryWordFourDigitsAndTab)
{
    // Each word is written in four digits followed by a tab, and each record ends with CRLF.
    Add({ 1, 23, 4095 }, TimeTag::fromParts(2024, 3, 5, 6, 7, 8));
    Add({ 0, 7, 12 }, TimeTag::fromParts(2024, 3, 5, 7, 7, 8));
    EXPECT_EQ(RecordClipboardText(store.get(), { 0, 1 }, false, false),
        QByteArray("0001\t0023\t4095\t\r\n0000\t0007\t0012\t\r\n"));
}

TEST_F(RecordStore, MissingWordIsMinusAndThreeDigits)
{
    Add({ 5, MissingWord, 6 }, TimeTag::fromParts(2024, 3, 5, 6, 7, 8));
    // A MissingWord is written as -001, keeping four characters.
    EXPECT_EQ(RecordClipboardText(store.get(), { 0 }, false, false), QByteArray("0005\t-001\t0006\t\r\n"));
}

TEST_F(RecordStore, NumberAndTimeFollowTheDateOrder)
{
    Add({ 1 }, TimeTag::fromParts(2024, 1, 1));
    Add({ 2 }, TimeTag::fromParts(2024, 11, 4, 13, 5, 9));
    // A default TimeTag is written as "Invalid DateTime".
    Add({ 3 }, TimeTag {});
    const std::vector<int> lastTwo { 1, 2 };
    // With the number and time, each line starts with the record's index in the store, then the
    // time. With the fourth argument false the day comes first (04.11.2024 for November 4th); with
    // it true the month comes first (11.04.2024).
    EXPECT_EQ(RecordClipboardText(store.get(), lastTwo, true, false),
        QByteArray("1\t04.11.2024 13:05:09\t0002\t\r\n2\tInvalid DateTime\t0003\t\r\n"));
    EXPECT_EQ(RecordClipboardText(store.get(), { 1 }, true, true), QByteArray("1\t11.04.2024 13:05:09\t0002\t\r\n"));
}

TEST(RecordPrint, HeaderLines)
{
    // Without times, both read "Not available", and an empty comment adds no line.
    EXPECT_EQ(RecordPrintHeader(QStringLiteral("Buoy 4"), {}, {}, {}),
        (QStringList { QStringLiteral("Buoy 4"), QStringLiteral("Deployment time: Not available"),
            QStringLiteral("Retrieval time: Not available") }));
    const QStringList withComment = RecordPrintHeader(QStringLiteral("B"), QStringLiteral("1/2/2024 10:00"),
        QStringLiteral("3/2/2024 11:00"), QStringLiteral("first\r\nsecond\r\nthird"));
    ASSERT_EQ(withComment.size(), 4);
    EXPECT_EQ(withComment[1], QStringLiteral("Deployment time: 1/2/2024 10:00"));
    // The comment's lines are joined with single spaces into the fourth line.
    EXPECT_EQ(withComment[3], QStringLiteral("first second third"));
}

} // namespace
