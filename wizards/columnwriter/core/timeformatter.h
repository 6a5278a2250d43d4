#pragma once
// A time format prepared once for many time tags. The text is the same as
// TimeTag::format gives; the parts that depend only on the day are
// formatted once per day, the time of day is written directly.
#include "platform/timetag.h"

#include <QString>

#include <string>
#include <vector>

namespace marlog::columnwriter {

class TimeFormatter {
public:
    explicit TimeFormatter(const QString& pattern);

    // Appends the tag's text (Latin-1); a not-valid tag appends nothing
    // and gives false.
    bool Append(const TimeTag& tag, std::string& out);
    std::string Format(const TimeTag& tag);

private:
    enum class Kind { Day, Hour, Hour12, Minute, Second, AmPm };
    struct Segment {
        Kind kind;
        QString dayPattern; // Kind::Day: formatted through TimeTag::format
        std::string text;   // the day's text, cached
    };
    void addTimeCode(Kind kind);
    void addDayText(const QString& text);

    QString m_pattern;
    std::vector<Segment> m_segments;
    long long m_cachedDay = 0;
    bool m_cacheValid = false;
};

} // namespace marlog::columnwriter
