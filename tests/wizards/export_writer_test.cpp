// The ASCII column export writer: value formats, time texts, rows, label
// line, separators, record steps, channel order and the failure results.
#include "tests/wizards/wizardstores.h"
#include "wizards/columnwriter/core/asciiexport.h"
#include "wizards/columnwriter/core/numbertext.h"
#include "wizards/columnwriter/core/timeformatter.h"

#include "platform/cnumbers.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include <climits>
#include <random>

using namespace marlog::columnwriter;

namespace {

const TimeTag kT0 = TimeTag::fromParts(2001, 2, 3, 4, 5, 6);

// Keeps the result and the bytes from one call together, so a test can check both, including the
// partial output of a failing export.
struct Exported {
    ExportResult result;
    QByteArray text;
};

// Writes into an in-memory buffer opened write-only and passes both fixture stores. The bytes are
// returned whatever the result, so a header written before a failure stays visible.
Exported Export(WizardStores& st, const ExportSettings& s, const ExportHooks& hooks = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const ExportResult r = WriteAsciiExport(st.raw.get(), st.eng.get(), s, &buffer, hooks);
    return { r, bytes };
}

// Default settings with time tags off, so rows start with record data. The TAB channel separator
// and CR LF record separator still come from the defaults.
ExportSettings Plain()
{
    ExportSettings s;
    s.timeTags = false;
    return s;
}

// The sign takes one of the four places, so -1 gives "-001" and -12 gives "-012". Wider values, up
// to INT_MIN and INT_MAX, are written in full without cutting.
TEST(ExportNumbers, RawWordsAreFourWideWithTheSignCounted)
{
    const struct {
        std::int32_t word;
        const char* text;
    } cases[] = {
        { -1, "-001" }, { 7, "0007" }, { 12345, "12345" }, { 0, "0000" }, { -12, "-012" },
        { -1234, "-1234" }, { INT_MIN, "-2147483648" }, { INT_MAX, "2147483647" },
    };
    for (const auto& c : cases) {
        std::string out;
        AppendRawWord(out, c.word);
        EXPECT_EQ(out, c.text) << c.word;
    }
}

// The exponent is taken after rounding to six decimals. So 9.9999996 becomes "+1.000000e+001", not
// "+9.999999e+000" or "+10.000000e+000".
TEST(ExportNumbers, EngineeringValuesCarrySignAndThreeDigitExponent)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        { 12.5, "+1.250000e+001" }, { -1.0, "-1.000000e+000" }, { 0.0, "+0.000000e+000" },
        { 1e-300, "+1.000000e-300" }, { 9.9999996, "+1.000000e+001" }, { -0.00012345678, "-1.234568e-004" },
    };
    for (const auto& c : cases) {
        std::string out;
        AppendEngValue(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

// Compares against the C formatter with "%+.06e" over 20000 random values. The fixed seed makes
// every run check the same values. ASSERT stops at the first mismatch instead of reporting
// thousands.
TEST(ExportNumbers, EngineeringValuesMatchTheCFormatter)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-200, 200);
    for (int i = 0; i < 20000; ++i) {
        // ldexp spreads the values over binary exponents -200 to 200, so very small and very large
        // magnitudes are both covered.
        const double v = std::ldexp(mantissa(rng), exponent(rng));
        std::string out;
        AppendEngValue(out, v);
        ASSERT_EQ(QByteArray::fromStdString(out), marlog::CFormatBytes("%+.06e", v)) << v;
    }
    // NaN and both infinities need only match whatever the C formatter writes for them.
    for (double v : { std::nan(""), HUGE_VAL, -HUGE_VAL }) {
        std::string out;
        AppendEngValue(out, v);
        EXPECT_EQ(QByteArray::fromStdString(out), marlog::CFormatBytes("%+.06e", v));
    }
}

// TimeFormatter must give byte for byte the text of TimeTag::format. The patterns include locale
// conversions, unknown specifiers such as %q, a lone trailing %, text without specifiers and an
// empty pattern.
TEST(ExportTimes, FormatterGivesTheTimeTagsOwnText)
{
    const char* patterns[] = {
        "%m.%d.%Y %H:%M:%S", "%d.%m.%Y %H:%M:%S", "%c|%x|%X", "%I %p %j %U %W %w %a %A %b %B %y",
        "%Y%m%d%H%M%S%%", "%q %z%Z %", "plain", "",
    };
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> dates(-700000.0, 3000000.0);
    // Negative day numbers and fractions just below a whole day probe the carry into the next
    // second and day. The 300 seeded random dates add broad coverage.
    std::vector<double> values { 0.0, -0.25, -1.25, 36526.5, 36526.999999, 36526.9999999, 2958465.99999999,
                                 -657434.0, -657435.0, 3000000.0 };
    for (int i = 0; i < 300; ++i)
        values.push_back(dates(rng));
    for (const char* pattern : patterns) {
        TimeFormatter f { QString::fromLatin1(pattern) };
        for (double d : values) {
            const TimeTag tag = TimeTag::fromDate(d);
            ASSERT_EQ(QByteArray::fromStdString(f.Format(tag)), tag.format(QString::fromLatin1(pattern)).toLatin1())
                << pattern << " " << d;
        }
    }
    // A default-constructed TimeTag makes Append return false and add nothing. This lets callers
    // leave out the time column for records without a time.
    TimeFormatter f { QString::fromLatin1(kDefaultExportDateFormat) };
    std::string out;
    EXPECT_FALSE(f.Append(TimeTag(), out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(f.Format(kT0), "02.03.2001 04:05:06");
}

// The first record has a time and leads with it. The second has none, so its row has no time
// column at all and starts with 12345. Rows may also differ in length.
TEST(ExportRows, RawRowsWithTimeTagsAndMissingWords)
{
    WizardStores st;
    st.addRaw({ 1, -1, 7 }, kT0);
    st.addRaw({ 12345, 2 });
    ExportSettings s; // defaults: TAB, CR LF, time tags on
    const Exported r = Export(st, s);
    EXPECT_EQ(r.result, ExportResult::Written);
    EXPECT_EQ(r.text, QByteArray("02.03.2001 04:05:06\t0001\t-001\t0007\r\n"
                                 "12345\t0002\r\n"));
}

// Of ten records only 0, 3, 6 and 9 are written. The record-number column shows each record's own
// index, not a row count. The progress hook is called once per written record with that same
// index.
TEST(ExportRows, EveryNthRecordKeepsItsIndex)
{
    WizardStores st;
    for (int i = 0; i < 10; ++i)
        st.addRaw({ 100 + i });
    ExportSettings s = Plain();
    s.recordNumbers = true;
    s.everyNth = 3;
    s.channelSeparator = SepSpace;
    std::vector<std::int64_t> progress;
    ExportHooks hooks;
    hooks.progress = [&](std::int64_t i) { progress.push_back(i); };
    const Exported r = Export(st, s, hooks);
    EXPECT_EQ(r.text, QByteArray("0 0100\r\n3 0103\r\n6 0106\r\n9 0109\r\n"));
    EXPECT_EQ(progress, (std::vector<std::int64_t> { 0, 3, 6, 9 }));
}

// Channel numbers in the order text count from 1: "12" picks the twelfth word. Each case's comment
// states the rule it pins down.
TEST(ExportRows, CustomChannelOrder)
{
    const struct {
        const char* order;
        WordArray words;
        const char* row;
    } cases[] = {
        { "3,1", { 1, 2, 3, 4 }, "0003,0001" },
        { "3, 1, 12", { 1, 2, 3, 4 }, "0003,0001" },
        { "12", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, "0012" },
        { "9,2", { 1, 2, 3, 4 }, ",0002" },          // the first entry names no channel of the record
        { "0,2", { 1, 2, 3, 4 }, ",0002" },          // 0 names no channel either
        { "2 2 x2", { 1, 2, 3 }, "0002,0002,0002" }, // repeats; any non-digit separates
        { "1,2,3,4,5", { 5, 6 }, "0005,0006" },      // entries past the record's length are not used
        { "99999999999999,1", { 1, 2 }, ",0001" },   // a huge number saturates and names no channel
    };
    // Each case gets fresh stores so that records never carry over between cases.
    for (const auto& c : cases) {
        WizardStores st;
        st.addRaw(c.words);
        ExportSettings s = Plain();
        s.channelSeparator = SepComma;
        s.standardOrder = false;
        s.orderText = QString::fromLatin1(c.order);
        EXPECT_EQ(Export(st, s).text, QByteArray(c.row) + "\r\n") << c.order;
    }
}

// The index selects the separator. SepFree uses separatorText as given, so several characters are
// allowed, and an empty text joins the fields directly. The leading 0 is the record number.
TEST(ExportRows, Separators)
{
    const struct {
        int index;
        const char* free;
        const char* row;
    } cases[] = {
        { SepTab, "", "0\t0001\t0002" },     { SepSpace, "", "0 0001 0002" },
        { SepComma, "", "0,0001,0002" },     { SepSemicolon, "", "0;0001;0002" },
        { SepUnderscore, "", "0_0001_0002" }, { SepFree, " | ", "0 | 0001 | 0002" },
        { SepFree, "", "000010002" },
    };
    for (const auto& c : cases) {
        WizardStores st;
        // An invalid time tag is passed, so no time column can appear whatever the time setting.
        st.addRaw({ 1, 2 }, TimeTag());
        ExportSettings s = Plain();
        s.recordNumbers = true;
        s.channelSeparator = c.index;
        s.separatorText = QString::fromLatin1(c.free);
        EXPECT_EQ(Export(st, s).text, QByteArray(c.row) + "\r\n") << c.index << c.free;
    }
}

// The header lines end with CR LF even though the record separator is LF. The label line has a
// blank record-number field, blanks as wide as the time text, and one "Ch n" label per channel up
// to the longest record. It ends with a separator and a blank line. The end mark follows one more
// record separator and itself ends with CR LF.
TEST(ExportLayout, HeaderLabelLineAndEndMarks)
{
    WizardStores st;
    st.addRaw({ 1, 2 }, kT0);
    st.addRaw({ 3, 4, 5 }, kT0 + DateSpan::fromSeconds(60));
    ExportSettings s;
    s.recordNumbers = true;
    s.header = true;
    s.headerText = QStringLiteral("Line one\r\nLine two");
    s.labelLine = true;
    s.recordSeparator = RecLf;
    s.endOfFileMark = EofHash;
    EXPECT_EQ(Export(st, s).text, QByteArray("Line one\r\nLine two\r\n"
                                             " \t                   \tCh 1\tCh 2\tCh 3\t\n\n"
                                             "0\t02.03.2001 04:05:06\t0001\t0002\n"
                                             "1\t02.03.2001 04:06:06\t0003\t0004\t0005\n"
                                             "\n#\r\n"));
    // The stores are reused with the extras turned off, so only the tail is checked: "}" behaves
    // as "#" did, after an extra CR LF.
    s.endOfFileMark = EofBrace;
    s.labelLine = false;
    s.header = false;
    s.recordNumbers = false;
    s.recordSeparator = RecCrLf;
    EXPECT_TRUE(Export(st, s).text.endsWith("0005\r\n\r\n}\r\n"));
}

// Engineering labels are padded wider than raw ones. With the order "3,0,1", both the label line
// and the rows carry channels 3 and 1 only.
TEST(ExportLayout, LabelLineInEngineeringModeAndCustomOrder)
{
    WizardStores st;
    for (int i = 0; i < 2; ++i) {
        st.addRaw({ 1, 2, 3 });
        st.addEng({ 12.5, -1.0, 0.0 });
    }
    ExportSettings s = Plain();
    s.engineering = true;
    s.labelLine = true;
    s.standardOrder = false;
    s.orderText = QStringLiteral("3,0,1");
    s.channelSeparator = SepSemicolon;
    const Exported r = Export(st, s);
    EXPECT_EQ(r.text, QByteArray("Ch  3        ;Ch  1        ;\r\n\r\n"
                                 "+0.000000e+000;+1.250000e+001\r\n"
                                 "+0.000000e+000;+1.250000e+001\r\n"));
}

// With no records, the header and the label line are still written, but the "#" end mark is not.
// The time-stamp question is never asked.
TEST(ExportLayout, NoRecordsGiveHeaderAndLabelsOnly)
{
    WizardStores st;
    ExportSettings s;
    s.header = true;
    s.headerText = QStringLiteral("H");
    s.labelLine = true;
    s.recordNumbers = true;
    s.endOfFileMark = EofHash;
    bool asked = false;
    ExportHooks hooks;
    hooks.removeTimeStamps = [&] { return asked = true; };
    const Exported r = Export(st, s, hooks);
    EXPECT_EQ(r.result, ExportResult::NoRecords);
    EXPECT_EQ(r.text, QByteArray("H\r\n \t\r\n\r\n")); // no time width: record 0 is never read
    EXPECT_FALSE(asked);
    EXPECT_EQ(ExportResultMessage(r.result), QStringLiteral("No records available !"));
}

// The count comes from the engineering store, and here it is one over kMaxExportRecords. The
// header is written before the count is checked, so it is the only output.
TEST(ExportLayout, TooManyRecordsWriteNoRows)
{
    struct HugeEngdata : fakes::FakeEngdata {
        HRESULT GetRecordCount(std::int32_t* c) override
        {
            *c = std::int32_t(kMaxExportRecords + 1);
            return S_OK;
        }
    };
    WizardStores st;
    // The fixture's engineering store is released before the fake that reports the huge count
    // replaces it.
    st.eng.reset();
    st.eng = ComPtr<fakes::FakeEngdata>(new HugeEngdata);
    ExportSettings s = Plain();
    s.engineering = true;
    s.header = true;
    s.headerText = QStringLiteral("H");
    const Exported r = Export(st, s);
    EXPECT_EQ(r.result, ExportResult::TooManyRecords);
    EXPECT_EQ(r.text, QByteArray("H\r\n"));
    EXPECT_EQ(ExportResultMessage(r.result), QStringLiteral("Number of records exceeded 2147473648"));
}

// A missing raw store gives NoData even for a raw export. A missing engineering store gives NoData
// only when engineering is on. In both cases not even the header is written.
TEST(ExportLayout, MissingStoresWriteNothing)
{
    WizardStores st;
    st.addRaw({ 1 });
    ExportSettings s;
    s.header = true;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteAsciiExport(nullptr, st.eng.get(), s, &buffer), ExportResult::NoData);
    s.engineering = true;
    EXPECT_EQ(WriteAsciiExport(st.raw.get(), nullptr, s, &buffer), ExportResult::NoData);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(ExportResultMessage(ExportResult::NoData), QStringLiteral("No data to Export !"));
    // A raw export needs no engineering store.
    s.engineering = false;
    s.header = false;
    s.timeTags = false;
    EXPECT_EQ(WriteAsciiExport(st.raw.get(), nullptr, s, &buffer), ExportResult::Written);
    EXPECT_EQ(bytes, QByteArray("0001\r\n"));
}

// The buffer is open only for reading, so every write is refused and the export reports
// WriteFailed.
TEST(ExportLayout, RefusedWritesAreReported)
{
    WizardStores st;
    st.addRaw({ 1 });
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(WriteAsciiExport(st.raw.get(), st.eng.get(), Plain(), &buffer), ExportResult::WriteFailed);
}

// The records at index 1 and 2, each with six raw words led by 7, are treated here as time stamps.
// The question is asked once per export, not once per such record. If they are removed, the
// remaining rows keep their original indices 0 and 3.
TEST(ExportEngineering, TimeStampQuestionAskedOnceAndHonoured)
{
    for (bool remove : { true, false }) {
        WizardStores st;
        st.addRaw({ 1, 2, 3 });
        st.addEng({ 1.0, 2.0, 3.0 }, kT0);
        st.addRaw({ 7, 1, 2, 3, 4, 5 });
        st.addEng({ 7.0, 1.0, 2.0 }, kT0);
        st.addRaw({ 7, 1, 2, 3, 4, 6 });
        st.addEng({ 7.0, 1.0, 3.0 });
        st.addRaw({ 4, 5, 6 });
        st.addEng({ 4.0, 5.0, 6.0 });
        ExportSettings s = Plain();
        s.engineering = true;
        s.recordNumbers = true;
        s.standardOrder = false;
        s.orderText = QStringLiteral("2");
        s.channelSeparator = SepSpace;
        int asked = 0;
        ExportHooks hooks;
        hooks.removeTimeStamps = [&] {
            ++asked;
            return remove;
        };
        const Exported r = Export(st, s, hooks);
        EXPECT_EQ(asked, 1);
        if (remove)
            EXPECT_EQ(r.text, QByteArray("0 +2.000000e+000\r\n3 +5.000000e+000\r\n"));
        else // time stamps always in standard order
            EXPECT_EQ(r.text, QByteArray("0 +2.000000e+000\r\n"
                                         "1 +7.000000e+000 +1.000000e+000 +2.000000e+000\r\n"
                                         "2 +7.000000e+000 +1.000000e+000 +3.000000e+000\r\n"
                                         "3 +5.000000e+000\r\n"));
    }
}

// The engineering export writes the engineering time, one second later, and only as many rows as
// the engineering store holds. The raw export writes both records with their raw times.
TEST(ExportEngineering, TimesComeFromTheEngineeringStore)
{
    WizardStores st;
    st.addRaw({ 1 }, kT0);
    st.addEng({ 2.5 }, kT0 + DateSpan::fromSeconds(1));
    st.addRaw({ 2 }, kT0); // no engineering entry: the raw time, no values
    ExportSettings s;
    s.engineering = true;
    EXPECT_EQ(Export(st, s).text, QByteArray("02.03.2001 04:05:07\t+2.500000e+000\r\n"));
    s.engineering = false;
    EXPECT_EQ(Export(st, s).text, QByteArray("02.03.2001 04:05:06\t0001\r\n02.03.2001 04:05:06\t0002\r\n"));
}

// A document whose records were edited after its engineering values were
// computed: an engineering export recalculates them before it reads the
// count or a record, and writes the values and times of the records as
// they stand; values up to date are not recalculated, a raw export never
// recalculates, and a recalculation that fails writes nothing at all.
TEST(ExportEngineering, ValuesThatLagTheRecordsAreRecalculatedFirst)
{
    // The label line in each expected text shows the channel count of the data it comes from. The
    // old values have two channels and the recalculated ones have three.
    const QByteArray stale = "                   \tCh  1        \tCh  2        \t\r\n\r\n"
                             "02.03.2001 04:05:06\t+1.000000e+000\t+2.000000e+000\r\n";
    const QByteArray fresh = "                   \tCh  1        \tCh  2        \tCh  3        \t\r\n\r\n"
                             "02.03.2001 04:06:06\t+1.500000e+000\t+2.500000e+000\r\n"
                             "02.03.2001 04:07:06\t+3.500000e+000\t+4.500000e+000\t+5.500000e+000\r\n";
    const QByteArray raw = "                   \tCh 1\tCh 2\tCh 3\t\r\n\r\n"
                           "02.03.2001 04:06:06\t0010\t0020\r\n"
                           "02.03.2001 04:07:06\t0030\t0040\t0050\r\n";
    // The dirty flag decides whether values lag the records. The events string lists the hook and
    // recalculation calls in their order. A recalculation is framed by busy and idle even when it
    // fails, and a failure writes not even the header.
    const struct {
        const char* name;
        bool engineering;
        BOOL dirty;
        HRESULT failure;
        ExportResult result;
        const char* events;
        QByteArray text;
    } cases[] = {
        { "engineering, values lag the records", true, TRUE, S_OK, ExportResult::Written, "busy recalculate idle",
          "H\r\n" + fresh },
        { "engineering, values up to date", true, FALSE, S_OK, ExportResult::Written, "", "H\r\n" + stale },
        { "raw, values lag the records", false, TRUE, S_OK, ExportResult::Written, "", "H\r\n" + raw },
        { "engineering, recalculation fails", true, TRUE, E_FAIL, ExportResult::NotRecalculated,
          "busy recalculate idle", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WizardStores st;
        st.addRaw({ 10, 20 }, kT0 + DateSpan::fromSeconds(60));
        st.addRaw({ 30, 40, 50 }, kT0 + DateSpan::fromSeconds(120));
        auto* eng = new LaggingEngdata;
        st.eng = ComPtr<fakes::FakeEngdata>(eng);
        eng->records = { { kT0, { 1.0, 2.0 } } };
        eng->fresh = { { kT0 + DateSpan::fromSeconds(60), { 1.5, 2.5 } },
                       { kT0 + DateSpan::fromSeconds(120), { 3.5, 4.5, 5.5 } } };
        eng->dirty = c.dirty;
        eng->failure = c.failure;
        QStringList events;
        // -1 means the recalculation never ran. When it does run, it records how many values had
        // been read up to then, which must be 0.
        int readsBefore = -1;
        eng->onRecalculate = [&] {
            events << QStringLiteral("recalculate");
            readsBefore = eng->valueReads;
        };
        ExportHooks hooks;
        hooks.recalculating = [&](bool busy) { events << QString::fromLatin1(busy ? "busy" : "idle"); };
        ExportSettings s;
        s.engineering = c.engineering;
        s.header = true;
        s.headerText = QStringLiteral("H");
        s.labelLine = true;
        const Exported r = Export(st, s, hooks);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.text.toStdString(), c.text.toStdString());
        EXPECT_EQ(events.join(QLatin1Char(' ')).toStdString(), c.events);
        // Exactly the cases with a non-empty events string expect one recalculation.
        EXPECT_EQ(eng->recalculations, c.events[0] ? 1 : 0);
        if (eng->recalculations > 0) {
            EXPECT_EQ(readsBefore, 0);
        }
        // A raw export, or an export that ends without writing, must never read an engineering
        // value.
        if (!c.engineering || c.result != ExportResult::Written) {
            EXPECT_EQ(eng->valueReads, 0);
        }
    }
    EXPECT_EQ(ExportResultMessage(ExportResult::NotRecalculated),
              QStringLiteral("The engineering values could not be recalculated from the records.\n"
                             "Nothing has been exported."));
}

// The preset resets the layout: a space between channels, CR LF, no extras, standard order, every
// record and no end mark. It leaves the three texts as they were.
TEST(ExportSettingsPresets, PresetsSetTheLayoutAndKeepTheTexts)
{
    ExportSettings s;
    s.headerText = QStringLiteral("keep");
    s.orderText = QStringLiteral("2,1");
    s.separatorText = QStringLiteral("|");
    s.header = s.recordNumbers = s.labelLine = true;
    s.standardOrder = false;
    s.everyNth = 5;
    s.recordSeparator = RecLf;
    s.endOfFileMark = EofBrace;
    Apply6237Preset(s);
    EXPECT_EQ(ChannelSeparatorBytes(s), QByteArray(" "));
    EXPECT_EQ(RecordSeparatorBytes(s), QByteArray("\r\n"));
    EXPECT_FALSE(s.header || s.recordNumbers || s.timeTags || s.labelLine);
    EXPECT_TRUE(s.standardOrder);
    EXPECT_EQ(s.everyNth, 1);
    EXPECT_EQ(s.endOfFileMark, EofNone);
    EXPECT_EQ(s.headerText, QStringLiteral("keep"));
    EXPECT_EQ(s.orderText, QStringLiteral("2,1"));
    EXPECT_EQ(s.separatorText, QStringLiteral("|"));
    // The standard preset switches the channel separator back to TAB.
    ApplyStandardAsciiPreset(s);
    EXPECT_EQ(ChannelSeparatorBytes(s), QByteArray("\t"));
}

} // namespace
