/*
 * Turns a chart's time window and channel selection into texts that compare equal when the plot
 * subject is the same.
 */
#include "plotsubject.h"

#include <QStringList>

#include <cmath>

QString TimeWindowKey(bool fixedTime, const TimeTag& start, const TimeTag& end)
{
    if (!fixedTime)
        return QStringLiteral("all records");
    auto edge = [](const TimeTag& t) {
        return t.valid ? QString::number(std::llround(t.date * 86400000.0)) : QStringLiteral("-");
    };
    return edge(start) + QLatin1Char('/') + edge(end);
}

QString SelectedChannelsKey(const QMap<int, int>& selection)
{
    QStringList channels;
    // QMap iterates in key order, so {3:1, 1:1, 2:0} always gives "1,3".
    for (auto c = selection.constBegin(); c != selection.constEnd(); ++c)
        if (c.value() == 1)
            channels << QString::number(c.key());
    return channels.join(QLatin1Char(','));
}
