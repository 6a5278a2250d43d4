// Texts of the incoming-records window.
#include "serial/recordtext.h"

#include <gtest/gtest.h>

TEST(RecordText, ValuesJoinedByOneBlank)
{
    CRawRecord record;
    // A record without values gives an empty string, not a blank.
    EXPECT_EQ(RecordValuesLine(record), QString());
    record.AddValue(QStringLiteral("0123"));
    record.AddValue(kMissingValue);
    // The value keeps its leading zero, and the missing value shows as four asterisks.
    EXPECT_EQ(RecordValuesLine(record), QStringLiteral("0123 ****"));
}

TEST(RecordText, LinesNewestFirstOrOldestFirst)
{
    const QStringList shown { "C", "B", "A" }; // A came first
    // With false the shown order stays, and every line, even the last, ends in CR LF.
    EXPECT_EQ(RecordLinesText(shown, false), QByteArray("C\r\nB\r\nA\r\n"));
    EXPECT_EQ(RecordLinesText(shown, true), QByteArray("A\r\nB\r\nC\r\n"));
    // An empty list yields no bytes, not a lone line end.
    EXPECT_EQ(RecordLinesText({}, true), QByteArray());
}
