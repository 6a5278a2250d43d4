/*
 * Computes spectra and windows for the DSP component: a forward real FFT through FFTW that returns
 * the full complex spectrum, a one-sided power spectrum built from that spectrum, a running
 * average of spectra, and four windows. The windows scale a series in place through ApplyWindow,
 * and each one supplies only its weight formula. RegisterDspClasses adds the class to the COM
 * runtime.
 */
#include "dsptransform.h"

#include "platform/comruntime.h"

#include <fftw3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// Multiplies value n of the series by weight(n, N).
HRESULT ApplyWindow(std::vector<double>* series, const std::function<double(double, double)>& weight)
{
    if (!series)
        return E_POINTER;
    const std::size_t count = series->size();
    // With fewer than two samples, last would be 0 and the weights divide by it, so such a series
    // is left as it is.
    if (count < 2)
        return S_OK;
    // Weights are taken over N-1, so the first and last samples sit at the window's edges: for
    // five samples last is 4, and Hanning gives sample 2 the weight 0.5-0.5cos(pi) = 1.
    const double last = double(count - 1);
    for (std::size_t n = 0; n < count; ++n)
        (*series)[n] *= weight(double(n), last);
    return S_OK;
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kGaussianSigma = 0.4;
constexpr double kTaperShare = 0.1;

} // namespace

HRESULT DspTransform::ForwardFFT(const std::vector<double>* input, ComplexArray* output)
{
    if (!input || !output)
        return E_POINTER;
    output->clear();
    const std::size_t n = input->size();
    if (n == 0 || n > std::size_t(std::numeric_limits<int>::max()))
        return E_INVALIDARG;
    // A real-to-complex transform yields n/2+1 bins: 5 for n = 8, 4 for n = 7.
    const std::size_t half = n / 2 + 1;
    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(half);
    if (!in || !out) {
        fftw_free(in);
        fftw_free(out);
        return E_OUTOFMEMORY;
    }
    // Planning may overwrite the arrays, so the input is copied after it.
    fftw_plan plan = fftw_plan_dft_r2c_1d(int(n), in, out, FFTW_ESTIMATE);
    std::copy(input->begin(), input->end(), in);
    fftw_execute(plan);
    output->resize(n);
    for (std::size_t k = 0; k < half; ++k)
        (*output)[k] = { out[k][0], out[k][1] };
    // The upper half of a real series' spectrum mirrors the lower one.
    for (std::size_t k = half; k < n; ++k)
        (*output)[k] = std::conj((*output)[n - k]);
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    return S_OK;
}

HRESULT DspTransform::PowerSpectrum(std::vector<double>* power, const ComplexArray* spectrum)
{
    if (!power || !spectrum)
        return E_POINTER;
    const std::size_t bins = spectrum->size() / 2;
    power->assign(bins, 0.0);
    for (std::size_t k = 0; k < bins; ++k) {
        // The zero-frequency bin keeps its squared magnitude, and every other bin is multiplied by
        // 4, so a bin of magnitude 2 gives 16.
        const double p = std::norm((*spectrum)[k]);
        (*power)[k] = k == 0 ? p : 4.0 * p;
    }
    return S_OK;
}

HRESULT DspTransform::AverageSpectrum(ComplexArray* mean, const ComplexArray* spectrum, std::int32_t k)
{
    if (!mean || !spectrum)
        return E_POINTER;
    if (k < 1)
        return E_INVALIDARG;
    if (k == 1) {
        *mean = *spectrum;
        return S_OK;
    }
    mean->resize(spectrum->size());
    const double count = double(k);
    for (std::size_t i = 0; i < spectrum->size(); ++i)
        (*mean)[i] = ((count - 1.0) * (*mean)[i] + (*spectrum)[i]) / count;
    return S_OK;
}

HRESULT DspTransform::Hanning(std::vector<double>* series)
{
    return ApplyWindow(series, [](double n, double last) { return 0.5 - 0.5 * std::cos(kTwoPi * n / last); });
}

HRESULT DspTransform::Hamming(std::vector<double>* series)
{
    return ApplyWindow(series, [](double n, double last) { return 0.54 - 0.46 * std::cos(kTwoPi * n / last); });
}

HRESULT DspTransform::Gaussian(std::vector<double>* series)
{
    return ApplyWindow(series, [](double n, double last) {
        const double half = last / 2.0;
        // Sigma is 0.4 of the half-width, so the end samples have z = ±2.5 and the weight
        // exp(-3.125).
        const double z = (n - half) / (kGaussianSigma * half);
        return std::exp(-0.5 * z * z);
    });
}

HRESULT DspTransform::Tapered(std::vector<double>* series)
{
    return ApplyWindow(series, [](double n, double last) {
        const double edge = kTaperShare * last;
        if (edge <= 0.0)
            return 1.0;
        // The cosine rise covers a tenth of the span at each end: for 101 samples edge is 10, and
        // sample 5 gets 0.5-0.5cos(pi/2) = 0.5.
        const double fromEnd = std::min(n, last - n);
        if (fromEnd >= edge)
            return 1.0;
        return 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / edge);
    });
}

void RegisterDspClasses()
{
    marlog::com::RegisterComClass({ QString::fromLatin1(DspTransformProgId), DspTransformClsid,
        &marlog::com::CreateInstanceOf<DspTransform> });
}
