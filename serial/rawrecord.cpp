/*
 * Helpers for CRawRecord: stamping a record with the current date value, finding its first "****"
 * value, and testing digit-only text.
 */
#include "rawrecord.h"

#include "platform/timetag.h"

void CRawRecord::SetTimeNow()
{
    SetTime(TimeTag::now().date);
}

int FindFirstMissing(const CRawRecord& record)
{
    return int(record.Values().indexOf(kMissingValue));
}

bool IsAllDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
