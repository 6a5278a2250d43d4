/*
 * Formats the records window's text: one record's values as a single line, and a list of lines
 * joined with CR LF.
 */
#include "recordtext.h"

QString RecordValuesLine(const CRawRecord& record)
{
    return record.Values().join(QLatin1Char(' '));
}

QByteArray RecordLinesText(const QStringList& newestFirst, bool fifo)
{
    QByteArray text;
    const qsizetype n = newestFirst.size();
    for (qsizetype i = 0; i < n; ++i) {
        text += newestFirst.at(fifo ? n - 1 - i : i).toLatin1();
        text += "\r\n";
    }
    return text;
}
