// Records, device settings, record definitions and the port order.
#include "serial/comdevice.h"
#include "serial/devicetypes.h"
#include "serial/kvbreaderdevice.h"
#include "serial/portmap.h"
#include "serial/rawrecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a record by adding each text as a Latin-1 value in the given order, so the tests can
// state a reading as a short list of words.
CRawRecord Record(std::initializer_list<const char*> values)
{
    CRawRecord r;
    for (const char* v : values)
        r.AddValue(QString::fromLatin1(v));
    return r;
}

// Gives the same texts as a QStringList, in the shape CRawRecord::Values() returns, so expected
// contents can be compared directly.
QStringList Values(std::initializer_list<const char*> values)
{
    QStringList list;
    for (const char* v : values)
        list << QString::fromLatin1(v);
    return list;
}

TEST(RawRecord, ClearKeepsTheDateAndNullsTheStatus)
{
    CRawRecord r = Record({ "0001", "0002" });
    r.SetTime(36525.5);
    // Clear empties the values but leaves the time set just before it in place; only the time
    // status changes, to Null.
    r.Clear();
    EXPECT_EQ(r.GetValueCount(), 0);
    EXPECT_EQ(r.GetTime(), 36525.5);
    EXPECT_EQ(r.GetTimeStatus(), CRawRecord::TimeStatus::Null);
    // Only ResetTime makes the status Valid again. The copy below is taken after this call, so its
    // Valid status must come from the source record.
    r.ResetTime();
    EXPECT_EQ(r.GetTime(), 0.0);
    EXPECT_EQ(r.GetTimeStatus(), CRawRecord::TimeStatus::Valid);
    CRawRecord copy;
    r.AddValue("7");
    copy.CopyFrom(r);
    EXPECT_EQ(copy.Values(), r.Values());
    EXPECT_EQ(copy.GetTimeStatus(), CRawRecord::TimeStatus::Valid);
}

// FindFirstMissing gives -1 when there is no missing value at all, including for a record without
// values. Only a value of four stars counts as missing.
TEST(RawRecord, MissingValuesAndDigits)
{
    EXPECT_EQ(FindFirstMissing(Record({})), -1);
    // Three stars are not a missing value, so in {"1", "***", "****"} the first missing one is at
    // index 2.
    EXPECT_EQ(FindFirstMissing(Record({ "1", "***", "****" })), 2);
    EXPECT_EQ(FindFirstMissing(Record({ "1", "2" })), -1);
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a4"));
    // A leading space is enough to make the text count as not all digits.
    EXPECT_FALSE(IsAllDigits(" 123"));
}

TEST(ComDevice, ReaderSettingsStringAndFlowControl)
{
    CKVBReaderDevice reader;
    // The reader's defaults: 9600 baud, no parity, 8 data bits and 2 stop bits, with flow control
    // code 0.
    EXPECT_EQ(reader.BuildSettingsString(false), QStringLiteral("9600,N,8,2"));
    EXPECT_EQ(reader.GetFlowControlCode(), 0);
    EXPECT_EQ(reader.GetKind(), CComDevice::KindReader);
    EXPECT_EQ(reader.GetBitmapId(), 106);

    // Parity names turn into their first letter only when spelt exactly. "even" and an empty name
    // both fall back to N, so the match is case-sensitive.
    struct { const char* parity; char letter; } parities[] = {
        { "Even", 'E' }, { "Odd", 'O' }, { "Mark", 'M' }, { "Space", 'S' }, { "None", 'N' }, { "even", 'N' }, { "", 'N' } };
    for (const auto& p : parities) {
        reader.SetLineValue(CComDevice::LineSetting::Parity, QString::fromLatin1(p.parity));
        EXPECT_EQ(reader.BuildSettingsString(false), QStringLiteral("9600,%1,8,2").arg(QLatin1Char(p.letter))) << p.parity;
    }
    // The flow names give 1, 2 and 3, and anything else gives 0. The lower-case spellings show
    // that this match is case-sensitive too.
    struct { const char* flow; int code; } flows[] = {
        { "Xon/Xoff", 1 }, { "RTS/CTS", 2 }, { "Both", 3 }, { "None", 0 }, { "both", 0 }, { "xon/xoff", 0 } };
    for (const auto& f : flows) {
        reader.SetLineValue(CComDevice::LineSetting::FlowControl, QString::fromLatin1(f.flow));
        EXPECT_EQ(reader.GetFlowControlCode(), f.code) << f.flow;
    }
    // A new baud rate shows both in GetBaudRate(true) and in the settings string built with true.
    reader.SetBaudRate("19200");
    EXPECT_EQ(reader.GetBaudRate(true), QStringLiteral("19200"));
    EXPECT_EQ(reader.BuildSettingsString(true), QStringLiteral("19200,N,8,2"));
}

TEST(ComDevice, DeviceTypesCloneWithTheirOwnSettings)
{
    // MakeDeviceTypes gives one prototype for each type. MakeDevice makes a new device from the
    // prototype with the matching name.
    const auto types = MakeDeviceTypes();
    ASSERT_EQ(types.size(), 8u); // the six printout types come first
    EXPECT_EQ(types[6]->TypeName(), QStringLiteral("KVB 4490 -> KVB Reader 4495"));
    EXPECT_EQ(types[7]->TypeName(), QStringLiteral("KVB 4490E -> KVB Reader 4495"));
    // These changes go to the prototype. The clone below must not inherit them: it comes with the
    // type's default 9600 baud and no definitions.
    types[7]->SetBaudRate("1200");
    types[7]->AddRecordDefinition("5", 2);
    auto clone = MakeDevice(types, "KVB 4490E -> KVB Reader 4495");
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetBaudRate(false), QStringLiteral("9600"));
    EXPECT_TRUE(clone->RecordDefinitions().isEmpty());
    // The clone has the E reader's own class, so its erase and self-check times and its bitmap
    // differ from the plain reader's.
    auto* e = dynamic_cast<CKVBReaderEDevice*>(clone.get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EraseSeconds(), 60);
    EXPECT_EQ(e->SelfCheckSeconds(), 800);
    EXPECT_EQ(e->GetBitmapId(), 107);
    // A name that no type has gives no device.
    EXPECT_FALSE(MakeDevice(types, "Deck Unit 9999"));
}

TEST(RecordDefinitions, AddRefusesOutOfRange)
{
    CKVBReaderDevice d;
    // A reference from 0 to 1023 with a count of at least 1 is accepted. Text with no number reads
    // as reference 0 and passes the range check.
    struct { const char* ref; int count; bool ok; } cases[] = {
        { "0", 1, true }, { "1023", 5, true }, { "1024", 5, false }, { "-1", 5, false }, { "100", 0, false },
        { "abc", 3, true }, // no number reads as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.AddRecordDefinition(c.ref, c.count), c.ok) << c.ref << " " << c.count;
    // Three are accepted. Keys stay the text as given, so "abc" is an entry of its own beside "0".
    EXPECT_EQ(d.RecordDefinitions().size(), 3);
    // Adding an existing key again replaces its count; it does not add a second entry.
    d.AddRecordDefinition("0", 9);
    EXPECT_EQ(d.RecordDefinitions().value("0"), 9);
    d.RemoveAllRecordDefinitions();
    EXPECT_TRUE(d.RecordDefinitions().isEmpty());
}

TEST(RecordDefinitions, WithoutDefinitionsTheFlagDecides)
{
    CKVBReaderDevice d;
    CRawRecord r = Record({ "****", "****", "0005", "****" });
    // Without definitions the flag decides. With false the record is refused, and the check below
    // shows it stays as it was.
    EXPECT_FALSE(d.MatchRecordDefinition(r, false));
    EXPECT_EQ(r.GetValueCount(), 4); // refused: unchanged
    // With true, the two leading missing words are dropped and the later missing word stays.
    EXPECT_TRUE(d.MatchRecordDefinition(r, true));
    EXPECT_EQ(r.Values(), Values({ "0005", "****" }));
    CRawRecord stars = Record({ "****", "****" });
    EXPECT_FALSE(d.MatchRecordDefinition(stars, false));
    CRawRecord empty;
    // An empty record is refused even when the flag allows records without a definition.
    EXPECT_FALSE(d.MatchRecordDefinition(empty, true));
}

// The KVB reader sends one record a slot, and a record's time comes from
// its place: without definitions a record of missing words only is kept as
// read. Leading missing words before others still go (a time stamp after
// them is found), a lone missing word (the end of a text line the reader
// answers with) is no record, and with definitions the record is judged by
// them.
TEST(RecordDefinitions, ReaderKeepsARecordOfMissingWordsOnly)
{
    // Each case has `definitions`, which adds a "512" definition of 4 values, and `kept`, the
    // values expected after the record is accepted.
    struct Case {
        const char* name;
        std::initializer_list<const char*> values;
        bool definitions;
        bool accepted;
        std::initializer_list<const char*> kept;
    };
    const Case cases[] = {
        { "four missing words", { "****", "****", "****", "****" }, false, true, { "****", "****", "****", "****" } },
        { "two missing words", { "****", "****" }, false, true, { "****", "****" } },
        { "a lone missing word", { "****" }, false, false, {} },
        { "missing words before a time stamp", { "****", "****", "0007", "24", "05", "01", "09", "00" }, false, true,
            { "0007", "24", "05", "01", "09", "00" } },
        { "missing words before a measurement", { "****", "4490", "****", "0512" }, false, true, { "4490", "****", "0512" } },
        { "four missing words, with definitions", { "****", "****", "****", "****" }, true, false, {} },
    };
    // Both reader types must behave alike. Each gets a new device from fresh prototypes.
    for (const char* type : { "KVB 4490 -> KVB Reader 4495", "KVB 4490E -> KVB Reader 4495" }) {
        const auto reader = MakeDevice(MakeDeviceTypes(), QString::fromLatin1(type));
        ASSERT_TRUE(reader);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(type) + ": " + c.name);
            // Definitions are cleared for every case, so a "512" added for one case cannot decide
            // the next one.
            reader->RemoveAllRecordDefinitions();
            if (c.definitions)
                ASSERT_TRUE(reader->AddRecordDefinition("512", 4));
            CRawRecord r = Record(c.values);
            ASSERT_EQ(reader->MatchRecordDefinition(r, true), c.accepted);
            // A refused record must come back exactly as it went in, and an accepted one holds
            // only the kept values.
            EXPECT_EQ(r.Values(), c.accepted ? Values(c.kept) : Values(c.values)); // refused: unchanged
        }
    }
}

// Printout devices keep dropping a record of missing words only.
TEST(RecordDefinitions, PrintoutDevicesDropARecordOfMissingWordsOnly)
{
    // Only the printout types are checked. Unlike the readers, they refuse an all-missing record
    // even with the flag set, yet they still strip a leading missing word ahead of a measurement.
    for (const auto& type : MakeDeviceTypes()) {
        if (type->GetKind() != CComDevice::KindPrintout)
            continue;
        SCOPED_TRACE(type->TypeName().toStdString());
        CRawRecord r = Record({ "****", "****", "****", "****" });
        EXPECT_FALSE(type->MatchRecordDefinition(r, true));
        CRawRecord measured = Record({ "****", "4490", "****" });
        ASSERT_TRUE(type->MatchRecordDefinition(measured, true));
        EXPECT_EQ(measured.Values(), Values({ "4490", "****" }));
    }
}

TEST(RecordDefinitions, ReferenceMatchesWithinOne)
{
    CKVBReaderDevice d;
    // The reference is compared as a number, within one either way. So 99, 100 and "0101" (101)
    // match, while 98 and 102 do not.
    d.AddRecordDefinition("100", 3);
    struct { const char* first; bool accepted; } cases[] = {
        { "98", false }, { "99", true }, { "100", true }, { "0101", true }, { "102", false } };
    for (const auto& c : cases) {
        CRawRecord r = Record({ c.first, "1", "2" });
        EXPECT_EQ(d.MatchRecordDefinition(r, true), c.accepted) << c.first;
    }
    CRawRecord shorter = Record({ "100", "1" });
    // The value count must fit as well. Two values cannot meet a definition of three, even when
    // the reference matches.
    EXPECT_FALSE(d.MatchRecordDefinition(shorter, true));
}

TEST(RecordDefinitions, SurplusMissingValuesAreDroppedFirstToLast)
{
    CKVBReaderDevice d;
    d.AddRecordDefinition("100", 3);
    // Four values against a definition of three leave one surplus. The first missing word after
    // the reference is the one dropped, so {100, 5, ****} remains.
    CRawRecord r = Record({ "100", "****", "5", "****" });
    ASSERT_TRUE(d.MatchRecordDefinition(r, true));
    EXPECT_EQ(r.Values(), Values({ "100", "5", "****" }));
    CRawRecord noStars = Record({ "100", "1", "2", "3" });
    // With no missing word to drop, the surplus cannot go: the record is refused and keeps all
    // four values.
    EXPECT_FALSE(d.MatchRecordDefinition(noStars, true));
    EXPECT_EQ(noStars.GetValueCount(), 4);
}

// A failed attempt on one definition must not spoil the next one.
TEST(RecordDefinitions, FailedAttemptKeepsTheRecordForTheNextDefinition)
{
    // The definition "100" needs 5 values and cannot match the 4 given. The definition "101" takes
    // 4 values, and 100 lies within one of 101, so it accepts. The record must still hold every
    // value, because no trial may strip it.
    CKVBReaderDevice d;
    d.AddRecordDefinition("100", 5);
    d.AddRecordDefinition("101", 4);
    CRawRecord r = Record({ "100", "****", "5", "****" });
    ASSERT_TRUE(d.MatchRecordDefinition(r, true));
    EXPECT_EQ(r.Values(), Values({ "100", "****", "5", "****" }));
}

TEST(RecordDefinitions, ExactMatchComparesTheText)
{
    CKVBReaderDevice d;
    // IsExactDefinition needs a key equal to the first value as text and exactly that many values.
    // Without definitions it is false.
    EXPECT_FALSE(d.IsExactDefinition(Record({ "100", "1" })));
    d.AddRecordDefinition("100", 2);
    EXPECT_TRUE(d.IsExactDefinition(Record({ "100", "1" })));
    // "0100" is the same number as 100 but not the same text, so it is not an exact match.
    EXPECT_FALSE(d.IsExactDefinition(Record({ "0100", "1" })));
    EXPECT_FALSE(d.IsExactDefinition(Record({ "100", "1", "2" })));
    EXPECT_FALSE(d.IsExactDefinition(Record({})));
}

TEST(PortMap, WalkOrderIsMostRecentFirstWithPort16Last)
{
    // ports() lists the ports newest first, except port 16, which always comes last whatever its
    // order of entry.
    PortMap<int> m;
    m.set(3, 30);
    m.set(1, 10);
    m.set(16, 160);
    EXPECT_EQ(m.ports(), (std::vector<int> { 1, 3, 16 }));
    // Setting a port that is already present only replaces the value.
    m.set(3, 31); // replacing keeps the place
    EXPECT_EQ(m.ports(), (std::vector<int> { 1, 3, 16 }));
    EXPECT_EQ(*m.find(3), 31);
    EXPECT_EQ(m.take(3), 31);
    // A port that was taken out and set again counts as the newest.
    m.set(3, 32); // entered again: most recent
    m.set(12, 120);
    EXPECT_EQ(m.ports(), (std::vector<int> { 12, 3, 1, 16 }));
    // Taking an absent port gives the default int, 0, and does not create an entry.
    EXPECT_EQ(m.take(7), 0);
    EXPECT_FALSE(m.contains(7));
}

} // namespace
