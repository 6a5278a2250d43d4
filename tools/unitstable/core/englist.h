#pragma once
// What the engineering-values list reads and writes without any window:
// the columns of a fill, what the list does when its store's counts
// change, the cell texts, the clipboard text, the print header and the
// measures of its texts, and the station drop.
#include "platform/timetag.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct IKVBRawdata;

inline constexpr const char* kTimeStampRowText = "Time stamp";
struct ITLVEngdata;
struct ITLVWorkSession;

// The columns and row count of one fill; `fill` is false when the list
// stays empty (no store, no records, no channels or no station).
struct EngListFill {
    bool fill = false;
    int rows = 0;
    int channels = 0;
    QStringList titles; // "Record ", "Date & Time", one per channel
    // Channels (index i is channel i+1) whose formula is invalid: their
    // titles say so and their cells name the fault, not the value -1.
    std::vector<bool> invalidFormula;
};

EngListFill PlanEngListFill(ITLVEngdata* engdata);

// The rows of a list and the channels its columns were laid out for; no
// channels (and no rows) for a list that a fill leaves empty.
struct EngListShape {
    int rows = 0;
    int channels = 0;
    friend bool operator==(const EngListShape&, const EngListShape&) = default;
};

// The shape a fill gives the list for the store as it stands, from its
// counts and its station alone: empty without a store, records, channels
// or station.
EngListShape EngListShapeOf(ITLVEngdata* engdata);

// What a list of shape `shown` does to show `wanted`: nothing; rows added
// or removed at the end, for the same channels; or a fill anew, for other
// channels or to empty the list.
enum class EngListFollowUp { None, Rows, Refill };
EngListFollowUp PlanEngListFollowUp(const EngListShape& shown, const EngListShape& wanted);

// The list's text of a cell: column 0 the record index, 1 the time tag
// (day first, or month first with `usDate`; empty when not valid), from 2
// the value of channel column-2 ("****" for exactly -1, else "%g"; empty
// when it cannot be read), or "Invalid formula" for a channel flagged in
// `invalidFormula`. A time stamp (in the store's raw records) has no
// values: its row reads "Time stamp" in the first channel column and
// nothing in the others.
QString EngListCellText(ITLVEngdata* engdata, int row, int column, bool usDate,
    const std::vector<bool>& invalidFormula = {});

// Tab-separated lines of the records `rows`: with `withTag` "%d\t" and the
// time tag by `formatTime` and a tab first; then every value as "%g\t", or
// "Time stamp\t" for a time stamp; each line ends in "\r\n". Records that
// cannot be read are left out.
QString EngListClipboardText(ITLVEngdata* engdata, const std::vector<int>& rows, bool withTag,
    const std::function<QString(const TimeTag&)>& formatTime = {});

// The header lines of every printed page (the page number follows them):
// deployment and retrieval time ("Not available" when not set), and the
// comment on one line when it is not empty.
QStringList EngListHeaderLines(ITLVWorkSession* session, const std::function<QString(const TimeTag&)>& formatTime = {});

// What a printout of the list needs besides its texts, from one pass over
// the cells (EngListCellText) of `rows` rows and `columns` columns: per row
// the columns it fills, one past its last channel with a text (1 when it
// has none: the record number alone), and whether it shows a time; per
// column the width of its widest text by `measure`.
struct EngListTextExtents {
    std::vector<int> lengths;
    std::vector<bool> timed;
    std::vector<int> widest;
};
EngListTextExtents MeasureEngListTexts(ITLVEngdata* engdata, int rows, int columns, bool usDate,
    const std::vector<bool>& invalidFormula, const std::function<int(const QString&)>& measure);

// A dropped station transfer text ("Dump ISiteModel\n<token>") applied to
// the document: the dropped station copies itself onto the document's
// station and the values are recalculated. False, nothing changed, for
// text of another kind, a station that is gone, or a document without a
// station.
bool ApplyDroppedStation(ITLVEngdata* engdata, const QString& text);
// True when the text's part before the first line feed is the station
// hand-over prefix.
bool IsStationTransferText(const QString& text);
