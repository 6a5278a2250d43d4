#include "timeaxis.h"

#include "tools/common/recordtimes.h"

#include <QFontMetrics>

#include <cmath>

TimeDateScale::TimeDateScale(QCPAxis* axis)
    : m_axis(axis)
{
}

void TimeDateScale::resetUserSettings()
{
    m_settings.userStep = 0.0;
    m_settings.userFormat.clear();
}

void TimeDateScale::generate(const QCPRange& range, const QLocale&, QChar, int, QVector<double>& ticks,
    QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    double length = 0.0;
    int textHeight = 0;
    if (m_axis && m_axis->axisRect()) {
        const QRect r = m_axis->axisRect()->rect();
        length = m_axis->orientation() == Qt::Horizontal ? r.width() : r.height();
        textHeight = QFontMetrics(m_axis->tickLabelFont()).height();
    }
    m_labels = timescale::MakeLabels(range.lower, range.upper, length, textHeight, m_settings);

    ticks.clear();
    if (subTicks)
        subTicks->clear();
    if (tickLabels)
        tickLabels->clear();
    // Calendar steps start at midnight of the first day, which may lie
    // before the visible range: that label names the start day and stands
    // at the start of the axis. Other labels outside the range are not
    // drawn.
    const double slack = (range.upper - range.lower) * 1e-9;
    QVector<double> times;
    QVector<QString> texts;
    for (int i = 0; i < m_labels.size(); ++i) {
        const timescale::Label& label = m_labels[i];
        double at = label.time;
        if (i == 0 && at < range.lower - slack && at > range.lower - 1.0)
            at = range.lower;
        if (at < range.lower - slack || at > range.upper + slack)
            continue;
        times.append(at);
        texts.append(label.text);
    }
    // The label at the end of the scale may stand closer to the one before
    // it than a label is wide (the step rarely divides the span): that one
    // gives way, so that no two labels are drawn over each other.
    const double span = range.upper - range.lower;
    QVector<double> pixels;
    for (double at : times)
        pixels.append(span > 0.0 ? (at - range.lower) / span * length : 0.0);
    // An axis not laid out yet has no length to share out.
    const double pitch = length >= 1.0 ? timescale::LabelPitch(textHeight) : 0.0;
    for (int i : timescale::SpacedLabels(pixels, pitch)) {
        ticks.append(times[i]);
        if (tickLabels)
            tickLabels->append(texts[i]);
    }
}

QCPItemText* AddDateCaption(QCustomPlot* plot, bool usDate)
{
    auto* caption = new QCPItemText(plot);
    caption->setObjectName(QStringLiteral("dateCaption"));
    caption->position->setType(QCPItemPosition::ptAxisRectRatio);
    caption->position->setCoords(0.5, 0.975);
    caption->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    caption->setFont(QFont(QStringLiteral("Arial"), 8));
    auto follow = [caption, usDate](const QCPRange& range) {
        const QString text = DateCaptionText(range.lower, range.upper, usDate);
        caption->setVisible(!text.isEmpty());
        caption->setText(text);
    };
    follow(plot->xAxis->range());
    QObject::connect(plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), caption, follow);
    return caption;
}

QSharedPointer<TimeDateScale> TimeGraphDisplay::DateScale(QCPAxis* axis)
{
    if (auto existing = axis->ticker().dynamicCast<TimeDateScale>())
        return existing;
    QSharedPointer<TimeDateScale> scale(new TimeDateScale(axis));
    axis->setTicker(scale);
    return scale;
}
