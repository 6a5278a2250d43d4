/*
 * Draws the current tools' chart on top of CChartView: a "captions" layer for labels placed in
 * shares of the viewport, margins kept in proportion to the viewport, and an optional equal scale
 * for both axes. The ranges a build or a zoom sets are recorded in m_setX and m_setY through the
 * axes' rangeChanged signals. m_scaling is raised while the view changes the ranges itself, so
 * those changes are not recorded and every layout widens the recorded ranges afresh. updateLayout
 * runs fitMargins, the base layout, then up to two equal-scale passes. The overlay text comes from
 * the stale flag, and data tips come from the tool's tipText callback.
 */
#include "currentchartview.h"

#include "currenttoolctrl.h"

#include "interfaces/itlvengdata.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QToolTip>

CCurrentChartView::CCurrentChartView(CCurrentToolCtrl* control, QWidget* parent)
    : CChartView(parent)
    , m_control(control)
{
    // The captions layer sits just above the legend layer, so every label from AddLabel is drawn
    // over the legend and the plot.
    addLayer(QStringLiteral("captions"), layer(QStringLiteral("legend")), QCustomPlot::limAbove);
    SetUpGraphLook();
    legend->setVisible(false);
    // Seeds the set ranges, so the equal scale has something to widen before the first build or
    // zoom.
    m_setX = xAxis->range();
    m_setY = yAxis->range();
    // Records every range change except those made with m_scaling raised, so a range the view
    // widened never replaces the one that was set.
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this](const QCPRange& r) {
        if (!m_scaling)
            m_setX = r;
    });
    connect(yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this](const QCPRange& r) {
        if (!m_scaling)
            m_setY = r;
    });
}

void CCurrentChartView::SetEqualScale(bool on)
{
    // Turning the scale on only sets the flag; the widening happens at the next updateLayout.
    if (m_equalScale == on)
        return;
    m_equalScale = on;
    if (!on) {
        // Turning it off puts the set ranges back; the rollback lowers m_scaling again when the
        // scope ends.
        const QScopedValueRollback<bool> scaling(m_scaling, true);
        xAxis->setRange(m_setX);
        yAxis->setRange(m_setY);
    }
}

void CCurrentChartView::fitMargins()
{
    // The display fills the chart from 2 % to 98 %, below the title when
    // there is one; room is left for the labels around it. A chart resized
    // after its build (maximised, say) keeps these shares.
    const int w = qMax(viewport().width(), 1), h = qMax(viewport().height(), 1);
    // Integer shares of the viewport; for example, 800 x 600 with a title gives left and right 16,
    // top 42 and bottom 12, and the padding is qMax(16, 30 + 2) = 32.
    axisRect()->setMinimumMargins(
        QMargins(w * 2 / 100, m_titleShown ? h * 7 / 100 : h * 2 / 100, w * 2 / 100, h * 2 / 100));
    // The captions below the axis title (from 95.5 % down) get a strip of
    // their own.
    xAxis->setPadding(qMax(16, h * 5 / 100 + 2));
}

void CCurrentChartView::updateLayout()
{
    // The margins must be set before the base layout, because it reads the minimum margins.
    fitMargins();
    // The base layout fixes the axis rectangle that applyEqualScale measures; further passes
    // follow only while a widening still moved a range, and never more than two.
    CChartView::updateLayout();
    // Once more when the widened axis's tick labels moved the margins.
    for (int pass = 0; pass < 2 && m_equalScale && applyEqualScale(); ++pass)
        CChartView::updateLayout();
}

bool CCurrentChartView::applyEqualScale()
{
    const QRect r = axisRect()->rect();
    // An empty rectangle or an empty or reversed set range leaves the axes as they are; false ends
    // the layout loop.
    if (r.width() < 1 || r.height() < 1 || m_setX.size() <= 0 || m_setY.size() <= 0)
        return false;
    const QCPRange oldX = xAxis->range(), oldY = yAxis->range();
    // Held for the whole function, so that neither the resets nor setScaleRatio are recorded as
    // set ranges.
    const QScopedValueRollback<bool> scaling(m_scaling, true);
    // Starting from the set ranges each time keeps successive widenings from accumulating.
    xAxis->setRange(m_setX);
    yAxis->setRange(m_setY);
    // Units per pixel. For example, x 0..10 over 500 px gives 0.02 and y 0..10 over 250 px gives
    // 0.04, so x is widened about its centre to 0.04 per pixel, which is -5..15; equal values
    // change neither axis.
    const double perPixelX = m_setX.size() / r.width();
    const double perPixelY = m_setY.size() / r.height();
    if (perPixelX < perPixelY)
        xAxis->setScaleRatio(yAxis, 1.0);
    else if (perPixelY < perPixelX)
        yAxis->setScaleRatio(xAxis, 1.0);
    const auto moved = [](const QCPRange& a, const QCPRange& b) {
        // The tolerance is relative to the old range's size; the 1e-300 floor keeps it above zero
        // for a zero-sized range.
        const double tolerance = 1e-9 * qMax(qAbs(a.size()), 1e-300);
        return qAbs(a.lower - b.lower) > tolerance || qAbs(a.upper - b.upper) > tolerance;
    };
    // True means the new tick labels may have changed the margins, so updateLayout lays out once
    // more.
    return moved(oldX, xAxis->range()) || moved(oldY, yAxis->range());
}

void CCurrentChartView::ClearChart()
{
    clearPlottables();
    clearItems();
    ResetChartLayout();
    xAxis->setLabel(QString());
    yAxis->setLabel(QString());
    ClearZoom();
}

void CCurrentChartView::BeginChart(bool noShadows, bool showTitle, const QString& title)
{
    ClearChart();
    // White with noShadows, otherwise grey around the axis area.
    setBackground(noShadows ? QColor(255, 255, 255) : QColor(224, 224, 224));
    axisRect()->setBackground(QColor(205, 205, 205));
    // Must be set before fitMargins, which gives a titled chart a 7 % top margin instead of 2 %.
    m_titleShown = showTitle;
    fitMargins();
    if (showTitle)
        ShowChartTitle(title, QFont(QStringLiteral("Arial"), 11), QColor(0, 0, 128));
}

QCPTextElement* CCurrentChartView::TitleElement() const
{
    // Without a title, element 0 is not a QCPTextElement, and the cast yields null.
    return qobject_cast<QCPTextElement*>(plotLayout()->elementAt(0));
}

QCPItemText* CCurrentChartView::AddLabel(const QString& text, double xPercent, double yPercent,
    Qt::Alignment alignment, bool vertical, const QFont& font)
{
    auto* label = new QCPItemText(this);
    label->setObjectName(text);
    label->position->setType(QCPItemPosition::ptViewportRatio);
    // Percent becomes a viewport ratio; for example, 91 becomes 0.91 of the width.
    label->position->setCoords(xPercent / 100.0, yPercent / 100.0);
    label->setPositionAlignment(alignment);
    // Unclipped, so a label can sit in the margins and in the caption strip below the axis.
    label->setClipToAxisRect(false);
    label->setFont(font);
    label->setText(text);
    if (vertical)
        label->setRotation(-90);
    label->setLayer(QStringLiteral("captions"));
    return label;
}

void CCurrentChartView::SetAxisTitles(const QString& x, const QString& y)
{
    const QFont small(QStringLiteral("Arial"), 8);
    xAxis->setLabelFont(small);
    yAxis->setLabelFont(small);
    xAxis->setLabel(x);
    yAxis->setLabel(y);
}

void CCurrentChartView::AddCaptions(int averaging, bool limitedTime)
{
    // Both captions hang from 95.5 % of the height, inside the strip that fitMargins pads below
    // the axis title; averaging is centred at 91 %, and the limited-time note starts at 4 %.
    AddLabel(QStringLiteral("Averaging: %1").arg(averaging), 91, 95.5, Qt::AlignHCenter | Qt::AlignTop);
    if (limitedTime)
        AddLabel(QStringLiteral("Based on limited time range"), 4, 95.5, Qt::AlignLeft | Qt::AlignTop);
}

void CCurrentChartView::Redraw()
{
    // replot renders the plot, and repaint then paints the widget at once instead of waiting for
    // the event loop.
    replot();
    repaint();
}

QCPItemText* CCurrentChartView::FindLabel(const QString& text) const
{
    // The first text item whose text matches exactly wins.
    for (int i = 0; i < itemCount(); ++i)
        if (auto* label = qobject_cast<QCPItemText*>(item(i)); label && label->text() == text)
            return label;
    return nullptr;
}

QString CCurrentChartView::OverlayText() const
{
    // An empty chart always shows a message: the refresh text when stale, otherwise the
    // undefined-values text. A drawn chart shows text only when stale.
    if (IsEmptyChart())
        return QString::fromLatin1(m_bStale ? kCurrentRefreshText : kCurrentUndefinedText);
    if (m_bStale)
        return QString::fromLatin1(kCurrentRefreshText);
    return QString();
}

void CCurrentChartView::DrawOverlay(QPainter& painter)
{
    // Without a control, a null engdata is passed.
    DrawStaleOverlay(painter, m_control ? m_control->Engdata() : nullptr);
}

QString CCurrentChartView::DataTip(QCPAbstractPlottable* plottable, int index) const
{
    // Empty when the tool set no callback.
    return tipText ? tipText(plottable, index) : QString();
}

void CCurrentChartView::ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos)
{
    // Kept even when empty, but only non-empty text is shown, for kCurrentTipMs (8 s).
    m_lastTip = DataTip(plottable, index);
    if (!m_lastTip.isEmpty())
        QToolTip::showText(globalPos, m_lastTip, this, QRect(), kCurrentTipMs);
}
