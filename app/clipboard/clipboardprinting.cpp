/*
 * Provides the raw data view's copy, print, preview and print-setup commands, plus the direct
 * print that the application hook uses. InstallClipboardAndPrinting registers these handlers with
 * the view. The clipboard setup dialog and the printer dialog can be replaced through
 * clipboardPrintingHooks; without a hook, the real dialogs run. Every print path uses the one
 * shared ApplicationPrinter and PrintRecordListJob. After any modal step, the view is checked
 * through a QPointer before it is used again.
 */
#include "clipboard/clipboardprinting.h"

#include "childframe/childframe.h"
#include "clipboard/recordclipboardtext.h"
#include "clipboard/recordprinter.h"
#include "clipboard/stationcommands.h"
#include "clipboard/stationdrop.h"
#include "dialogs/recorddialogs.h"
#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"
#include "printing/appprinter.h"
#include "platform/ui/printjob.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrinter>

ClipboardPrintingHooks& clipboardPrintingHooks()
{
    // A function-local static, created on first use and shared by every caller.
    static ClipboardPrintingHooks hooks;
    return hooks;
}

namespace {
// The two values go in as the dialog's defaults and are overwritten only on acceptance; false
// means cancelled.
bool RunClipboardSetup(CMarlogView* view, bool& withNumberAndTime, int& range)
{
    if (clipboardPrintingHooks().runSetup)
        return clipboardPrintingHooks().runSetup(view, withNumberAndTime, range);
    CClipboardSetupDlg dialog(view);
    dialog.m_bIncludeTimeTag = withNumberAndTime ? 1 : 0;
    dialog.m_nRange = range;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    withNumberAndTime = dialog.m_bIncludeTimeTag != 0;
    range = dialog.m_nRange;
    return true;
}
} // namespace

void CopyRecordsToClipboard(CMarlogView* view)
{
    CMarlogDoc* document = view ? view->GetDocument() : nullptr;
    std::int32_t count = 0;
    if (document && document->m_pRawdata)
        document->m_pRawdata->GetRecordCount(&count);
    // count stays 0 when there is no document or no store, so the same message covers all three
    // cases.
    if (count <= 0) {
        marlog::ui::ShowMessageBox(QStringLiteral("No data to copy!"), QStringLiteral("Data Reading Program 7413"),
            MB_OK | MB_ICONERROR, view);
        return;
    }
    bool withNumberAndTime = false;
    // Range 1 (selected rows) is preset when there is a selection, otherwise range 0 (all rows).
    int range = view->GetSelectedCount() > 0 ? 1 : 0;
    if (!RunClipboardSetup(view, withNumberAndTime, range))
        return;
    std::vector<int> indices;
    if (range == 1) {
        // Rows outside the record count are dropped. Example: count 10 and selection {2, 12} gives
        // indices {2}.
        for (int row : view->GetSelectedRows())
            if (row >= 0 && row < count)
                indices.push_back(row);
    } else {
        for (int i = 0; i < count; ++i)
            indices.push_back(i);
    }
    // Nothing usable is selected, so the clipboard is left untouched.
    if (indices.empty())
        return;
    const QByteArray text
        = RecordClipboardText(document->m_pRawdata.get(), indices, withNumberAndTime, g_bUSDateFormat != FALSE);
    auto* mime = new QMimeData;
    mime->setText(QString::fromLatin1(text));
    // The clipboard takes ownership of the mime data; the bytes are decoded as Latin-1.
    QGuiApplication::clipboard()->setMimeData(mime);
}

PrintOutcome PrintRecordListJob(CMarlogView* view, QWidget* parent, QPrinter& printer)
{
    const QString title = view->GetDocument() ? view->GetDocument()->GetTitle() : QString();
    return RunPrintJob(parent, printer, title, QString::fromLatin1(MarlogCaption), [view](QPrinter& target, const PrintSteps& steps) {
        // An empty list returns 0 at once, without calling PrintRecordPages.
        return view->GetItemCount() == 0 ? 0 : PrintRecordPages(view, target, steps);
    });
}

void PreviewRecordList(CMarlogView* view)
{
    if (!view)
        return;
    // The preview works on the shared application printer, so settings changed there remain for
    // later prints.
    QPrintPreviewDialog preview(&ApplicationPrinter(), view);
    PreviewAsPrintJobs(preview, view,
        [view](QWidget* over, QPrinter& printer) { return PrintRecordListJob(view, over, printer); });
    const QPointer<CMarlogView> alive(view);
    preview.exec();
    if (!alive)
        return;
    // Once the preview closes, the enclosing frame's tool toolbars are hidden and the view's own
    // toolbar is shown again.
    CChildFrame::SendToEnclosing(view, WM_DEACTIVATE_TOOLS);
    view->ShowToolBarAgain();
}

void PrintRecordListDirect(CMarlogView* view)
{
    if (!view || !CheckApplicationPrinter(view))
        return;
    // Clears the per-print choices, as the Print handler does, so each direct print starts from
    // scratch.
    ForgetPrintChoices(ApplicationPrinter());
    const QPointer<CMarlogView> alive(view);
    PrintRecordListJob(view, view, ApplicationPrinter());
    if (alive)
        view->ShowToolBarAgain();
}

bool PrintDocumentDirect(CDocument* document, const QString& printerName)
{
    CMarlogView* view = nullptr;
    // The first raw data view among the document's views is the one that gets printed.
    if (document)
        for (CView* v : document->GetViews())
            if ((view = dynamic_cast<CMarlogView*>(v)))
                break;
    if (!view)
        return false;
    // An empty name keeps the printer already chosen; a given name switches the shared printer to
    // it for later prints too.
    if (!printerName.isEmpty()) {
        ApplicationPrinter().setOutputFormat(QPrinter::NativeFormat);
        ApplicationPrinter().setPrinterName(printerName);
    }
    // If the printer check fails, nothing is printed.
    if (!CheckApplicationPrinter(view, QDir::toNativeSeparators(document->GetPathName())))
        return false;
    // True means the print was started; the outcome of the job is not reported.
    PrintRecordListDirect(view);
    return true;
}

void InstallClipboardAndPrinting()
{
    InstallStationDrop();
    InstallStationCommands();
    CMarlogView::SetCommandHandler(RawViewCmd::CopyToClipboard, &CopyRecordsToClipboard);
    CMarlogView::SetCommandHandler(RawViewCmd::Print, [](CMarlogView* view) {
        // The print dialog works on the application printer, so what is
        // chosen there stays for the next print.
        // Its pages, copies and order hold for one print: the dialog begins
        // with all pages, one copy.
        QPrinter& printer = ApplicationPrinter();
        ForgetPrintChoices(printer);
        const QPointer<CMarlogView> alive(view);
        if (clipboardPrintingHooks().choosePrinter) {
            // When a hook replaces the dialog, its false return cancels the print.
            if (!clipboardPrintingHooks().choosePrinter(view, printer))
                return;
        } else {
            QPrintDialog dialog(&printer, view);
            if (dialog.exec() != QDialog::Accepted || !alive)
                return;
        }
        PrintRecordListJob(view, view, printer);
        if (alive)
            view->ShowToolBarAgain();
    });
    CMarlogView::SetCommandHandler(RawViewCmd::PrintPreview, &PreviewRecordList);
    CMarlogView::SetCommandHandler(RawViewCmd::PrintSetup, [](CMarlogView* view) { RunPrintSetup(view); });
    // Lets the application print a document without a window command, through PrintDocumentDirect.
    CMarlogApp::hooks().printDocument = &PrintDocumentDirect;
}
