/*
 * Draws one spectrum as a single blue line in the shared graph view, with unit and period
 * captions, and formats the tip of a hovered point. ShowSpectrum records whether X holds periods,
 * and DataTip uses that flag to label the key, so tips follow the last spectrum shown.
 */
#include "fftgraphview.h"

#include "platform/cnumbers.h"
#include "tools/common/ui/serieslines.h"

using marlog::CFormat;

CFFTGraphView::CFFTGraphView(QWidget* parent)
    : CStatGraphView(parent)
{
}

void CFFTGraphView::ShowSpectrum(const QVector<double>& x, const QVector<double>& y, const SpectrumSettings& s,
    const QString& title, int timeStampsLeftOut)
{
    ClearChart();
    StartDisplay(false, title);
    // The ticker is replaced together with the scale type so the tick labels suit a logarithmic or
    // linear X axis.
    if (s.logFrequency) {
        xAxis->setScaleType(QCPAxis::stLogarithmic);
        xAxis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    } else {
        xAxis->setScaleType(QCPAxis::stLinear);
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    auto* graph = new CSeriesGraph(xAxis, yAxis);
    graph->setData(x, y);
    graph->setPen(QPen(QColor(0, 0, 200), 2));
    graph->setLineStyle(QCPGraph::lsLine);

    const QFont small(QStringLiteral("Arial"), 8);
    AddLabel(QString::fromLatin1(s.periods ? "Seconds" : "mHz"), 50, 96, small)->setObjectName(QStringLiteral("xUnit"));
    if (s.decibel)
        AddLabel(QStringLiteral("dB"), 4, 8, small)->setObjectName(QStringLiteral("yUnit"));
    if (s.fixedTime)
        AddLabel(QString::fromLatin1(kLimitedTimeText), 88, 95, small)->setObjectName(QStringLiteral("limitedTime"));
    m_bPeriodAxis = s.periods;
    ShowTimeStampsLeftOut(timeStampsLeftOut);
    FinishDisplay();
}

QString CFFTGraphView::DataTip(QCPAbstractPlottable* plottable, int index) const
{
    double key = 0, value = 0;
    // An index that gives no point yields an empty tip.
    if (!PointKeyValue(plottable, index, &key, &value))
        return QString();
    return CFormat(m_bPeriodAxis ? "Period: %g seconds\n" : "Frequency: %g mHz\n", key) + CFormat("Value: %g", value);
}

void CFFTGraphView::ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos)
{
    ShowTip(DataTip(plottable, index), globalPos);
}
