#include "statgraphview.h"

#include <cmath>

#include <QApplication>
#include <QToolTip>

namespace {

constexpr int kTipMs = 8000;

} // namespace

CStatGraphView::CStatGraphView(QWidget* parent)
    : CChartView(parent)
{
    addLayer(QStringLiteral("captions"), layer(QStringLiteral("legend")), QCustomPlot::limAbove);
    const QFont small(QStringLiteral("Arial"), 8);
    xAxis->setTickLabelFont(small);
    yAxis->setTickLabelFont(small);
    legend->setVisible(false);
}

void CStatGraphView::ClearChart()
{
    clearPlottables();
    clearItems();
    if (m_title) {
        plotLayout()->remove(m_title);
        m_title = nullptr;
        plotLayout()->simplify();
    }
}

void CStatGraphView::StartDisplay(bool noShadows, const QString& title)
{
    m_background = noShadows ? QColor(255, 255, 255) : QColor(224, 224, 224);
    setBackground(m_background);
    axisRect()->setBackground(QColor(205, 205, 205));
    const QPen frame = noShadows ? QPen(Qt::NoPen) : QPen(QColor(128, 128, 128), 1);
    for (QCPAxis* axis : { xAxis, yAxis, xAxis2, yAxis2 })
        axis->setBasePen(noShadows ? QPen(Qt::black) : frame);
    xAxis2->setVisible(!noShadows);
    yAxis2->setVisible(!noShadows);
    xAxis2->setTicks(false);
    yAxis2->setTicks(false);
    xAxis2->setTickLabels(false);
    yAxis2->setTickLabels(false);
    // The unit caption under the axis (from 96 % of the height down) gets
    // a strip of its own below the tick labels.
    xAxis->setPadding(qMax(14, height() * 4 / 100 + 4));
    plotLayout()->insertRow(0);
    QFont font(QStringLiteral("Arial"), 11);
    font.setBold(true);
    m_title = new QCPTextElement(this, title, font);
    m_title->setTextColor(QColor(0, 0, 128));
    plotLayout()->addElement(0, 0, m_title);
}

QCPItemText* CStatGraphView::AddLabel(const QString& text, double xPercent, double yPercent, const QFont& font)
{
    auto* label = new QCPItemText(this);
    label->position->setType(QCPItemPosition::ptViewportRatio);
    label->position->setCoords(xPercent / 100.0, yPercent / 100.0);
    label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setClipToAxisRect(false);
    label->setFont(font);
    label->setText(text);
    label->setLayer(QStringLiteral("captions"));
    return label;
}

void CStatGraphView::FinishDisplay()
{
    if (ZoomDepth() == 0) {
        rescaleAxes();
        // Headroom above the data, so that the tallest cell and the DC bin
        // do not sit on the frame.
        QCPRange y = yAxis->range();
        if (yAxis->scaleType() == QCPAxis::stLogarithmic) {
            y.upper *= 2.0;
        } else {
            const double pad = (y.size() > 0.0 ? y.size() : std::abs(y.upper)) * 0.08;
            y.upper += pad > 0.0 ? pad : 1.0;
            if (y.lower < 0.0)
                y.lower -= pad;
        }
        yAxis->setRange(y);
    }
    m_bStale = false;
    replot();
    repaint();
}

QString CStatGraphView::Title() const
{
    return m_title ? m_title->text() : QString();
}

QString CStatGraphView::OverlayText() const
{
    if (IsEmptyChart())
        return QString::fromLatin1(kNoDataText);
    if (!m_bStale)
        return QString();
    if (m_dirtyQuery && m_dirtyQuery())
        return QString::fromLatin1(kRecalculateText);
    return QString::fromLatin1(kStaleText);
}

void CStatGraphView::DrawOverlay(QPainter& painter)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = OverlayText();
    QApplication::restoreOverrideCursor();
    if (!text.isEmpty())
        DrawNotice(painter, text, IsEmptyChart());
}

void CStatGraphView::ShowTip(const QString& text, const QPoint& globalPos)
{
    m_lastTip = text;
    if (!text.isEmpty())
        QToolTip::showText(globalPos, text, this, QRect(), kTipMs);
}
