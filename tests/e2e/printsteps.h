#pragma once
// The steps of the end-to-end tests of printing: a document of records
// saved as a user's survey, a record of many words appended as a user
// appends one, a list's column narrowed, the File menu's print commands,
// the print dialog answered with a PDF file, and the texts a printout of
// the raw data list must show.
#include "programfixture.h"
#include "tests/support/printdialog/printdialogsteps.h"

#include "interfaces/types.h"
#include "platform/timetag.h"

#include <QString>

#include <functional>

class CMarlogView;
class CReportListView;
class QPrintDialog;
struct ITLVSensor;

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
// engineering values), each set up further by `setUpChannel` when given;
// closed again.
bool SaveSurvey(Program& program, const QString& path, int count, const TimeTag& deployed, int channels = 0,
    const std::function<WordArray(int record)>& wordsOf = {}, bool timed = true,
    const std::function<void(ITLVSensor* sensor, int channel)>& setUpChannel = {});

// A record of `words` words, the instrument number first and then values
// of every width up to five digits (many of them 42xxx) and a missing word.
WordArray WideRecord(int words);
// WideRecord(words) written to the text file `textPath` and appended to the
// active document by the import wizard, as a user appends it; true once
// the list shows it.
bool AppendWideRecord(Program& program, const QString& textPath, int words);

// Chooses an entry of the main window's File menu as the user does: the
// menu opened with a click on the menu bar, the entry clicked.
void ChooseFromFileMenu(Program& program, const QString& entry);
inline const QString kPrint = QStringLiteral("&Print...");
inline const QString kPreview = QStringLiteral("Print Pre&view");

// The active document's engineering list opened as the user opens it (the
// Control Center's "Engineering Data List") and its tab shown, once it
// lists `rows` rows; null, with the cause told, when it does not.
CReportListView* ShowEngineeringList(Program& program, int rows);

// The header's divider right of the column at `position` of a list,
// dragged with the mouse as far left as it goes.
void NarrowColumn(CReportListView* list, int position);

// The print dialog's steps (tests/support/printdialog).
using printdialog::PrintPagesToFile;
using printdialog::PrintToFile;

} // namespace e2e
