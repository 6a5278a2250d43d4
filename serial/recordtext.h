#pragma once
// Texts of the incoming-records window: a record's values as one line, and
// the text its copies and saved files hold.
#include "rawrecord.h"

#include <QByteArray>
#include <QStringList>

// The values in channel order joined by single blanks ("****" included).
QString RecordValuesLine(const CRawRecord& record);

// Every line followed by CR LF. The lines come newest first (as the window
// lists them); fifo puts the oldest first.
QByteArray RecordLinesText(const QStringList& newestFirst, bool fifo);
