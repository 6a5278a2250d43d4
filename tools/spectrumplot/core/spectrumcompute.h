#pragma once
// The amplitude spectrum of one channel: the series read from the store in
// use, windowed, padded or cut to a power of two, split into segments whose
// spectra are averaged, and turned into amplitudes; and the frequency or
// period of each bin.
#include "spectrumsettings.h"
#include "tools/common/recordtimes.h"

#include <QString>
#include <QVector>

#include <functional>
#include <vector>

struct IDspTransform;
struct IKVBRawdata;
struct ITLVEngdata;
struct TimeWindows;

inline constexpr int kMinSpectrumSeries = 5;
inline constexpr int kMaxSpectrumSeries = 65536;
inline constexpr double kDecibelFloor = -120.0;

inline constexpr const char* kAllZerosText = "The data contains all zeros.  Cannot continue!";
inline constexpr const char* kTooSmallText = "Time series to small for FFT";
inline constexpr const char* kTooLargeText = "Time series to large for FFT";

class SpectrumComputation {
public:
    SpectrumSettings settings;
    // Borrowed.
    IKVBRawdata* rawdata = nullptr;
    ITLVEngdata* engdata = nullptr;
    IDspTransform* transform = nullptr;
    TimeWindows* windows = nullptr;
    // Shows a refusal, with the error icon or the warning icon.
    std::function<void(const QString& text, bool error)> message;

    // The collected values, then the windowed series at its transform
    // length. Kept after the computation.
    std::vector<double> series;
    // Amplitudes of bins 0 .. L/2 - 1 after a successful computation.
    std::vector<double> spectrum;
    // Segment length L and count K of the last successful computation.
    int segmentLength = 0;
    int segmentCount = 0;
    // Time stamps the last collection left out: they take no sample time
    // in the recording, so the measurements alone are evenly spaced.
    int timeStampsLeftOut = 0;

    // Reads the values of `channel` (from 1) into `series`. Records that
    // lack the channel give no value; time stamps give none either.
    void CollectSeries(int channel);
    // True when `spectrum` holds a new amplitude spectrum; false when a
    // message was shown and nothing is to be drawn.
    bool ComputeSpectrum(int channel);
};

// The smallest power of two not below `count` (1 for 0 or 1), searched up
// to 2^16; 0 above that.
int NextPowerOfTwo(std::size_t count);
// Half the transform length of a series of `count` values; 0 below 4.
int HalfTransformLength(std::size_t count);
// The list of averages a series allows: 1, 2, 4, ... up to a/4.
QVector<int> AverageChoices(int halfLength);


// X and Y of the plotted bins. False (nothing plotted) without a positive
// interval.
bool SpectrumPoints(const std::vector<double>& spectrum, long long intervalSeconds, const SpectrumSettings& s,
    QVector<double>* x, QVector<double>* y);
