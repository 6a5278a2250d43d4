#pragma once
// The raw records as clipboard text and the header of a record printout.
// One line per record: optionally the record number and the time tag, then
// every word as "%04d" (a missing word reads "-001"), each followed by a
// tab, and "\r\n" at the end.
#include "interfaces/ikvbrawdata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

QByteArray RecordClipboardText(IKVBRawdata* records, const std::vector<int>& indices, bool withNumberAndTime,
    bool usDateFormat);

// Header lines of a record printout; a time that is empty reads "Not
// available"; the comment is added, its line breaks made blanks, only when
// not empty.
QStringList RecordPrintHeader(const QString& title, const QString& deployment, const QString& retrieval,
    const QString& comment);
