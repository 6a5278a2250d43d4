#include "rawdataview/rawlistcells.h"

#include "platform/cnumbers.h"

namespace rawlist {

QStringList ColumnTitles(int width, const ChannelTextMap* parameters)
{
    QStringList titles { QStringLiteral("Record "), QStringLiteral("Date & Time") };
    for (int channel = 1; channel <= width; ++channel) {
        const QString* name = parameters ? parameters->find(channel) : nullptr;
        if (name)
            titles << marlog::CFormat("%d. ", channel) + *name;
        else
            titles << marlog::CFormat("Ch. %d", channel);
    }
    return titles;
}

QString CellText(IKVBRawdata* records, int row, int columnId, bool usDateFormat)
{
    if (columnId == kRecordColumn)
        return marlog::CFormat("%d", row);
    if (!records)
        return QString();
    if (columnId == kTimeColumn) {
        TimeTag time;
        if (FAILED(records->GetRecordTime(row, &time)) || !time.valid)
            return QString();
        return time.displayText(usDateFormat);
    }
    std::int32_t word = 0;
    if (columnId < kFirstWordColumn || FAILED(records->GetRecordWord(row, columnId - kFirstWordColumn, &word)))
        return QString();
    if (word == MissingWord)
        return QStringLiteral("****");
    return marlog::CFormat("%04d", static_cast<int>(word));
}

std::optional<ColorRef> CellColor(IKVBRawdata* records, int row, int columnId)
{
    BOOL marked = FALSE;
    if (records && SUCCEEDED(records->IsRecordMarked(row, &marked)) && marked)
        return kMarkedColor;
    if (columnId == kRecordColumn || columnId == kFirstWordColumn)
        return kReferenceColor;
    if (columnId == kTimeColumn)
        return kTimeColor;
    return std::nullopt;
}

} // namespace rawlist
