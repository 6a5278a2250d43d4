#include "currentchartview.h"

#include "currenttoolctrl.h"

#include "interfaces/itlvengdata.h"

#include <QApplication>
#include <QToolTip>

CCurrentChartView::CCurrentChartView(CCurrentToolCtrl* control, QWidget* parent)
    : CChartView(parent)
    , m_control(control)
{
    addLayer(QStringLiteral("captions"), layer(QStringLiteral("legend")), QCustomPlot::limAbove);
    const QFont small(QStringLiteral("Arial"), 8);
    xAxis->setTickLabelFont(small);
    yAxis->setTickLabelFont(small);
    legend->setVisible(false);
}

void CCurrentChartView::SetStale(bool stale)
{
    if (m_bStale == stale)
        return;
    m_bStale = stale;
    update();
}

void CCurrentChartView::ClearChart()
{
    clearPlottables();
    clearItems();
    if (m_title) {
        plotLayout()->remove(m_title);
        m_title = nullptr;
        plotLayout()->simplify();
    }
    ClearZoom();
}

void CCurrentChartView::BeginChart(bool noShadows, bool showTitle, const QString& title)
{
    ClearChart();
    setBackground(noShadows ? QColor(255, 255, 255) : QColor(224, 224, 224));
    axisRect()->setBackground(QColor(205, 205, 205));
    // The display fills the chart from 2 % to 98 %, below the title when
    // there is one; room is left for the labels around it.
    const int w = qMax(width(), 1), h = qMax(height(), 1);
    axisRect()->setMinimumMargins(QMargins(w * 6 / 100, showTitle ? h * 7 / 100 : h * 2 / 100, w * 2 / 100, h * 7 / 100));
    if (showTitle) {
        plotLayout()->insertRow(0);
        m_title = new QCPTextElement(this, title, QFont(QStringLiteral("Arial"), 11));
        m_title->setTextColor(QColor(0, 0, 128));
        plotLayout()->addElement(0, 0, m_title);
    }
}

QCPItemText* CCurrentChartView::AddLabel(const QString& text, double xPercent, double yPercent,
    Qt::Alignment alignment, bool vertical, const QFont& font)
{
    auto* label = new QCPItemText(this);
    label->setObjectName(text);
    label->position->setType(QCPItemPosition::ptViewportRatio);
    label->position->setCoords(xPercent / 100.0, yPercent / 100.0);
    label->setPositionAlignment(alignment);
    label->setClipToAxisRect(false);
    label->setFont(font);
    label->setText(text);
    if (vertical)
        label->setRotation(-90);
    label->setLayer(QStringLiteral("captions"));
    return label;
}

void CCurrentChartView::AddCaptions(int averaging, bool limitedTime)
{
    AddLabel(QStringLiteral("Averaging: %1").arg(averaging), 91, 95.5, Qt::AlignHCenter | Qt::AlignTop);
    if (limitedTime)
        AddLabel(QStringLiteral("Based on limited time range"), 4, 95.5, Qt::AlignLeft | Qt::AlignTop);
}

void CCurrentChartView::Redraw()
{
    replot();
    repaint();
}

QCPItemText* CCurrentChartView::FindLabel(const QString& text) const
{
    for (int i = 0; i < itemCount(); ++i)
        if (auto* label = qobject_cast<QCPItemText*>(item(i)); label && label->text() == text)
            return label;
    return nullptr;
}

QString CCurrentChartView::OverlayText() const
{
    if (IsEmptyChart())
        return QString::fromLatin1(m_bStale ? kCurrentRefreshText : kCurrentUndefinedText);
    if (m_bStale)
        return QString::fromLatin1(kCurrentRefreshText);
    return QString();
}

void CCurrentChartView::DrawOverlay(QPainter& painter)
{
    const bool empty = IsEmptyChart();
    if (!empty && m_bStale) {
        ITLVEngdata* engdata = m_control ? m_control->Engdata() : nullptr;
        BOOL dirty = FALSE;
        if (engdata && engdata->IsDirty(&dirty) == S_OK && dirty) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            engdata->Recalculate();
            QApplication::restoreOverrideCursor();
        }
    }
    const QString text = OverlayText();
    if (text.isEmpty())
        return;
    if (empty)
        painter.fillRect(rect(), Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 14));
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
}

QString CCurrentChartView::DataTip(QCPAbstractPlottable* plottable, int index) const
{
    return tipText ? tipText(plottable, index) : QString();
}

void CCurrentChartView::ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos)
{
    m_lastTip = DataTip(plottable, index);
    if (!m_lastTip.isEmpty())
        QToolTip::showText(globalPos, m_lastTip, this, QRect(), kCurrentTipMs);
}
