// The station hand-over text names a live station by token, never by
// address; anything else is ignored.
#include "stationtestsupport.h"

#include "platform/stationtokens.h"

namespace {

using namespace stationtest;

// Needs only the base fixture's class registration and box recording.
class StationHandOver : public StationTest {};

ComPtr<ISiteModel> Receive(const QString& text)
{
    // Empty when the text does not name a live station.
    return marlog::StationFromTransferText(text).as<ISiteModel>();
}

TEST_F(StationHandOver, TextFindsTheLiveStation)
{
    ComPtr<ISiteModel> station = NewStation();
    const std::int32_t token = marlog::StationToken(station.get());
    // Zero is kept for no station; see the last checks below.
    ASSERT_GT(token, 0);
    EXPECT_EQ(marlog::StationToken(station.get()), token) << "one token per station";
    const QString text = marlog::StationTransferText(token);
    EXPECT_EQ(text, QStringLiteral("Dump ISiteModel\n%1").arg(token));
    EXPECT_EQ(Receive(text).get(), station.get());
    // A trailing NUL, as a clipboard block carries, is tolerated.
    EXPECT_EQ(Receive(text + QChar(0)).get(), station.get()) << "the clipboard block's terminator";

    // The receiver holds its own reference while it copies.
    ComPtr<ISiteModel> received = Receive(text);
    // Releasing the sender's reference must leave the received pointer usable.
    station = nullptr;
    std::int32_t count = -1;
    EXPECT_EQ(received->GetNumberOfChannels(&count), S_OK);
}

TEST_F(StationHandOver, ForgedMalformedAndExpiredTextsAreIgnored)
{
    ComPtr<ISiteModel> live = NewStation();
    const std::int32_t liveToken = marlog::StationToken(live.get());
    std::int32_t expired = 0;
    {
        // This station is destroyed at the end of the block, so its token is expired.
        ComPtr<ISiteModel> gone = NewStation();
        expired = marlog::StationToken(gone.get());
    }
    ComPtr<ISiteModel> later = NewStation();
    const std::int32_t laterToken = marlog::StationToken(later.get());
    EXPECT_GT(laterToken, expired) << "tokens are never reused";

    // An address in the text is just an unknown number.
    const auto address = QString::number(qint32(reinterpret_cast<quintptr>(live.get())));
    // Rejected: an expired or unknown token, a wrong or differently cased header, a separator
    // other than a lone "\n", a sign, a space, trailing text, and numbers beyond the int32 range.
    const QString texts[] = {
        QStringLiteral("Dump ISiteModel\n%1").arg(expired),
        QStringLiteral("Dump ISiteModel\n%1").arg(address),
        QStringLiteral("Dump ISiteModel\n999999"),
        QStringLiteral("Dump ISiteModelX\n1"),
        QStringLiteral("Dump ISiteModel%1").arg(liveToken),
        QStringLiteral("Dump ISiteModel\r\n%1").arg(liveToken),
        QStringLiteral("dump isitemodel\n%1").arg(liveToken),
        QStringLiteral("Dump ISiteModel\n"),
        QStringLiteral("Dump ISiteModel\n-%1").arg(liveToken),
        QStringLiteral("Dump ISiteModel\n+%1").arg(liveToken),
        QStringLiteral("Dump ISiteModel\n %1").arg(liveToken),
        QStringLiteral("Dump ISiteModel\n%1x").arg(liveToken),
        QStringLiteral("Dump ISiteModel\n4294967296%1").arg(liveToken),
        QStringLiteral("Dump ISiteModel\n2147483648"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(Receive(text));
    }
    std::int32_t parsed = 0;
    // 2147483647 is the largest value accepted; one more is rejected above.
    EXPECT_TRUE(marlog::ParseStationTransferText(QStringLiteral("Dump ISiteModel\n2147483647"), &parsed));
    EXPECT_EQ(parsed, 2147483647);
    // A null station gets token 0, and looking up 0 finds nothing.
    EXPECT_EQ(marlog::StationToken(nullptr), 0);
    EXPECT_FALSE(marlog::LookupStation(0));
}

} // namespace
