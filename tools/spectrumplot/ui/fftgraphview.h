#pragma once
// The view of the power spectrum graph: the amplitude line over frequency
// or period, and its point tip.
#include "tools/common/ui/statgraphview.h"

#include "tools/spectrumplot/core/spectrumsettings.h"

class CFFTGraphView : public CStatGraphView {
    Q_OBJECT
public:
    explicit CFFTGraphView(QWidget* parent = nullptr);

    bool IsPeriodAxis() const { return m_bPeriodAxis; }

    // Puts one spectrum into the chart, with the caption on the time stamps
    // its series left out, and draws it.
    void ShowSpectrum(const QVector<double>& x, const QVector<double>& y, const SpectrumSettings& s,
        const QString& title, int timeStampsLeftOut);

    // The tip text of a plotted point.
    QString DataTip(QCPAbstractPlottable* plottable, int index) const;

protected:
    void ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos) override;

private:
    bool m_bPeriodAxis = false;
};
