#pragma once
// Stations dragged from the station library onto a raw data view. The
// dragged text names the station by a token of the process's station
// table, never by an address.
#include <QObject>

class CMarlogView;
class QMimeData;

// True when the data offer text whose first line is exactly
// "Dump ISiteModel".
bool IsStationDrag(const QMimeData* data);

// Copies the dragged station into the view's document, recalculates the
// engineering values, refreshes the tools and retitles the list. True
// whenever the data carried text (a text that names no live station is
// accepted and ignored).
bool DropStationOnView(CMarlogView* view, const QMimeData* data);

// Lets every raw data view take station drops (installed once on the
// application).
class CStationDropFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
void InstallStationDrop();
