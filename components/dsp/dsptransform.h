/*
 * Declares DspTransform as a final COM object that implements IDspTransform and TimeWindows, with
 * the spectrum methods, four in-place window methods and three reserved slots.
 */
#pragma once
// The signal-processing component over FFTW.
#include "interfaces/idsptransform.h"

class DspTransform final : public ComObject<IDspTransform, TimeWindows> {
public:
    HRESULT ForwardFFT(const std::vector<double>* input, ComplexArray* output) override;
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved5() override { return E_NOTIMPL; }
    HRESULT Reserved6() override { return E_NOTIMPL; }
    HRESULT PowerSpectrum(std::vector<double>* power, const ComplexArray* spectrum) override;
    // k is the number of spectra averaged so far, counting this one.
    HRESULT AverageSpectrum(ComplexArray* mean, const ComplexArray* spectrum, std::int32_t k) override;

    HRESULT Hanning(std::vector<double>* series) override;
    HRESULT Hamming(std::vector<double>* series) override;
    HRESULT Gaussian(std::vector<double>* series) override;
    HRESULT Tapered(std::vector<double>* series) override;
};

// Makes "Quorvel.CLSID_TLVDSPClassA.1.0" creatable in this process.
void RegisterDspClasses();
