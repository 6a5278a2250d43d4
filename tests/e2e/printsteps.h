#pragma once
// The steps of the end-to-end tests of printing: a document of records
// saved as a user's survey, a record of many words appended as a user
// appends one, the print dialog answered with a PDF file, and the texts a
// printout of the raw data list must show.
#include "programfixture.h"
#include "tests/support/printdialog/printdialogsteps.h"

#include "interfaces/types.h"
#include "platform/timetag.h"

#include <QString>

#include <functional>

class CMarlogView;
class CReportListView;
class QPrintDialog;

namespace e2e {

// A text as its words, one blank apart.
QString Words(const QString& text);
// A cell row of the raw data list as its words, one blank apart.
QString RowWords(CMarlogView* view, int row);
// The column titles of a list as their words, one blank apart.
QString TitleWords(CReportListView* view);

// A saved document of `count` records of four words (or those `wordsOf`
// gives), a minute apart (with no valid time when not `timed`, as a
// download is before its time tags), with a deployment time and a
// two-line comment, its station given `channels` channels (so that it has
// engineering values); closed again.
bool SaveSurvey(Program& program, const QString& path, int count, const TimeTag& deployed, int channels = 0,
    const std::function<WordArray(int record)>& wordsOf = {}, bool timed = true);

// A record of `words` words, the instrument number first and then values
// of every width up to five digits (many of them 42xxx) and a missing word.
WordArray WideRecord(int words);
// WideRecord(words) written to the text file `textPath` and appended to the
// active document by the import wizard, as a user appends it; true once
// the list shows it.
bool AppendWideRecord(Program& program, const QString& textPath, int words);

// The print dialog's steps (tests/support/printdialog).
using printdialog::PrintPagesToFile;
using printdialog::PrintToFile;

} // namespace e2e
