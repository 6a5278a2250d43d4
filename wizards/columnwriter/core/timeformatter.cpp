/*
 * Compiles a percent-code time pattern into segments once, so many tags can be written quickly.
 * The codes %H, %I, %M, %S, %p and the time part of %X and %c become segments whose digits are
 * computed directly, and all other text is gathered into day-pattern segments that TimeTag::format
 * expands. Append rounds each tag to the nearest second, renders the day segments again only when
 * the whole day number changes, and then joins all segments in pattern order. The segment list is
 * fixed after construction, and the cached day text is the only state that changes between calls.
 */
#include "timeformatter.h"

#include <cmath>

namespace marlog::columnwriter {

namespace {

// The platform's date range and rounding (see TimeTag).
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958465.99999999;
// One second is 1/86400 of a day, so this is half a second, used to round to the nearest whole
// second.
constexpr double kHalfSecond = 1.0 / 172800.0;

// Writes v as exactly two digits; only hours (0..23), 12-hour hours (1..12), minutes and seconds
// (0..59) are passed.
void appendTwoDigits(std::string& out, int v)
{
    out.push_back(char('0' + v / 10));
    out.push_back(char('0' + v % 10));
}

} // namespace

TimeFormatter::TimeFormatter(const QString& pattern)
    : m_pattern(pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A plain character, or a '%' that ends the pattern, is kept as day text.
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            addDayText(QString(c));
            continue;
        }
        const QChar code = pattern.at(++i);
        switch (code.unicode()) {
        case 'H':
            addTimeCode(Kind::Hour);
            break;
        case 'I':
            addTimeCode(Kind::Hour12);
            break;
        case 'M':
            addTimeCode(Kind::Minute);
            break;
        case 'S':
            addTimeCode(Kind::Second);
            break;
        case 'p':
            addTimeCode(Kind::AmPm);
            break;
        // %X becomes hours:minutes:seconds written directly; %c also puts "%x " before it as day
        // text, so its date part still comes from TimeTag::format.
        case 'X':
        case 'c':
            if (code == QLatin1Char('c'))
                addDayText(QStringLiteral("%x "));
            addTimeCode(Kind::Hour);
            addDayText(QStringLiteral(":"));
            addTimeCode(Kind::Minute);
            addDayText(QStringLiteral(":"));
            addTimeCode(Kind::Second);
            break;
        // Any other code, "%%" included, is kept with its '%' for TimeTag::format to expand with
        // the day.
        default:
            addDayText(QString(QLatin1Char('%')) + code);
            break;
        }
    }
}

void TimeFormatter::addTimeCode(Kind kind)
{
    // Time segments carry no text; their digits are worked out per tag in Append.
    m_segments.push_back(Segment { kind, QString(), std::string() });
}

void TimeFormatter::addDayText(const QString& text)
{
    // A lone '%' is only ever the pattern's last character, so joining day
    // texts never makes a new code.
    if (!m_segments.empty() && m_segments.back().kind == Kind::Day)
        m_segments.back().dayPattern += text;
    else
        m_segments.push_back(Segment { Kind::Day, text, std::string() });
}

bool TimeFormatter::Append(const TimeTag& tag, std::string& out)
{
    // Invalid, NaN, infinite or out-of-range dates append nothing and return false.
    if (!tag.valid || !std::isfinite(tag.date) || tag.date < kMinDate || tag.date > kMaxDate)
        return false;
    double d = tag.date;
    // Rounds away from zero by half a second: 1.5 becomes about 1.5000058, which gives day 1 and
    // 43200 seconds, so %H writes 12 and %p writes PM.
    d += (d > 0.0) ? kHalfSecond : -kHalfSecond;
    // The cast truncates toward zero, and the seconds come from the fraction of the absolute
    // value: -1.25 gives day -1 and 21600 seconds, shown as 06:00:00.
    const long long days = (long long)d;
    const double ad = std::fabs(d);
    int secs = int((ad - std::floor(ad)) * 86400.0);
    // Keeps a result rounded to the very end of a day within 23:59:59.
    if (secs >= 86400)
        secs = 86399;
    if (double(days) > kMaxDate) {
        // Rounded past the last day of the range: the tag's own formatting.
        out += tag.format(m_pattern).toLatin1().toStdString();
        return true;
    }
    // Day segments are rendered through TimeTag only when the whole day differs from the previous
    // call's, so consecutive tags of one day reuse the cached text.
    if (!m_cacheValid || days != m_cachedDay) {
        const TimeTag day = TimeTag::fromDate(double(days));
        for (Segment& s : m_segments)
            if (s.kind == Kind::Day)
                s.text = day.format(s.dayPattern).toLatin1().toStdString();
        m_cachedDay = days;
        m_cacheValid = true;
    }
    const int hour = secs / 3600;
    for (const Segment& s : m_segments) {
        switch (s.kind) {
        case Kind::Day:
            out += s.text;
            break;
        case Kind::Hour:
            appendTwoDigits(out, hour);
            break;
        case Kind::Hour12:
            // Hours 0 and 12 show as 12, and 13 shows as 1.
            appendTwoDigits(out, hour % 12 == 0 ? 12 : hour % 12);
            break;
        case Kind::Minute:
            appendTwoDigits(out, (secs / 60) % 60);
            break;
        case Kind::Second:
            appendTwoDigits(out, secs % 60);
            break;
        case Kind::AmPm:
            out += hour < 12 ? "AM" : "PM";
            break;
        }
    }
    return true;
}

std::string TimeFormatter::Format(const TimeTag& tag)
{
    std::string out;
    // The false result is dropped, so a tag that cannot be formatted gives an empty string.
    Append(tag, out);
    return out;
}

} // namespace marlog::columnwriter
