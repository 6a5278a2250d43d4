#pragma once
// The time axis of the graphs: a tick generator that lays out labels by the
// tools' own rules (how many fit, the step table, calendar steps, the
// span-dependent formats).
#include "tools/common/timescale.h"

#include <qcustomplot.h>

class TimeDateScale : public QCPAxisTicker {
public:
    explicit TimeDateScale(QCPAxis* axis);

    // 0.0 or 0.1: automatic.
    void setUserStep(double days) { m_settings.userStep = days; }
    double userStep() const { return m_settings.userStep; }
    // Empty: automatic.
    void setUserFormat(const QString& format) { m_settings.userFormat = format; }
    QString userFormat() const { return m_settings.userFormat; }
    void setUpwards(bool upwards) { m_settings.upwards = upwards; }
    void setUsDate(bool us) { m_settings.usDate = us; }
    bool usDate() const { return m_settings.usDate; }
    // Back to automatic step and format.
    void resetUserSettings();

    // The labels of the last layout.
    const QVector<timescale::Label>& labels() const { return m_labels; }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
        QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override;

private:
    QCPAxis* m_axis;
    timescale::Settings m_settings;
    QVector<timescale::Label> m_labels;
};

// The date caption of a time chart, centred at the bottom of the axis
// rectangle: the date of the visible window, or its first and last date
// when it reaches past midnight (DateCaptionText). It shows while the X
// axis spans a short window (at most 24 whole hours), where the axis
// labels give the time of day alone, and follows every zoom. It goes with
// the chart's other items.
QCPItemText* AddDateCaption(QCustomPlot* plot, bool usDate);

// The display of the time graphs: puts a TimeDateScale on an axis.
class TimeGraphDisplay {
public:
    // Installs a new scale on the axis, or returns the one it has.
    static QSharedPointer<TimeDateScale> DateScale(QCPAxis* axis);
};
