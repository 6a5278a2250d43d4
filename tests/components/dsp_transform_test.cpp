// The signal-processing component: transforms of known series, power
// scaling, spectrum averaging and the time windows.
#include "components/dsp/dsptransform.h"

#include "platform/comptr.h"
#include "platform/comruntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Each test builds its own instance directly, without the class registration that the ProgID test
// at the end needs.
ComPtr<DspTransform> MakeDsp()
{
    return ComPtr<DspTransform>(new DspTransform);
}

// Gives offset + amplitude·sin(2π·cycles·n/length) for n from 0 to length-1, so a whole number of
// cycles fills the window exactly and all the sine's energy falls in bin `cycles`.
std::vector<double> Sine(int length, double amplitude, double cycles, double offset = 0.0)
{
    std::vector<double> v(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n)
        v[std::size_t(n)] = offset + amplitude * std::sin(2.0 * std::numbers::pi * cycles * n / length);
    return v;
}

TEST(DspTransform, ForwardFFTMatchesDirectSum)
{
    // Eight values, and six (a segment length that is no power of two).
    for (const std::vector<double>& x : { std::vector<double> { 1.0, -2.0, 3.5, 0.25, 7.0, -1.0, 0.0, 2.0 },
             std::vector<double> { 0.5, 3.0, -1.0, 2.0, 2.0, 9.0 } }) {
    // The reference is the direct sum X[k] = Σ x[n]·e^(-2πikn/L), with no scaling, so the
    // transform must be unscaled and must also handle the length-6 series.
    ComplexArray out;
    auto dsp = MakeDsp();
    ASSERT_EQ(dsp->ForwardFFT(&x, &out), S_OK);
    ASSERT_EQ(out.size(), x.size());
    const double L = double(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
        std::complex<double> sum;
        for (std::size_t n = 0; n < x.size(); ++n)
            sum += x[n] * std::polar(1.0, -2.0 * std::numbers::pi * double(k * n) / L);
        EXPECT_NEAR(out[k].real(), sum.real(), 1e-9) << "bin " << k;
        EXPECT_NEAR(out[k].imag(), sum.imag(), 1e-9) << "bin " << k;
    }
    }
}

TEST(DspTransform, ForwardFFTOfEmptyAndSingleValues)
{
    auto dsp = MakeDsp();
    const std::vector<double> none;
    // The one stale entry shows that the output is cleared even when empty input is refused with
    // E_INVALIDARG.
    ComplexArray stale { { 1.0, 1.0 } };
    EXPECT_EQ(dsp->ForwardFFT(&none, &stale), E_INVALIDARG);
    EXPECT_TRUE(stale.empty());
    const std::vector<double> one { 4.0 };
    ComplexArray out;
    EXPECT_EQ(dsp->ForwardFFT(&one, &out), S_OK);
    ASSERT_EQ(out.size(), 1u);
    // A single value transforms to itself, since X[0] is just x[0].
    EXPECT_DOUBLE_EQ(out[0].real(), 4.0);
}

// sqrt(P)/L reads the amplitude of a sine in its bin and the mean in bin 0.
TEST(DspTransform, PowerOfASineGivesItsAmplitude)
{
    struct Case {
        int length;
        double amplitude, cycles, offset;
    };
    const Case cases[] = { { 64, 3.0, 5, 0.0 }, { 256, 0.5, 17, 2.0 }, { 1024, 10.0, 1, -4.0 } };
    auto dsp = MakeDsp();
    for (const Case& c : cases) {
        const auto x = Sine(c.length, c.amplitude, c.cycles, c.offset);
        ComplexArray spectrum;
        std::vector<double> power;
        ASSERT_EQ(dsp->ForwardFFT(&x, &spectrum), S_OK);
        ASSERT_EQ(dsp->PowerSpectrum(&power, &spectrum), S_OK);
        // Only the lower half of the bins is returned: 64 values give 32 powers.
        ASSERT_EQ(power.size(), std::size_t(c.length / 2));
        for (std::size_t k = 0; k < power.size(); ++k) {
            // For length 64 and amplitude 3, the expected sqrt(P[5]) is 3·64 = 192, twice the raw
            // |X[5]| of 96, while bin 0 must give |X[0]| = L·|offset|.
            const double amplitude = std::sqrt(power[k]) / c.length;
            // Bin 0 compares with |offset| because the square root drops the sign, so an offset of
            // -4 reads as 4.
            const double expected = k == std::size_t(c.cycles) ? c.amplitude : k == 0 ? std::abs(c.offset) : 0.0;
            EXPECT_NEAR(amplitude, expected, 1e-9) << "length " << c.length << " bin " << k;
        }
    }
}

TEST(DspTransform, AverageSpectrumKeepsARunningMean)
{
    auto dsp = MakeDsp();
    const ComplexArray a { { 1, 2 }, { 3, 4 } }, b { { 3, 0 }, { 5, -4 } }, c { { 5, 1 }, { 1, 3 } };
    // The nine-valued entry checks that a count of 1 replaces whatever the mean held, whatever its
    // size.
    ComplexArray mean { { 9, 9 } };
    ASSERT_EQ(dsp->AverageSpectrum(&mean, &a, 1), S_OK);
    EXPECT_EQ(mean, a);
    dsp->AverageSpectrum(&mean, &b, 2);
    // After a, b and c the mean is the plain average of each bin: (1+3+5)/3 = 3 and (2+0+1)/3 = 1,
    // then (3+5+1)/3 = 3 and (4-4+3)/3 = 1.
    dsp->AverageSpectrum(&mean, &c, 3);
    ASSERT_EQ(mean.size(), 2u);
    EXPECT_NEAR(mean[0].real(), 3.0, 1e-12);
    EXPECT_NEAR(mean[0].imag(), 1.0, 1e-12);
    EXPECT_NEAR(mean[1].real(), 3.0, 1e-12);
    EXPECT_NEAR(mean[1].imag(), 1.0, 1e-12);
    EXPECT_EQ(dsp->AverageSpectrum(&mean, &a, 0), E_INVALIDARG);
}

TEST(DspTransform, WindowsWeighTheSeriesInPlace)
{
    auto dsp = MakeDsp();
    using Fn = HRESULT (DspTransform::*)(std::vector<double>*);
    struct Case {
        const char* name;
        Fn fn;
        double first, middle, last;
    };
    // Nine ones: the weights at index 0, 4 and 8.
    const Case cases[] = {
        { "Hanning", &DspTransform::Hanning, 0.0, 1.0, 0.0 },
        { "Hamming", &DspTransform::Hamming, 0.08, 1.0, 0.08 },
        { "Gaussian", &DspTransform::Gaussian, std::exp(-0.5 / 0.16), 1.0, std::exp(-0.5 / 0.16) },
        { "Tapered", &DspTransform::Tapered, 0.0, 1.0, 0.0 },
    };
    for (const Case& c : cases) {
        // Twos rather than ones, so a window that wrote its weight instead of multiplying by it
        // would fail.
        std::vector<double> x(9, 2.0);
        ASSERT_EQ((dsp.get()->*c.fn)(&x), S_OK) << c.name;
        ASSERT_EQ(x.size(), 9u) << c.name;
        EXPECT_NEAR(x[0], 2.0 * c.first, 1e-12) << c.name;
        EXPECT_NEAR(x[4], 2.0 * c.middle, 1e-12) << c.name;
        EXPECT_NEAR(x[8], 2.0 * c.last, 1e-12) << c.name;
        // Indices 1 and 7 lie equally far from the ends of nine values.
        EXPECT_NEAR(x[1], x[7], 1e-12) << c.name << " is symmetric";
        // A one-value series must come back unchanged.
        std::vector<double> one { 5.0 };
        (dsp.get()->*c.fn)(&one);
        EXPECT_EQ(one[0], 5.0) << c.name;
    }
    // The taper leaves the inner 80 % untouched.
    std::vector<double> x(101, 1.0);
    // With 101 values, indices 10 and 90 are the edges of the inner 80 %, and index 5 lies in the
    // outer tenth, where the value is lowered.
    dsp->Tapered(&x);
    EXPECT_DOUBLE_EQ(x[10], 1.0);
    EXPECT_DOUBLE_EQ(x[90], 1.0);
    EXPECT_LT(x[5], 1.0);
}

TEST(DspTransform, CreatedByProgIdWithBothInterfaces)
{
    // Registration must come before creation by ProgID, and `as` asks the same object for its
    // second interface.
    RegisterDspClasses();
    ComPtr<IDspTransform> transform;
    ASSERT_TRUE(CreateComObject(QString::fromLatin1(DspTransformProgId), transform));
    ComPtr<TimeWindows> windows = transform.as<TimeWindows>();
    ASSERT_TRUE(windows);
    std::vector<double> x(4, 1.0);
    EXPECT_EQ(windows->Hanning(&x), S_OK);
    // Hanning weighs the first of four values with 0.
    EXPECT_EQ(x[0], 0.0);
}

} // namespace
