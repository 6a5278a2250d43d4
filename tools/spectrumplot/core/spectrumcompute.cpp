/*
 * Turns one channel's values into an amplitude spectrum and maps its bins to plot coordinates.
 * ComputeSpectrum calls CollectSeries and checks the count. It then windows the series, pads or
 * cuts it to a power of two, averages the spectra of equal segments through the transform
 * component, and scales each power to an amplitude. The results stay in the object's fields.
 * SpectrumPoints turns those amplitudes into X and Y, and the free helpers size the averaging
 * choices that the set-up dialog offers.
 */
#include "spectrumcompute.h"

#include "tools/common/recordvalues.h"

#include "interfaces/idsptransform.h"

#include <algorithm>
#include <cmath>

void SpectrumComputation::CollectSeries(int channel)
{
    series.clear();
    const RecordSelection selection { settings.engineering, settings.fixedTime, settings.timeStart, settings.timeEnd };
    // A channel below 1 still yields a valid index here, but the test in the callback then adds no
    // value, so the series stays empty.
    const std::size_t position = std::size_t(std::max(channel, 1) - 1);
    timeStampsLeftOut = ForEachRecord(rawdata, engdata, selection, [&](const std::vector<double>& values) {
        if (channel >= 1 && position < values.size())
            series.push_back(values[position]);
    });
}

bool SpectrumComputation::ComputeSpectrum(int channel)
{
    CollectSeries(channel);
    // Reports through the message callback when one is set and always yields false, so each check
    // can return it directly.
    auto refuse = [this](const char* text, bool error) {
        if (message)
            message(QString::fromLatin1(text), error);
        return false;
    };
    const std::size_t c = series.size();
    // An empty series and one of only zeros are both errors, and they are tested before the size
    // limits, so an empty series never reaches the too-small warning.
    if (c < 1 || std::all_of(series.begin(), series.end(), [](double v) { return v == 0.0; }))
        return refuse(kAllZerosText, true);
    if (c < std::size_t(kMinSpectrumSeries))
        return refuse(kTooSmallText, false);
    if (c > std::size_t(kMaxSpectrumSeries))
        return refuse(kTooLargeText, false);
    // Without the transform components the computation fails quietly, with no message.
    if (!transform || !windows)
        return false;

    // Within the checked limits this is the smallest power of two not below c; for example, 100
    // values give 128.
    const std::size_t n = std::size_t(NextPowerOfTwo(c));
    // The window is applied before padding, so appended zeros stay zero; Square and any unknown
    // value leave the series as it is.
    switch (settings.window) {
    case WindowHanning:
        windows->Hanning(&series);
        break;
    case WindowHamming:
        windows->Hamming(&series);
        break;
    case WindowGaussian:
        windows->Gaussian(&series);
        break;
    case WindowTapered:
        windows->Tapered(&series);
        break;
    default:
        break;
    }

    std::size_t segments = 1;
    if (settings.zeroPad) {
        // Padding always leaves one segment, whatever the averages setting.
        series.resize(n, 0.0);
    } else {
        // A c that is not a power of two lies above n/2, so d is at least 1 and the middle h
        // values are kept. For c = 100: n = 128, h = 64, d = 36, s = 18, and values 18 to 81
        // remain. For c = 65, s = 1 and values 1 to 64 remain.
        if (c < n) {
            const std::size_t h = n / 2;
            const std::size_t d = c - h;
            const std::size_t s = d <= 1 ? d : d / 2;
            series = std::vector<double>(series.begin() + std::ptrdiff_t(s), series.begin() + std::ptrdiff_t(s + h));
        }
        segments = std::size_t(std::max(settings.averages, 1));
        // A count of averages that leaves less than two values per
        // segment falls back to one segment.
        if (series.size() / segments < 2)
            segments = 1;
    }
    // Integer division drops any values past segments * length; for example, 64 values with 4
    // averages give four segments of 16.
    const std::size_t length = series.size() / segments;

    std::vector<double> segment(length);
    ComplexArray complexSpectrum;
    std::vector<double> power;
    spectrum.clear();
    if (!settings.complexAveraging) {
        for (std::size_t j = 1; j <= segments; ++j) {
            std::copy_n(series.begin() + std::ptrdiff_t((j - 1) * length), length, segment.begin());
            complexSpectrum.clear();
            transform->ForwardFFT(&segment, &complexSpectrum);
            transform->PowerSpectrum(&power, &complexSpectrum);
            if (j == 1) {
                spectrum = power;
                continue;
            }
            // Weighting by j gives every segment the same share: after segment 2 the spectrum is
            // (P1 + P2) / 2, and after segment 3 it is (2 * that + P3) / 3.
            const double weight = double(j);
            for (std::size_t k = 0; k < power.size() && k < spectrum.size(); ++k)
                spectrum[k] = ((weight - 1.0) * spectrum[k] + power[k]) / weight;
        }
    } else {
        ComplexArray mean;
        // Complex averaging folds each segment's complex spectrum into the mean, passing the
        // segment number from 1, and takes the power only once, of the mean.
        for (std::size_t j = 1; j <= segments; ++j) {
            std::copy_n(series.begin() + std::ptrdiff_t((j - 1) * length), length, segment.begin());
            complexSpectrum.clear();
            transform->ForwardFFT(&segment, &complexSpectrum);
            transform->AverageSpectrum(&mean, &complexSpectrum, std::int32_t(j));
        }
        transform->PowerSpectrum(&spectrum, &mean);
    }

    // Each of the lower half of the bins becomes the square root of its power divided by the
    // segment length; a non-positive power becomes zero.
    const std::size_t bins = std::min(length / 2, spectrum.size());
    const double divisor = double(length);
    for (std::size_t k = 0; k < bins; ++k)
        spectrum[k] = spectrum[k] > 0.0 ? std::sqrt(spectrum[k]) / divisor : 0.0;
    segmentLength = int(length);
    segmentCount = int(segments);
    return true;
}

int NextPowerOfTwo(std::size_t count)
{
    // Tries exponents 0 to 16, so 0 or 1 give 1, 100 gives 128, and anything above 65536 gives 0.
    for (int e = 0; e <= 16; ++e)
        if ((std::size_t(1) << e) >= count)
            return 1 << e;
    return 0;
}

int HalfTransformLength(std::size_t count)
{
    // For example, 100 values give 128 / 2 = 64.
    if (count < 4)
        return 0;
    return NextPowerOfTwo(count) / 2;
}

QVector<int> AverageChoices(int halfLength)
{
    QVector<int> choices;
    // Doubles from 1 while not above a quarter of the half length: 64 gives 1, 2, 4, 8 and 16, and
    // below 4 the list is empty.
    for (int v = 1; v <= halfLength / 4; v *= 2)
        choices.append(v);
    return choices;
}

bool SpectrumPoints(const std::vector<double>& spectrum, long long intervalSeconds, const SpectrumSettings& s,
    QVector<double>* x, QVector<double>* y)
{
    x->clear();
    y->clear();
    if (intervalSeconds <= 0)
        return false;
    const std::size_t bins = spectrum.size();
    // With bins = L / 2 this is 1 / (interval * L) hertz per bin; for example, a 60 s interval
    // with 32 bins gives about 0.26 mHz.
    const double df = (1.0 / double(intervalSeconds)) / (2.0 * double(bins));
    // Bin 0 has frequency zero, which has no period and no place on a logarithmic axis, so it is
    // skipped in those modes.
    const std::size_t first = (s.periods || s.logFrequency) ? 1 : 0;
    for (std::size_t k = first; k < bins; ++k) {
        const double f = double(k) * df;
        x->append(s.periods ? 1.0 / f : f * 1000.0);
        const double amplitude = spectrum[k];
        if (s.decibel)
            y->append(amplitude > 0.0 ? 20.0 * std::log10(amplitude) : kDecibelFloor);
        else
            y->append(amplitude);
    }
    return true;
}
