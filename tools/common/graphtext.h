#pragma once
// Texts and counts of the chart builds that need no window: decimation of
// long records, channel labels, legend lead texts and the averaging choices.
#include <QList>
#include <QMap>
#include <QString>

namespace graphtext {

// Every K-th record is read so that fewer than 2000 x averaging records of
// a document are plotted: K = n / averaging / 2000 + 1. An averaging below
// 1 counts as 1.
int DecimationFactor(int records, int averaging);

// "The number of records exceeds 2000.\nThe number of records will be
// decimated by K".
QString DecimationMessage(int factor);

// "%d. name [unit]" when the station names the channel (1-based), the unit
// part only when a unit is known; otherwise "Ch.%d".
QString ChannelLabel(int channel, const QMap<int, QString>& parameters, const QMap<int, QString>& units);

// A document's title cut before its last '.'.
QString TitleStem(const QString& title);

// The lead text put in front of a document's legend texts: empty when only
// one document is open, else the title stem followed by " - ".
QString LeadText(const QString& title, int documentCount);

// The averaging choices for the smallest record count among the open
// documents: 1, 3, 5, 7, 9, 11, 15 ... while below 399 and not above
// max(1, smallestCount / 4).
QList<int> AveragingChoices(int smallestCount);

// An averaging typed as text: its leading integer, and 1 for text that
// holds no positive number.
int ParseAveraging(const QString& text);

} // namespace graphtext
