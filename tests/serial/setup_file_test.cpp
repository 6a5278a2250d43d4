// The port set-up file: names, byte layout, round trips and damaged files.
#include "serial/devicetypes.h"
#include "serial/loggerdevices.h"
#include "serial/setupfile.h"
#include "setupfilebytes.h"

#include "platform/archive.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Exact type names, as in the set-up file's texts.
const QString kDeck = QStringLiteral("Deck Unit 4482");
const QString kLogger = QStringLiteral("Datalogger 4479 - Simple Printout");
const QString kReader = QStringLiteral("KVB 4490 -> KVB Reader 4495");

// Store and Load work on bytes in memory through StoreSetupBytes and LoadSetupBytes, so no file or
// port is needed.
QByteArray Store(const std::vector<std::pair<int, const CComDevice*>>& entries)
{
    return StoreSetupBytes(entries);
}

setupfile::ReadResult Load(QByteArray bytes, std::vector<setupfile::Entry>* entries)
{
    return LoadSetupBytes(std::move(bytes), entries);
}

// Writes v low byte first: Le32(16) gives the bytes 10 00 00 00.
QByteArray Le32(std::uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// One length byte, then the characters as Latin-1.
QByteArray Text(const QString& s)
{
    return char(s.size()) + s.toLatin1();
}

} // namespace

TEST(SetupFile, FileNameFromSetupName)
{
    // A dot in a folder name, such as "x.y" or ".local", is left alone. "a.b.c" loses everything
    // from its first dot, while "setup.conf" keeps its ending and gets ".css" added.
    const std::pair<const char*, const char*> cases[] = {
        { "KVBDef", "KVBDef.css" },
        { "KVBDef.css", "KVBDef.css" },
        { "KVBDef.old", "KVBDef.css" },
        { "C:\\x.y\\KVBDef", "C:\\x.y\\KVBDef.css" },
        { "/home/u/.local/share/Marlog/KVBDef", "/home/u/.local/share/Marlog/KVBDef.css" },
        { "setup.conf", "setup.conf.css" },
        { "a.", "a.css" },
        { "a.b.c", "a.css" },
        { "TLVCOMMid1", "TLVCOMMid1.css" },
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(setupfile::FilePath(QString::fromLatin1(name)), QString::fromLatin1(file)) << name;
}

TEST(SetupFile, EmptySetupIsEightBytes)
{
    // An empty set-up is the version followed by a zero count.
    EXPECT_EQ(Store({}), QByteArray::fromHex("0100000000000000"));
    std::vector<setupfile::Entry> entries;
    EXPECT_EQ(Load(QByteArray::fromHex("0100000000000000"), &entries), setupfile::ReadResult::Ok);
    EXPECT_TRUE(entries.empty());
}

TEST(SetupFile, SimplePrintoutEntryHasNoDeviceRecord)
{
    CLogger4479Device logger;
    CDeckUnitDevice deck;
    deck.SetBaudRate(QStringLiteral("300"));
    ASSERT_TRUE(deck.AddRecordDefinition(QStringLiteral("100"), 4));
    // The order is version, entry count, then each entry's port and type name. A simple printout
    // stops after its name; the deck unit adds six setting texts, a definition count and each key
    // with its count.
    const QByteArray expected = QByteArray::fromHex("01000000") + Le32(2) //
        + Le32(7) + Text(kLogger) // the next entry follows the name at once
        + Le32(16) + Text(kDeck) + Text("300") + Text("300") + Text("8") + Text("None") + Text("None") + Text("2")
        + Le32(1) + Text("100") + Le32(4);
    EXPECT_EQ(Store({ { 7, &logger }, { 16, &deck } }), expected);
}

TEST(SetupFile, RoundTripKeepsTypesSettingsAndDefinitions)
{
    const auto types = MakeDeviceTypes();
    auto reader = MakeDevice(types, kReader);
    reader->AddRecordDefinition(QStringLiteral("5"), 2);
    reader->AddRecordDefinition(QStringLiteral("1023"), 12);
    auto board = MakeDevice(types, QStringLiteral("Sensor Plug-in Board 4501"));
    auto logger = MakeDevice(types, QStringLiteral("Datalogger 4471 - Simple Printout"));
    // This type does not store its baud rate, so the loaded device reports the type's default
    // 1200.
    logger->SetBaudRate(QStringLiteral("9600")); // not stored for this type
    std::vector<setupfile::Entry> entries;
    // Entries come back in the order they were stored, not sorted by port.
    ASSERT_EQ(Load(Store({ { 3, reader.get() }, { 1, board.get() }, { 12, logger.get() } }), &entries),
        setupfile::ReadResult::Ok);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].port, 3);
    EXPECT_EQ(entries[0].device->TypeName(), kReader);
    EXPECT_EQ(entries[0].device->RecordDefinitions(), reader->RecordDefinitions());
    EXPECT_EQ(entries[0].device->GetBaudRate(true), reader->GetBaudRate(true));
    EXPECT_EQ(entries[1].port, 1);
    // The board's fixed settings come back as 300 baud, even parity, 7 data bits and 2 stop bits.
    EXPECT_EQ(entries[1].device->BuildSettingsString(false), QStringLiteral("300,E,7,2"));
    EXPECT_EQ(entries[2].port, 12);
    EXPECT_EQ(entries[2].device->GetBaudRate(false), QStringLiteral("1200"));
}

TEST(SetupFile, WideTextsAreRead)
{
    // The text is a three-byte prefix, a one-byte length, then two bytes per character with the
    // low byte first.
    QByteArray wide = QByteArray::fromHex("fffeff") + char(kLogger.size());
    for (QChar c : kLogger)
        wide += char(c.unicode()) + QByteArray(1, 0);
    std::vector<setupfile::Entry> entries;
    // Count 1 and port 2, followed by the wide type name.
    ASSERT_EQ(Load(QByteArray::fromHex("01000000") + Le32(1) + Le32(2) + wide, &entries), setupfile::ReadResult::Ok);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].device->TypeName(), kLogger);
}

TEST(SetupFile, DamagedFilesAreRefusedWhole)
{
    CDeckUnitDevice deck;
    deck.AddRecordDefinition(QStringLiteral("200"), 3);
    CLogger4479Device logger;
    const QByteArray good = Store({ { 2, &logger }, { 4, &deck } });
    std::vector<setupfile::Entry> entries;
    // Every cut of a good file is refused, and nothing of it is handed out.
    for (int length = 4; length < good.size(); ++length) {
        EXPECT_EQ(Load(good.left(length), &entries), setupfile::ReadResult::Damaged) << length;
        EXPECT_TRUE(entries.empty());
    }
    const QByteArray head = QByteArray::fromHex("01000000");
    struct Case {
        const char* name;
        QByteArray bytes;
        setupfile::ReadResult result;
    } cases[] = {
        { "wrong version", QByteArray::fromHex("0200000000000000"), setupfile::ReadResult::WrongVersion },
        { "minor version", QByteArray::fromHex("0100010000000000"), setupfile::ReadResult::WrongVersion },
        { "too short for a version", QByteArray::fromHex("01"), setupfile::ReadResult::WrongVersion },
        { "unknown type", head + Le32(1) + Le32(2) + Text("Deck Unit 4483") + Le32(0), setupfile::ReadResult::Damaged },
        { "huge entry count", head + Le32(0xffffffffu) + Le32(2) + Text(kLogger), setupfile::ReadResult::Damaged },
        { "huge definition count",
            head + Le32(1) + Le32(2) + Text(kDeck) + Text("300") + Text("300") + Text("8") + Text("None")
                + Text("None") + Text("2") + Le32(0x7fffffffu),
            setupfile::ReadResult::Damaged },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.bytes, &entries), c.result) << c.name;
        EXPECT_TRUE(entries.empty()) << c.name;
    }
}

// What the host could not set up is still read as written: entries for ports
// the server does not have (loading drops them with the port-in-use event)
// and record definitions that AddRecordDefinition refuses. Storing gives the
// same bytes back (definitions have no set order; these are in the one the
// device keeps).
TEST(SetupFile, EntriesAndDefinitionsAreReadAsWritten)
{
    const QByteArray deckRecord = Text("300") + Text("300") + Text("8") + Text("None") + Text("None") + Text("2");
    // Four entries with ports 17, 3, 0 and 0xffffffff. They carry definitions such as "-7",
    // "2000", a count of 0 and a count of 0x80000000 that AddRecordDefinition would refuse.
    const QByteArray file = QByteArray::fromHex("01000000") + Le32(4)
        + Le32(17) + Text(kLogger)
        + Le32(3) + Text(kDeck) + deckRecord + Le32(4)
            + Text("-7") + Le32(2) + Text("100") + Le32(4) + Text("2000") + Le32(5) + Text("500") + Le32(0)
        + Le32(0) + Text(kLogger)
        + Le32(0xffffffffu) + Text(kDeck) + deckRecord + Le32(1) + Text("abc") + Le32(0x80000000u);
    std::vector<setupfile::Entry> entries;
    ASSERT_EQ(Load(file, &entries), setupfile::ReadResult::Ok);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].port, 17u);
    EXPECT_EQ(entries[1].port, 3u);
    EXPECT_EQ(entries[2].port, 0u);
    EXPECT_EQ(entries[3].port, 0xffffffffu);
    // QMap orders by key, so comparing with this map does not depend on the order in the file.
    const QMap<QString, int> definitions { { "100", 4 }, { "2000", 5 }, { "-7", 2 }, { "500", 0 } };
    EXPECT_EQ(entries[1].device->RecordDefinitions(), definitions);
    EXPECT_EQ(entries[3].device->RecordDefinitions().size(), 1);

    std::vector<std::pair<int, const CComDevice*>> again;
    for (const setupfile::Entry& e : entries)
        again.emplace_back(int(e.port), e.device.get());
    // Compared as hex, so a difference prints readably.
    EXPECT_EQ(Store(again).toHex(), file.toHex());

    // A loaded definition outside what the host may add matches nothing it
    // should not, even at the ends of the number range.
    CDeckUnitDevice deck;
    // Only a device record is read here: its six settings, two definitions at the ends of the int
    // range, and a count of 1 for each.
    QByteArray extreme = deckRecord + Le32(2) + Text("-2147483648") + Le32(1) + Text("2147483647") + Le32(1);
    QBuffer in(&extreme);
    in.open(QIODevice::ReadOnly);
    // The device is read straight through an Archive in Load mode, without the file's header and
    // entries.
    Archive ar(&in, Archive::Load);
    deck.Serialize(ar);
    ASSERT_TRUE(ar.ok());
    CRawRecord record;
    record.AddValue(QStringLiteral("0001"));
    // A single value of 1 lies within one of neither end of the range, and with definitions
    // present the record is refused.
    EXPECT_FALSE(deck.MatchRecordDefinition(record, false));
}
