#include "download/qualitycontrol.h"

#include "deployment/sessionsheet.h"
#include "document/marlogdoc.h"
#include "document/undocopy.h"
#include "download/recordcounts.h"
#include "editing/recordediting.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include "platform/ui/messagebox.h"

#include <QPointer>

namespace {

void ReportNoInterval(CMarlogView* view)
{
    CDocument::MessageBox(QString::fromLatin1(qualitytext::NoInterval), MB_OK | MB_ICONINFORMATION);
    view->PostCommand(RawViewCmd::DeploymentInformation);
}

void ReportDetectedInterval(CMarlogView* view, DateSpan interval)
{
    if (CDocument::MessageBox(qualitytext::DetectedInterval(interval), MB_YESNO | MB_ICONQUESTION) != IDYES)
        OnDeploymentInfo(view);
}

} // namespace

void PostDownloadCheck(CMarlogView* view, DateSpan interval)
{
    CMarlogDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    if (doc->m_bCheckRecordCount) {
        if (!doc->m_pWorkSession)
            return;
        TimeTag deployment;
        TimeTag recovery;
        BOOL gmt = FALSE;
        doc->m_pWorkSession->GetDeploymentTimes(&deployment, &recovery, &gmt);
        const int expected = ExpectedRecordCount(deployment, recovery, interval);
        const int obtained = ObtainedRecordCount(doc->m_pRawdata.get());
        if (expected == -1 || obtained == -1)
            return;
        const QString caption = QString::fromLatin1(qualitytext::Caption);
        if (expected == obtained)
            marlog::ui::ShowMessageBox(QString::fromLatin1(qualitytext::Equal), caption, MB_OK | MB_ICONINFORMATION, view);
        else
            marlog::ui::ShowMessageBox(qualitytext::Difference(obtained, expected), caption, MB_OK | MB_ICONWARNING, view);
        return;
    }
    if (!interval.valid)
        ReportNoInterval(view);
    else
        ReportDetectedInterval(view, interval);
}

void OnAutodetectRecordInterval(CMarlogView* view)
{
    CMarlogDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !doc->m_pRawdata || !doc->m_pWorkSession)
        return;
    // The interval detected and the new time tags are a step of their own
    // that Undo takes back, also when no interval is found: the interval is
    // then cleared.
    SaveUndo(doc);
    doc->m_pRawdata->DetectRecordInterval();
    const DateSpan interval = RecordIntervalOf(doc);
    if (!interval.valid) {
        ReportNoInterval(view);
        return;
    }
    doc->m_pRawdata->RecalculateTimeTags(interval);
    MarkRecordsChanged(view);
    view->RebuildList(false);
    ReportDetectedInterval(view, interval);
}

void ShowIntervalInOpenSheet(CMarlogDoc* doc)
{
    auto* sheet = doc ? qobject_cast<CSessionSheet*>(doc->m_sessionSheet.data()) : nullptr;
    if (!sheet || sheet->IsClosing())
        return;
    if (CSessionTimeInfoPg* page = sheet->TimePage())
        page->RefreshInterval();
}

void OnDeploymentInfo(CMarlogView* view)
{
    CMarlogDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !doc->m_pRawdata)
        return;
    if (auto* open = qobject_cast<CSessionSheet*>(doc->m_sessionSheet.data())) {
        if (open->IsClosing()) {
            // Its pages have written what they showed: the next sheet
            // reads what they wrote.
            const QPointer<CMarlogView> target(view);
            QObject::connect(
                open, &QDialog::finished, view,
                [target] {
                    if (target)
                        OnDeploymentInfo(target);
                },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            return;
        }
        ShowIntervalInOpenSheet(doc);
        if (CSessionTimeInfoPg* page = open->TimePage())
            open->Tabs()->setCurrentWidget(page);
        open->raise();
        open->activateWindow();
        return;
    }
    CSessionSheet sheet(QStringLiteral("Work Session Information"), view->window());
    doc->m_sessionSheet = &sheet;
    BOOL check = doc->m_bCheckRecordCount;
    const DateSpan before = RecordIntervalOf(doc);
    // The sheet runs an event loop: the document may go meanwhile.
    const QPointer<CMarlogDoc> alive(doc);
    const int result = AddSessionPages(&sheet, doc->m_pRawdata.get(), &check);
    if (!alive)
        return;
    if (result == IDOK)
        doc->m_bCheckRecordCount = check;
    // The sheet keeps no undo step: after a step that kept the records, the
    // interval the user set here stays when that step is undone; after one
    // that brought records, it goes with them.
    IntervalSetWithoutUndo(doc, before);
    // The time tags the user asked to recalculate are this document's,
    // whichever document is in front (the sheet may have opened at the end
    // of a download while the user works in another); recalculated once
    // the sheet is gone, inside the download wizard's undo step when one is
    // open.
    if (sheet.RecalculationAsked())
        view->PostCommand(RawViewCmd::RecalculateTimeTags);
}
