#pragma once
// The serial-port server's record: a date value with a status and the
// record's values as received, "****" for a value the device did not give.
#include <QString>
#include <QStringList>

inline const QString kMissingValue = QStringLiteral("****");

class CRawRecord {
public:
    enum class TimeStatus { Valid, Invalid, Null };

    // Values, date value and status of another record.
    void CopyFrom(const CRawRecord& other) { *this = other; }

    double GetTime() const { return m_date; }
    TimeStatus GetTimeStatus() const { return m_status; }
    void SetTime(double date, TimeStatus status = TimeStatus::Valid)
    {
        m_date = date;
        m_status = status;
    }
    // Current local date and time, valid.
    void SetTimeNow();
    // Date value 0, valid.
    void ResetTime() { SetTime(0.0); }

    int GetValueCount() const { return int(m_values.size()); }
    QString GetValue(int i) const { return m_values.value(i); }
    void AddValue(const QString& value) { m_values.append(value); }
    void RemoveValue(int i) { m_values.removeAt(i); }
    const QStringList& Values() const { return m_values; }

    // Removes every value and makes the status null; the date value stays.
    void Clear()
    {
        m_values.clear();
        m_status = TimeStatus::Null;
    }

private:
    double m_date = 0.0;
    TimeStatus m_status = TimeStatus::Null;
    QStringList m_values;
};

// Index of the first value that is exactly "****"; -1 when none.
int FindFirstMissing(const CRawRecord& record);
// True when every character is '0'..'9' (also for an empty text).
bool IsAllDigits(const QString& text);
