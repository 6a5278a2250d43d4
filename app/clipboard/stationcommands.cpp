/*
 * Station commands for the raw data view. ShowStationInfo copies the document's station into a
 * fresh site model, runs the configuration (the hook, else the station's dialog) and compares the
 * station against that copy. Only a change triggers recalculation, a tool refresh and a list
 * rebuild. AddStationToLibrary posts the station's token to the main window.
 * InstallStationCommands registers both handlers with their enable rules.
 */
#include "clipboard/stationcommands.h"

#include "childframe/childframe.h"
#include "document/marlogdoc.h"
#include "interfaces/isitemodel.h"
#include "mainframe/commandids.h"
#include "platform/comruntime.h"
#include "platform/stationtokens.h"
#include "platform/ui/mainwindow.h"
#include "platform/winmessages.h"
#include "rawdataview/marlogview.h"

std::function<void(ISiteModel* station)>& stationConfigurationHook()
{
    // The hook is empty until something assigns it, and then the station's own dialog runs.
    static std::function<void(ISiteModel*)> hook;
    return hook;
}

void ShowStationInfo(CMarlogView* view)
{
    CMarlogDoc* document = view ? view->GetDocument() : nullptr;
    if (!document || !document->m_pStation)
        return;
    ComPtr<ISiteModel> before;
    // If no site model can be created, nothing is configured.
    if (!CreateComObject(QString::fromLatin1(SiteModelProgId), before) || !before)
        return;
    ISiteModel* target = before.get();
    // The copy must be taken before configuration, so IsEqual can detect edits made by it.
    document->m_pStation->CopyTo(&target);
    if (stationConfigurationHook()) {
        stationConfigurationHook()(document->m_pStation.get());
    } else {
        BOOL ok = FALSE;
        document->m_pStation->ShowConfigurationDialog(&ok);
    }
    BOOL equal = FALSE;
    // equal starts FALSE, so if IsEqual does not set it the rebuild still runs.
    document->m_pStation->IsEqual(before.get(), &equal);
    if (!equal) {
        document->RecalculateEngineeringValues();
        CChildFrame::SendToEnclosing(view, WM_REFRESH_TOOLS);
        view->RebuildList(true);
    }
}

void AddStationToLibrary(CMarlogView* view)
{
    CMarlogDoc* document = view ? view->GetDocument() : nullptr;
    if (!document || !document->m_pStation)
        return;
    // Handed over by its token like every other station path: a station
    // gone by the time the message is handled is simply not found.
    PostWindowMessage(marlog::ui::MainWindow(), WM_ADD_STATION_TO_LIBRARY,
        quintptr(marlog::StationToken(document->m_pStation.get())));
}

void InstallStationCommands()
{
    CMarlogView::SetCommandHandler(ID_STATION_INFO, &ShowStationInfo);
    // The command is enabled with any document, although the handler returns early without a
    // station.
    CMarlogView::SetCommandRule(ID_STATION_INFO, [](CMarlogView* view) { return view->GetDocument() != nullptr; });
    CMarlogView::SetCommandHandler(ID_ADD_STATION_TO_LIBRARY, &AddStationToLibrary);
    CMarlogView::SetCommandRule(ID_ADD_STATION_TO_LIBRARY,
        [](CMarlogView* view) { return view->GetDocument() && view->GetDocument()->m_pStation; });
}
