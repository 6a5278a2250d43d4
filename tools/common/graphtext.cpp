/*
 * Builds chart texts and counts from plain numbers and strings; the functions share no state and
 * can be called in any order.
 */
#include "graphtext.h"

namespace graphtext {

int DecimationFactor(int records, int averaging)
{
    if (averaging < 1)
        averaging = 1;
    if (records < 0)
        records = 0;
    // This uses integer division twice. For example, 10000 records averaged by 2 give 10000 / 2 /
    // 2000 + 1 = 3, so every third record is read, while any count below 4000 at that averaging
    // gives 1.
    return records / averaging / 2000 + 1;
}

QString DecimationMessage(int factor)
{
    return QStringLiteral("The number of records exceeds 2000.\nThe number of records will be decimated by %1").arg(factor);
}

QString ChannelLabel(int channel, const QMap<int, QString>& parameters, const QMap<int, QString>& units)
{
    const auto name = parameters.constFind(channel);
    if (name == parameters.constEnd())
        return QStringLiteral("Ch.%1").arg(channel);
    QString label = QStringLiteral("%1. ").arg(channel) + *name;
    const auto unit = units.constFind(channel);
    if (unit != units.constEnd())
        label += QStringLiteral(" [") + *unit + QLatin1Char(']');
    return label;
}

QString TitleStem(const QString& title)
{
    const int dot = title.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? title.left(dot) : title;
}

QString LeadText(const QString& title, int documentCount)
{
    if (documentCount == 1)
        return QString();
    return TitleStem(title) + QStringLiteral(" - ");
}

QList<int> AveragingChoices(int smallestCount)
{
    // The step grows with the value: 2 up to 9, 4 up to 49, 8 up to 99, then 20. A smallest count
    // of 40 gives limit 10 and the choices 1, 3, 5, 7, 9.
    int limit = smallestCount / 4;
    if (limit < 1)
        limit = 1;
    QList<int> choices;
    int value = 1;
    while (value < 399 && value <= limit) {
        choices.append(value);
        if (value <= 9)
            value += 2;
        else if (value <= 49)
            value += 4;
        else if (value <= 99)
            value += 8;
        else
            value += 20;
    }
    return choices;
}

int ParseAveraging(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    // At most nine digits are taken, so toInt cannot overflow; "12abc" gives 12, and "-3" or ""
    // gives 1.
    while (end < t.size() && t[end].isDigit() && end < 9)
        ++end;
    const int value = end > 0 ? t.left(end).toInt() : 0;
    return value < 1 ? 1 : value;
}

} // namespace graphtext
