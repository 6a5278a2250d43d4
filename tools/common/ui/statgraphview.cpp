#include "statgraphview.h"

#include <cmath>
#include <limits>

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
    m_labels.clear();
    m_keepClear.clear();
    m_fitted = false;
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
    m_labels.append(Label { label, xPercent, yPercent });
    return label;
}

namespace {

// Labels from this height down belong under the axis; labels above this
// height and left of this width name the value axis's unit.
constexpr double kBottomCaptions = 90.0;
constexpr double kTopCaptions = 10.0;
constexpr double kUnitColumn = 10.0;
// Room kept between the labels and the chart's edges, in percent.
constexpr double kEdge = 2.0;
constexpr int kGap = 3; // pixels between a label and what it keeps clear of
constexpr int kDataGap = 8; // pixels between the data and a label above it

QRectF LabelRect(QCPItemText* item)
{
    return QRectF(item->topLeft->pixelPosition(), item->bottomRight->pixelPosition()).normalized();
}

} // namespace

bool CStatGraphView::isUnit(const Label& l)
{
    return l.y <= kTopCaptions && l.x <= kUnitColumn;
}

void CStatGraphView::placeLabels()
{
    const QRect chart = viewport();
    if (chart.width() < 1 || chart.height() < 1)
        return;
    const auto ratioX = [&](double px) { return (px - chart.left()) / double(chart.width()); };
    const auto ratioY = [&](double px) { return (px - chart.top()) / double(chart.height()); };
    const QRect frame = axisRect()->rect();
    const double tickLabelHalf = QFontMetrics(yAxis->tickLabelFont()).height() / 2.0;
    const double bottomStrip = chart.bottom() + 1 - xAxis->padding() + kGap;

    // The line above the frame that holds the unit ends here.
    const double unitLineBottom = frame.top() - tickLabelHalf - kGap;
    bool unitLine = false;

    // Where each label asks to be, with the bottom captions in their strip
    // and the unit above the frame.
    for (const Label& l : m_labels) {
        double y = l.y / 100.0;
        if (l.y >= kBottomCaptions) {
            y = ratioY(bottomStrip);
        } else if (isUnit(l)) {
            y = ratioY(unitLineBottom - LabelRect(l.item).height());
            unitLine = true;
        }
        l.item->position->setCoords(l.x / 100.0, y);
    }
    // Past the right edge: the column moves left as a whole.
    QMap<double, double> shift; // column -> pixels to the left
    const double right = chart.left() + chart.width() * (1.0 - kEdge / 100.0);
    for (const Label& l : m_labels)
        shift[l.x] = qMax(shift.value(l.x), LabelRect(l.item).right() - right);
    for (const Label& l : m_labels) {
        const double left = chart.left() + chart.width() * l.x / 100.0 - qMax(0.0, shift.value(l.x));
        l.item->position->setCoords(ratioX(qMax<double>(chart.left(), left)), l.item->position->coords().y());
    }
    // The caption on the time stamps left out stands on the unit's line at
    // the frame's right edge (kept off the chart's edge as the labels are),
    // off the data and the labels in the frame; a label that a short chart
    // has raised into that line moves down below it (and the rest of its
    // column after it).
    QCPItemText* stamps = TimeStampsCaptionItem();
    if (stamps && unitLine) {
        stamps->setClipToAxisRect(false);
        stamps->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
        stamps->position->setType(QCPItemPosition::ptAbsolute);
        stamps->position->setCoords(qMin<double>(frame.left() + frame.width(), right), unitLineBottom + 1);
        const QRectF taken = LabelRect(stamps).adjusted(0, 0, 0, kGap);
        for (const Label& l : m_labels) {
            const QRectF here = LabelRect(l.item);
            if (!isUnit(l) && l.y < kBottomCaptions && here.intersects(taken))
                l.item->position->setCoords(l.item->position->coords().x(), ratioY(taken.bottom()));
        }
    }
    // Over the one above in the column (asked higher up, or as high and
    // given before; that one may have moved down): moved down below it.
    for (int i = 0; i < m_labels.size(); ++i) {
        for (int j = 0; j < i; ++j) {
            if (m_labels[j].x != m_labels[i].x || m_labels[j].y > m_labels[i].y)
                continue;
            const QRectF above = LabelRect(m_labels[j].item);
            const QRectF here = LabelRect(m_labels[i].item);
            if (here.top() < above.bottom() + kGap)
                m_labels[i].item->position->setCoords(
                    m_labels[i].item->position->coords().x(), ratioY(above.bottom() + kGap));
        }
    }
}

bool CStatGraphView::clearDataBelowLabels()
{
    if (!m_fitted || ZoomDepth() > 0 || m_keepClear.isEmpty() || yAxis->scaleType() != QCPAxis::stLinear)
        return false;
    const QRect frame = axisRect()->rect();
    if (frame.height() < 1)
        return false;
    // The highest value of the lines that pass under each label.
    double lowest = frame.top();
    double highest = -std::numeric_limits<double>::infinity();
    for (QCPItemText* label : m_keepClear) {
        const QRectF box = LabelRect(label);
        if (box.bottom() < frame.top())
            continue;
        lowest = qMax(lowest, box.bottom() + kDataGap);
        for (int p = 0; p < plottableCount(); ++p) {
            QCPAbstractPlottable* line = plottable(p);
            QCPPlottableInterface1D* data = line ? line->interface1D() : nullptr;
            if (!data)
                continue;
            double lastKey = 0.0, lastValue = 0.0;
            for (int i = 0; i < data->dataCount(); ++i) {
                double key = 0.0, value = 0.0;
                if (!PointKeyValue(line, i, &key, &value))
                    continue;
                const double x0 = xAxis->coordToPixel(i > 0 ? lastKey : key);
                const double x1 = xAxis->coordToPixel(key);
                if (qMax(x0, x1) >= box.left() && qMin(x0, x1) <= box.right())
                    highest = qMax(highest, i > 0 ? qMax(lastValue, value) : value);
                lastKey = key;
                lastValue = value;
            }
        }
    }
    if (!std::isfinite(highest))
        return false;
    // The share of the frame from its top that the labels take; the data
    // keeps at least a third of the frame, however short the chart.
    const double f = qMin((lowest - frame.top()) / frame.height(), 2.0 / 3.0);
    QCPRange range = m_fittedY;
    const double needed = (highest - f * range.lower) / (1.0 - f);
    if (needed > range.upper)
        range.upper = needed;
    if (qFuzzyCompare(range.upper, yAxis->range().upper) && qFuzzyCompare(range.lower, yAxis->range().lower))
        return false;
    yAxis->setRange(range);
    return true;
}

void CStatGraphView::updateLayout()
{
    // The strip below the axis labels holds the bottom captions.
    int strip = 14;
    for (const Label& l : m_labels)
        if (l.y >= kBottomCaptions)
            strip = qMax(strip, QFontMetrics(l.item->font()).height() + 2 * kGap);
    xAxis->setPadding(strip);
    // The unit above the frame.
    int top = 0;
    for (const Label& l : m_labels)
        if (isUnit(l))
            top = QFontMetrics(l.item->font()).height() + QFontMetrics(yAxis->tickLabelFont()).height() / 2 + 2 * kGap;
    axisRect()->setMinimumMargins(QMargins(0, top, 0, 0));
    if (m_fitted && ZoomDepth() == 0)
        yAxis->setRange(m_fittedY);
    CChartView::updateLayout();
    placeLabels();
    // Once more when the raised axis's tick labels moved the frame.
    for (int pass = 0; pass < 2 && clearDataBelowLabels(); ++pass) {
        CChartView::updateLayout();
        placeLabels();
    }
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
        m_fittedY = y;
        m_fitted = true;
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
