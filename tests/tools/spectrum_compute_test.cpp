// The spectrum computation: the series read from a document, the refusals,
// the cut or padded block, the segments, the averaging and the bin axis.
#include "tools/common/recordvalues.h"
#include "tools/spectrumplot/core/spectrumcompute.h"

#include "components/dsp/dsptransform.h"
#include "spectrum_fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace spectrumfakes;

namespace {

// The real component, recording the blocks it transforms and the windows
// asked for.
struct RecordingDsp : ComObject<IDspTransform, TimeWindows> {
    // Every call RecordingDsp forwards ends up in this real transform, so the results are the
    // component's own.
    ComPtr<DspTransform> real { new DspTransform };
    // A copy of each block handed to ForwardFFT, in call order; the tests expect one per segment.
    std::vector<std::vector<double>> transformed;
    // Length of every series a window function was applied to, in call order.
    std::vector<std::size_t> windowedLengths;

    HRESULT ForwardFFT(const std::vector<double>* in, ComplexArray* out) override
    {
        transformed.push_back(*in);
        return real->ForwardFFT(in, out);
    }
    // The reserved slots are not forwarded.
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT PowerSpectrum(std::vector<double>* p, const ComplexArray* s) override { return real->PowerSpectrum(p, s); }
    HRESULT AverageSpectrum(ComplexArray* m, const ComplexArray* s, std::int32_t k) override
    {
        return real->AverageSpectrum(m, s, k);
    }
    // Each window records the length it was given before the real one runs.
    HRESULT Hanning(std::vector<double>* s) override { windowedLengths.push_back(s->size()); return real->Hanning(s); }
    HRESULT Hamming(std::vector<double>* s) override { windowedLengths.push_back(s->size()); return real->Hamming(s); }
    HRESULT Gaussian(std::vector<double>* s) override { windowedLengths.push_back(s->size()); return real->Gaussian(s); }
    HRESULT Tapered(std::vector<double>* s) override { windowedLengths.push_back(s->size()); return real->Tapered(s); }
};

// A computation wired to fake raw and engineering documents, with the recording component serving
// as both transform and window source.
struct Fixture {
    Document doc;
    ComPtr<RecordingDsp> dsp { new RecordingDsp };
    SpectrumComputation comp;
    QStringList messages;
    std::vector<bool> errorIcons;

    Fixture()
    {
        comp.rawdata = doc.raw.get();
        comp.engdata = doc.eng.get();
        comp.transform = dsp.get();
        comp.windows = dsp.get();
        comp.settings.engineering = true;
        // Tests start from the engineering series with the square window; the raw-word and window
        // tests change these.
        comp.settings.window = WindowSquare;
        // Messages and their error flags go into two lists kept in step, one entry each per
        // message.
        comp.message = [this](const QString& text, bool error) {
            messages << text;
            errorIcons.push_back(error);
        };
    }
    // Channel 1 holds value(r); channel 2 holds r + 1.
    template <class F>
    void series(int n, F value)
    {
        // Channel 2's values r + 1 are never zero, so a transformed block shows which record each
        // value came from and where zero padding starts.
        doc.fillEng(n, 2, [&](int r, int c) { return c == 0 ? value(r) : double(r + 1); });
    }
};

std::vector<double> Range(int from, int to) // from..to inclusive, as doubles
{
    std::vector<double> v;
    for (int i = from; i <= to; ++i)
        v.push_back(double(i));
    return v;
}

TEST(SpectrumCompute, TransformedBlocksAndSegments)
{
    struct Case {
        int values;
        bool zeroPad;
        int averages;
        int length, segments; // L and K
        int firstIndex;       // index of the first transformed value
    };
    // The cut: n is the next power of two, h = n / 2 values are kept, starting s = d / 2 past the
    // first, where d = values − h (s = d when d ≤ 1). For 1000 values: n = 1024, h = 512, d = 488,
    // s = 244; four averages split the 512 into segments of 128 from indices 244, 372, 500 and
    // 628. A power of two, as 1024 or 8, is kept whole.
    const Case cases[] = {
        { 5, false, 1, 4, 1, 1 },      // n = 8, h = 4, d = 1: the first value is dropped
        { 6, false, 1, 4, 1, 1 },      // d = 2, s = 1
        { 1000, false, 1, 512, 1, 244 },
        { 1000, false, 4, 128, 4, 244 },
        { 1024, false, 2, 512, 2, 0 }, // no cut
        { 1000, true, 4, 1024, 1, 0 }, // padding ignores the averages
        { 8, false, 1, 8, 1, 0 },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.series(c.values, [](int) { return 1.0; });
        f.comp.settings.zeroPad = c.zeroPad;
        f.comp.settings.averages = c.averages;
        ASSERT_TRUE(f.comp.ComputeSpectrum(2)) << c.values;
        EXPECT_EQ(f.comp.segmentLength, c.length) << c.values;
        EXPECT_EQ(f.comp.segmentCount, c.segments) << c.values;
        ASSERT_EQ(f.dsp->transformed.size(), std::size_t(c.segments)) << c.values;
        // One spectrum value per pair of values in a segment.
        EXPECT_EQ(f.comp.spectrum.size(), std::size_t(c.length / 2)) << c.values;
        for (int j = 0; j < c.segments; ++j) {
            const auto& block = f.dsp->transformed[std::size_t(j)];
            ASSERT_EQ(block.size(), std::size_t(c.length));
            // Channel 2 holds record number + 1, so a value names its index.
            const int first = c.firstIndex + j * c.length;
            for (int k = 0; k < c.length; ++k) {
                // Past the series the block holds zero padding.
                const double expected = first + k < c.values ? double(first + k + 1) : 0.0;
                ASSERT_EQ(block[std::size_t(k)], expected) << c.values << " segment " << j << " value " << k;
            }
        }
    }
}

TEST(SpectrumCompute, UnusableAveragesFallBackToOneSegment)
{
    // Zero, negative, and more averages than 64 values can fill each fall back to one segment of
    // all 64 values, 64 being a power of two.
    for (int averages : { 0, -3, 5000 }) {
        Fixture f;
        f.series(64, [](int r) { return double(r % 7); });
        f.comp.settings.averages = averages;
        ASSERT_TRUE(f.comp.ComputeSpectrum(1)) << averages;
        EXPECT_EQ(f.comp.segmentCount, 1) << averages;
        EXPECT_EQ(f.comp.segmentLength, 64) << averages;
    }
    // Three averages of 512 kept values: 170 each, the last two unused.
    Fixture f;
    f.series(512, [](int r) { return double(r + 1); });
    f.comp.settings.averages = 3;
    ASSERT_TRUE(f.comp.ComputeSpectrum(1));
    EXPECT_EQ(f.comp.segmentLength, 170);
    ASSERT_EQ(f.dsp->transformed.size(), 3u);
    // Segments cover indices 0–169, 170–339 and 340–509; index 509 holds 510.
    EXPECT_EQ(f.dsp->transformed[2].back(), 510.0);
    // Half the segment length of 170.
    EXPECT_EQ(f.comp.spectrum.size(), 85u);
}

TEST(SpectrumCompute, RefusalsAndTheirMessages)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        const char* message; // null: accepted
        bool error;
    };
    // Zeros with one nonzero value count as a usable series.
    std::vector<double> oneSpike(40, 0.0);
    oneSpike[17] = 3.0;
    // Empty and all-zero series are refused with the error flag set; four values are too few, five
    // are the fewest taken; 65536 values are accepted and 65537 refused, the last two without the
    // error flag.
    const Case cases[] = {
        { "no values", {}, kAllZerosText, true },
        { "short zeros", { 0.0, 0.0, 0.0 }, kAllZerosText, true },
        { "long zeros", std::vector<double>(100, 0.0), kAllZerosText, true },
        { "four values", { 1, 2, 3, 4 }, kTooSmallText, false },
        { "five values", { 1, 2, 3, 4, 5 }, nullptr, false },
        { "one spike", oneSpike, nullptr, false },
        { "too long", std::vector<double>(65537, 1.0), kTooLargeText, false },
        { "longest", std::vector<double>(65536, 1.0), nullptr, false },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.series(int(c.values.size()), [&](int r) { return c.values[std::size_t(r)]; });
        // Marks the previous spectrum, so the test can see a refusal leave it untouched.
        f.comp.spectrum = { 42.0 };
        const bool ok = f.comp.ComputeSpectrum(1);
        EXPECT_EQ(ok, c.message == nullptr) << c.name;
        if (c.message) {
            EXPECT_EQ(f.messages, QStringList { QString::fromLatin1(c.message) }) << c.name;
            EXPECT_EQ(f.errorIcons.front(), c.error) << c.name;
            // A refused series is never transformed.
            EXPECT_TRUE(f.dsp->transformed.empty()) << c.name;
            // The collected values stay, the previous spectrum too.
            EXPECT_EQ(f.comp.series, c.values) << c.name;
            EXPECT_EQ(f.comp.spectrum, std::vector<double> { 42.0 }) << c.name;
        } else {
            EXPECT_TRUE(f.messages.isEmpty()) << c.name;
        }
    }
}

TEST(SpectrumCompute, SineAmplitudeLandsInItsBin)
{
    Fixture f;
    const double amplitude = 2.5;
    // Eight whole cycles over 256 values on a mean of 1, with the square window: the mean lands in
    // bin 0 and the sine in bin 8, each at its own amplitude, and every other bin stays at zero.
    f.series(256, [&](int r) { return 1.0 + amplitude * std::sin(2.0 * std::numbers::pi * 8 * r / 256.0); });
    ASSERT_TRUE(f.comp.ComputeSpectrum(1));
    ASSERT_EQ(f.comp.spectrum.size(), 128u);
    EXPECT_NEAR(f.comp.spectrum[0], 1.0, 1e-9);
    EXPECT_NEAR(f.comp.spectrum[8], amplitude, 1e-9);
    for (std::size_t k = 1; k < 128; ++k)
        if (k != 8)
            EXPECT_NEAR(f.comp.spectrum[k], 0.0, 1e-9) << k;
}

// Two segments whose sines are in opposite phase: their power adds up, their
// complex spectra cancel.
TEST(SpectrumCompute, PowerAndComplexAveragingDiffer)
{
    // Four cycles in each 64-value half, the second shifted by pi; two averages make two 64-value
    // segments whose bin 4 carries the amplitude 3.
    auto value = [](int r) {
        const double phase = r < 64 ? 0.0 : std::numbers::pi;
        return 3.0 * std::sin(2.0 * std::numbers::pi * 4 * (r % 64) / 64.0 + phase) + 0.001;
    };
    for (bool complexAveraging : { false, true }) {
        Fixture f;
        f.series(128, value);
        f.comp.settings.averages = 2;
        f.comp.settings.complexAveraging = complexAveraging;
        ASSERT_TRUE(f.comp.ComputeSpectrum(1));
        ASSERT_EQ(f.comp.spectrum.size(), 32u);
        // Power averaging keeps the amplitude 3 of each segment; complex averaging adds opposite
        // phases to zero.
        EXPECT_NEAR(f.comp.spectrum[4], complexAveraging ? 0.0 : 3.0, 1e-9) << complexAveraging;
    }
}

TEST(SpectrumCompute, WindowSpansTheCollectedSeriesOnly)
{
    struct Case {
        int window;
        int values;
        bool zeroPad;
    };
    const Case cases[] = {
        { WindowHanning, 6, false }, { WindowHamming, 6, true }, { WindowGaussian, 1000, false },
        { WindowTapered, 5, true },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.series(c.values, [](int) { return 1.0; });
        f.comp.settings.window = c.window;
        f.comp.settings.zeroPad = c.zeroPad;
        ASSERT_TRUE(f.comp.ComputeSpectrum(1));
        // The window saw all collected values, never the padding.
        EXPECT_EQ(f.dsp->windowedLengths, std::vector<std::size_t> { std::size_t(c.values) }) << c.window;
        // The transformed block is the matching part of the windowed series.
        std::vector<double> windowed(std::size_t(c.values), 1.0);
        ComPtr<DspTransform> dsp(new DspTransform);
        switch (c.window) {
        case WindowHanning: dsp->Hanning(&windowed); break;
        case WindowHamming: dsp->Hamming(&windowed); break;
        case WindowGaussian: dsp->Gaussian(&windowed); break;
        default: dsp->Tapered(&windowed); break;
        }
        const std::size_t n = std::size_t(NextPowerOfTwo(std::size_t(c.values)));
        std::vector<double> expected;
        if (c.zeroPad) {
            // Padding follows the window: five tapered values padded to n = 8 are the five
            // windowed values, then three zeros.
            expected = windowed;
            expected.resize(n, 0.0);
        } else {
            // Same cut as TransformedBlocksAndSegments: six values give n = 8, h = 4, d = 2, s =
            // 1, so windowed values 1 to 4 are transformed.
            const std::size_t h = n / 2, d = std::size_t(c.values) - h, s = d <= 1 ? d : d / 2;
            expected.assign(windowed.begin() + std::ptrdiff_t(s), windowed.begin() + std::ptrdiff_t(s + h));
        }
        ASSERT_EQ(f.dsp->transformed.size(), 1u);
        EXPECT_EQ(f.dsp->transformed[0], expected) << c.window;
    }
    Fixture square;
    square.series(8, [](int r) { return double(r); });
    ASSERT_TRUE(square.comp.ComputeSpectrum(1));
    // The square window calls no window function at all.
    EXPECT_TRUE(square.dsp->windowedLengths.empty());
}

TEST(SpectrumCompute, SeriesFromRawWordsAndFixedPeriod)
{
    Fixture f;
    f.comp.settings.engineering = false;
    // Three words per record; channel 2 (word 1) counts up from 100, record 3 holds the missing
    // word, and record 5 fails to read.
    f.doc.fillRaw(10, 3, [](int r, int c) { return c == 1 ? (r == 3 ? MissingWord : 100 + r) : 5; });
    f.doc.raw->failing = { 5 };
    f.comp.CollectSeries(2);
    // The missing word becomes −1, and the failed record 5 is left out with nothing in its place.
    EXPECT_EQ(f.comp.series, (std::vector<double> { 100, 101, 102, -1, 104, 106, 107, 108, 109 }));
    EXPECT_EQ(f.comp.timeStampsLeftOut, 0);

    // A record whose first word is 7 is a time stamp, not a sample.
    f.doc.raw->words[0][0] = TimeStampMarker;
    f.comp.CollectSeries(2);
    EXPECT_EQ(f.comp.series, (std::vector<double> { 101, 102, -1, 104, 106, 107, 108, 109 }));
    EXPECT_EQ(f.comp.timeStampsLeftOut, 1);
    // Restored so the later collections see record 0 as a sample again.
    f.doc.raw->words[0][0] = 5;

    f.comp.settings.fixedTime = true;
    // Records 2 to 6, both ends kept; record 5 still fails, so four values.
    f.comp.settings.timeStart = f.doc.timeOf(2);
    f.comp.settings.timeEnd = f.doc.timeOf(6);
    f.comp.CollectSeries(2);
    EXPECT_EQ(f.comp.series, (std::vector<double> { 102, -1, 104, 106 }));

    // A channel past the records gives no values (and no read outside them).
    f.comp.settings.fixedTime = false;
    // Records carry three words, so channel 4 lies past them.
    f.comp.CollectSeries(4);
    EXPECT_TRUE(f.comp.series.empty());
    // An empty series is refused with the all-zeros message.
    EXPECT_FALSE(f.comp.ComputeSpectrum(4));
    EXPECT_EQ(f.messages.last(), QString::fromLatin1(kAllZerosText));
}

TEST(SpectrumCompute, EngineeringSeriesKeepsMissingValues)
{
    Fixture f;
    // Four records whose second value is 0.5 r − 1; record 2 has only channel 1.
    f.doc.eng->records.clear();
    for (int r = 0; r < 4; ++r)
        f.doc.eng->records.push_back({ f.doc.timeOf(r), r == 2 ? std::vector<double> { 1.0 } : std::vector<double> { 1.0, 0.5 * r - 1.0 } });
    f.comp.CollectSeries(2);
    // Record 2, lacking channel 2, gives no value: −1, −0.5 and 0.5 remain.
    EXPECT_EQ(f.comp.series, (std::vector<double> { -1.0, -0.5, 0.5 }));
}

TEST(SpectrumCompute, AverageChoicesFollowTheKeptSeries)
{
    struct Case {
        int values;
        QVector<int> choices;
    };
    // Eight values fill their transform length and are kept whole.
    const Case cases[] = { { 5, {} }, { 7, {} }, { 8, { 1 } }, { 9, { 1 } }, { 15, { 1 } }, { 16, { 1, 2 } }, { 1000, { 1, 2, 4, 8, 16, 32, 64 } } };
    for (const Case& c : cases) {
        Fixture f;
        f.series(c.values, [](int r) { return double(r + 1); });
        ASSERT_TRUE(f.comp.ComputeSpectrum(1));
        // The choices follow the half transform length of the series as collected, which
        // ComputeSpectrum filled.
        EXPECT_EQ(AverageChoices(HalfTransformLength(f.comp.series.size())), c.choices) << c.values;
    }
    EXPECT_EQ(HalfTransformLength(3), 0);
    EXPECT_EQ(HalfTransformLength(4), 2);
    EXPECT_EQ(HalfTransformLength(65536), 32768);
    // Past 65536, NextPowerOfTwo gives 0, the same bound at which a series of 65537 values is
    // refused above.
    EXPECT_EQ(NextPowerOfTwo(65537), 0);
}

TEST(SpectrumCompute, BinAxisFrequencyPeriodAndDecibel)
{
    std::vector<double> spectrum(256, 0.0);
    spectrum[0] = 2.0;
    spectrum[1] = 0.5;
    spectrum[2] = 1.0;
    struct Case {
        bool periods, logFrequency, decibel;
        int points;
        double x0, y0; // first plotted point
        double x1;     // second plotted point
    };
    // Bin width for a 512-value transform, giving the 256 spectrum values, at 600 s per record: 1
    // / 307200 Hz.
    const double df = 1.0 / (600.0 * 512.0);
    // Frequencies are plotted as bin × df × 1000, so bin 1 sits at about 0.003255. Log frequency
    // and periods both drop bin 0, leaving 255 points; periods are 1 / df per bin, 307200 s for
    // bin 1 and 153600 s for bin 2; decibels are 20 log10 of the value, about −6.02 for 0.5.
    const Case cases[] = {
        { false, false, false, 256, 0.0, 2.0, df * 1000.0 },
        { false, true, false, 255, df * 1000.0, 0.5, 2 * df * 1000.0 },
        { true, false, true, 255, 600.0 * 512.0, 20.0 * std::log10(0.5), 300.0 * 512.0 },
    };
    for (const Case& c : cases) {
        SpectrumSettings s;
        s.periods = c.periods;
        s.logFrequency = c.logFrequency;
        s.decibel = c.decibel;
        QVector<double> x, y;
        ASSERT_TRUE(SpectrumPoints(spectrum, 600, s, &x, &y));
        ASSERT_EQ(x.size(), c.points);
        EXPECT_NEAR(x[0], c.x0, 1e-9);
        EXPECT_NEAR(y[0], c.y0, 1e-9);
        EXPECT_NEAR(x[1], c.x1, 1e-9);
        if (c.decibel)
            EXPECT_EQ(y[2], kDecibelFloor); // bin 3 holds 0
    }
    EXPECT_NEAR(df * 1000.0, 0.0032552083, 1e-10);
    EXPECT_NEAR(20.0 * std::log10(0.5), -6.0206, 1e-4);

    QVector<double> x { 1.0 }, y { 1.0 };
    // An interval of zero is refused and the output cleared.
    EXPECT_FALSE(SpectrumPoints(spectrum, 0, SpectrumSettings {}, &x, &y));
    EXPECT_TRUE(x.isEmpty());
    // Days to whole seconds, truncated: 599.9999 s gives 599, half a second gives 0.
    EXPECT_EQ(IntervalSeconds(600.0 / 86400.0), 600);
    EXPECT_EQ(IntervalSeconds(599.9999 / 86400.0), 599);
    EXPECT_EQ(IntervalSeconds(0.5 / 86400.0), 0);
}

TEST(SpectrumCompute, HeadingsAndSensorCaptions)
{
    Document doc;
    doc.station->names = { { 2, QStringLiteral("Pressure") } };
    const ChannelTextMap names = StationParameterNames(doc.eng.get());
    // A named channel reads as number, dot and name; one without a name as Channel and its number.
    EXPECT_EQ(ChannelHeading(2, names), QStringLiteral("2. Pressure"));
    EXPECT_EQ(ChannelHeading(3, names), QStringLiteral("Channel 3"));

    doc.station->addSensor(2, QStringLiteral("Pressure"), QStringLiteral("dbar"));
    doc.station->addSensor(3, QString(), QStringLiteral("m"));
    // With units the caption is name[unit]; a sensor without a name, a channel without a sensor
    // and a document without a station all give an empty caption.
    EXPECT_EQ(SensorCaption(doc.eng.get(), 2, true), QStringLiteral("Pressure[dbar]"));
    EXPECT_EQ(SensorCaption(doc.eng.get(), 2, false), QStringLiteral("Pressure"));
    EXPECT_EQ(SensorCaption(doc.eng.get(), 3, false), QString());
    EXPECT_EQ(SensorCaption(doc.eng.get(), 4, true), QString());
    doc.eng->station = nullptr;
    EXPECT_EQ(SensorCaption(doc.eng.get(), 2, true), QString());
    EXPECT_TRUE(StationParameterNames(doc.eng.get()).isEmpty());
}

} // namespace
