#pragma once
// The steps of the end-to-end tests on printing: a saved document of many
// records to print, and the print dialog worked as a user works it.
#include "programfixture.h"

#include "platform/timetag.h"

#include <QString>

#include <functional>

class QPrintDialog;

namespace e2e {

// A saved document of `count` records of four words (or those `wordsOf`
// gives), with a deployment time and a two-line comment, its station given
// `channels` channels (so that it has engineering values); closed again.
bool SaveSurvey(Program& program, const QString& path, int count, const TimeTag& deployed, int channels = 0,
    const std::function<WordArray(int record)>& wordsOf = {});

// Chooses printing to the PDF file in the print dialog and prints (over a
// file of that name when the dialog asks).
void PrintToFile(QPrintDialog* dialog, const QString& pdf);

// The same with the page range "Pages from `from` to `to`" set in the
// dialog's own fields, as typed by the user, and its Print button clicked.
// More than one copy or the last page first are set under its "Options",
// each page's copies printed together (not collated).
void PrintPagesToFile(QPrintDialog* dialog, const QString& pdf, int from, int to, int copies = 1,
    bool lastFirst = false);

} // namespace e2e
