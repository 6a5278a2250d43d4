/*
 * Builds clipboard text from raw records by asking the record source for each requested index in
 * turn and appending its fields, tab separated, one line per record. The print header is the title
 * followed by the deployment header lines.
 */
#include "clipboard/recordclipboardtext.h"

#include "interfaces/types.h"
#include "listkit/reportlist/core/deploymentheader.h"
#include "platform/timetag.h"

#include <cstdio>

namespace {
void AppendNumber(QByteArray& text, int value, const char* pattern)
{
    char buffer[32];
    // snprintf returns the length of the formatted text; a zero or negative return appends
    // nothing. 32 bytes hold any int in these patterns plus its tab.
    const int n = std::snprintf(buffer, sizeof buffer, pattern, value);
    if (n > 0)
        text.append(buffer, n);
}
} // namespace

QByteArray RecordClipboardText(IKVBRawdata* records, const std::vector<int>& indices, bool withNumberAndTime,
    bool usDateFormat)
{
    QByteArray text;
    // With no record source the text is empty, whatever the indices.
    if (!records)
        return text;
    // Records come out in the order of `indices`; a repeated index gives a repeated line.
    for (int index : indices) {
        WordArray words;
        TimeTag time;
        records->GetRecord(index, &words, &time);
        if (withNumberAndTime) {
            AppendNumber(text, index, "%d\t");
            // A time that is not valid gives the platform's invalid-date text.
            text.append(time.valid ? time.displayText(usDateFormat).toLatin1() : QByteArray("Invalid DateTime"));
            text.append('\t');
        }
        for (std::int32_t word : words)
            AppendNumber(text, word, "%04d\t");
        text.append("\r\n");
    }
    return text;
}

QStringList RecordPrintHeader(const QString& title, const QString& deployment, const QString& retrieval,
    const QString& comment)
{
    return QStringList { title } + DeploymentHeaderLines(deployment, retrieval, comment);
}
