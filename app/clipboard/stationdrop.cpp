/*
 * An application-wide event filter that lets raw data views accept station drags. On Polish it
 * turns drops on for the view and its viewport. On drag enter and move it accepts only text that
 * starts with the station prefix line. On drop it resolves the station named in the text and
 * copies it into the document. The filter sees events for a view or for its viewport child, and
 * maps both to the view.
 */
#include "clipboard/stationdrop.h"

#include "childframe/childframe.h"
#include "document/marlogdoc.h"
#include "interfaces/isitemodel.h"
#include "platform/stationtokens.h"
#include "platform/winmessages.h"
#include "rawdataview/marlogview.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {
// Compared against the whole first line of the dragged text.
const QString kStationPrefix = QStringLiteral("Dump ISiteModel");

// The raw data view that a watched object belongs to: the view or its
// viewport.
CMarlogView* ViewOf(QObject* watched)
{
    if (auto* view = qobject_cast<CMarlogView*>(watched))
        return view;
    // A viewport's parent is its view; any other widget gives null, so its events pass through.
    if (watched && watched->isWidgetType())
        return qobject_cast<CMarlogView*>(watched->parent());
    return nullptr;
}
} // namespace

bool IsStationDrag(const QMimeData* data)
{
    if (!data || !data->hasText())
        return false;
    const QString text = data->text();
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    // The newline is required: text that is only the prefix, with no line break, is not a station
    // drag.
    return end >= 0 && QStringView(text).left(end) == kStationPrefix;
}

bool DropStationOnView(CMarlogView* view, const QMimeData* data)
{
    CMarlogDoc* document = view ? view->GetDocument() : nullptr;
    if (!document || !data || !data->hasText())
        return false;
    // A text that names no live station still counts as handled, so the drop is consumed and
    // nothing changes.
    ComPtr<ISiteModel> source = marlog::StationFromTransferText(data->text()).as<ISiteModel>();
    if (!source)
        return true;
    // Without a station in the document nothing is copied, yet the list is still rebuilt.
    if (document->m_pStation) {
        ISiteModel* target = document->m_pStation.get();
        source->CopyTo(&target);
        // Recalculation and the tool refresh happen only when engineering data exists.
        if (document->m_pEngdata) {
            document->RecalculateEngineeringValues();
            CChildFrame::SendToEnclosing(view, WM_REFRESH_TOOLS);
        }
    }
    view->RebuildList(true);
    return true;
}

bool CStationDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // Both widgets must accept drops, since a drop over the list lands on the viewport.
        if (auto* view = qobject_cast<CMarlogView*>(watched)) {
            view->setAcceptDrops(true);
            view->viewport()->setAcceptDrops(true);
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (ViewOf(watched)) {
            // QDragEnterEvent derives from QDragMoveEvent, so this cast fits both events.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (IsStationDrag(drag->mimeData())) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // The event is consumed whether accepted or ignored, so the view's own drag handling
            // never sees it.
            return true;
        }
        break;
    case QEvent::Drop:
        if (CMarlogView* view = ViewOf(watched)) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (DropStationOnView(view, drop->mimeData())) {
                drop->setDropAction(Qt::MoveAction);
                drop->accept();
            }
            // A drop without text is consumed but not accepted.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void InstallStationDrop()
{
    // Installed at most once: later calls do nothing, and a call made before the application
    // exists installs nothing. The application owns the filter.
    static CStationDropFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new CStationDropFilter(qApp);
        qApp->installEventFilter(filter);
    }
}
