#pragma once
// What the raw data list shows of a raw-record store: column titles, cell
// texts and cell colours, by column id (0 record number, 1 date and time,
// 2 + k word k).
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "listkit/reportlist/core/colorref.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rawlist {

inline constexpr int kRecordColumn = 0;
inline constexpr int kTimeColumn = 1;
inline constexpr int kFirstWordColumn = 2;

inline constexpr ColorRef kMarkedColor = 0xFF0000;    // blue
inline constexpr ColorRef kReferenceColor = 0x808080; // grey: record number, channel 1
inline constexpr ColorRef kTimeColor = 0x808000;      // teal

// "Record ", "Date & Time", then per channel c (1..width) "%d. " and the
// parameter name of c, or "Ch. %d" when the station names none.
QStringList ColumnTitles(int width, const ChannelTextMap* parameters);

// The text of one cell; empty when the record or word cannot be read or
// the time is not valid.
QString CellText(IKVBRawdata* records, int row, int columnId, bool usDateFormat);

// The colour of one cell, or none (the list's row colour).
std::optional<ColorRef> CellColor(IKVBRawdata* records, int row, int columnId);

} // namespace rawlist
