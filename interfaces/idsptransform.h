#pragma once
// The signal-processing component: a discrete Fourier transform of a
// power-of-two length, the power of each frequency bin, the running mean of
// complex spectra, and the time windows applied to a series in place.
//
// Created by ProgID "Quorvel.CLSID_TLVDSPClassA.1.0" (class id
// DspTransformClsid); one object answers both IDspTransform and
// TimeWindows. Output arrays are sized by the component.
#include "platform/unknown.h"

#include <complex>
#include <cstdint>
#include <vector>

using ComplexArray = std::vector<std::complex<double>>;

struct IDspTransform : IUnknown {
    static constexpr IID iid = MakeGuid("{D0675E42-89C2-11D2-BD72-E279B6000000}");
    // 1. output = the complex DFT of the L input values (L usually a power
    //    of two): X[k] = sum x[n] e^(-2 pi i k n / L), k = 0..L-1.
    //    E_INVALIDARG (output emptied) for an empty input.
    virtual HRESULT ForwardFFT(const std::vector<double>* input, ComplexArray* output) = 0;
    // 2.-4. Not provided; E_NOTIMPL.
    virtual HRESULT Reserved4() = 0;
    virtual HRESULT Reserved5() = 0;
    virtual HRESULT Reserved6() = 0;
    // 5. power = L/2 values for a spectrum of L points: |X[0]|^2 and
    //    4 |X[k]|^2 for k >= 1 (both halves of the spectrum folded into one),
    //    so that sqrt(power[k]) / L is the amplitude of a sine in bin k and
    //    the mean for bin 0.
    virtual HRESULT PowerSpectrum(std::vector<double>* power, const ComplexArray* spectrum) = 0;
    // 6. Running mean: with k = 1, mean becomes a copy of spectrum; with
    //    k > 1, mean = ((k-1) mean + spectrum) / k element by element (mean
    //    is resized to the spectrum's length first). E_INVALIDARG for k < 1.
    virtual HRESULT AverageSpectrum(ComplexArray* mean, const ComplexArray* spectrum, std::int32_t k) = 0;
};

// Window functions over the whole series, in place; the length is kept. A
// series of one value is left as it is.
struct TimeWindows : IUnknown {
    static constexpr IID iid = MakeGuid("{D0675E43-89C2-11D2-BD72-E279B6000000}");
    // 1. 0.5 - 0.5 cos(2 pi n / (N-1)).
    virtual HRESULT Hanning(std::vector<double>* series) = 0;
    // 2. 0.54 - 0.46 cos(2 pi n / (N-1)).
    virtual HRESULT Hamming(std::vector<double>* series) = 0;
    // 3. exp(-1/2 ((n - (N-1)/2) / (0.4 (N-1)/2))^2).
    virtual HRESULT Gaussian(std::vector<double>* series) = 0;
    // 4. Cosine taper over the first and last 10 % of the series, 1 between.
    virtual HRESULT Tapered(std::vector<double>* series) = 0;
};

inline constexpr CLSID DspTransformClsid = MakeGuid("{D0675E41-89C2-11D2-BD72-E279B6000000}");
inline constexpr const char* DspTransformProgId = "Quorvel.CLSID_TLVDSPClassA.1.0";
