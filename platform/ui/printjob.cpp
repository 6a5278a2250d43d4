/*
 * Runs a printout under a modal progress window and turns its page counts into a PrintOutcome. A
 * PDF bound for a named file is drawn into a scratch directory and copied to that name only after
 * every chosen page is drawn. The `steps` callbacks record the page counts and, between pages,
 * update the window and poll Cancel. Any job other than a preview's own painting then clears the
 * printer's page, copy and order choices, whatever its outcome. PreviewAsPrintJobs routes a
 * preview's paintRequested through a job and closes the preview when its own drawing is cancelled.
 */
#include "platform/ui/printjob.h"

#include "platform/filesave.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageRanges>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>

namespace {

constexpr qint64 kServeEveryMs = 50;

// Copies the scratch file's bytes to the device a whole-file save writes.
bool CopyFile(const QString& from, QIODevice& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // An empty read before atEnd means the read failed, and a short write means the device
        // took only part of the chunk; either ends the copy as failed.
        if (chunk.isEmpty() || to.write(chunk) != chunk.size())
            return false;
    }
    return in.error() == QFileDevice::NoError;
}

void Tell(QWidget* parent, const QString& caption, const QString& text)
{
    marlog::ui::ShowMessageBox(text, caption, MB_OK | MB_ICONEXCLAMATION, parent);
}

} // namespace

void ForgetPrintChoices(QPrinter& printer)
{
    printer.setPageRanges(QPageRanges());
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPageOrder(QPrinter::FirstPageFirst);
}

PrintOutcome RunPrintJob(QWidget* parent, QPrinter& printer, const QString& title, const QString& caption,
    const PrintoutFunction& print)
{
    // Guarded, so the later messages never use a deleted parent; a vanished parent also counts as
    // Cancel in nextPage.
    const QPointer<QWidget> owner(parent);
    const bool preview = IsPreviewPrinter(printer);
    const QString target = printer.outputFileName();
    // Only a PDF into a named file goes through the scratch directory; a preview never touches a
    // file.
    const bool intoFile = !preview && printer.outputFormat() == QPrinter::PdfFormat && !target.isEmpty();
    QTemporaryDir scratch;
    if (intoFile) {
        if (!scratch.isValid()) {
            Tell(parent, caption, QStringLiteral("The printout could not be written.\n")
                    + FileFailureLines(QFileInfo(target).absoluteFilePath(), scratch.errorString()));
            ForgetPrintChoices(printer);
            return PrintOutcome::Failed;
        }
        printer.setOutputFileName(scratch.filePath(QStringLiteral("printout.pdf")));
    }

    QProgressDialog progress(parent);
    progress.setWindowTitle(preview ? QStringLiteral("Print Preview") : QStringLiteral("Printing"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Neither option may hide or reset the window when its value reaches the maximum; it stays
    // until the hide after printing.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setCancelButtonText(QStringLiteral("Cancel"));
    // Stays -1 when the printout never calls begin, which yields NothingToPrint.
    int pages = -1; // not laid out
    int chosen = 0;
    bool cancelled = false;
    PrintSteps steps;
    steps.begin = [&](int all, int toPrint) {
        pages = all;
        chosen = toPrint;
        // With no chosen pages no window shows; the outcome is NoPageChosen.
        if (toPrint == 0)
            return;
        progress.setRange(0, toPrint);
        progress.setValue(0);
        progress.show();
    };
    // Between pages, some twenty times a second: the window names the page
    // and whatever waits is served, Cancel among it. (Showing every page of
    // a fast printout would cost more than drawing it.)
    QElapsedTimer sinceServed;
    steps.nextPage = [&](int page, int printed) {
        // The first page always passes; with pages drawn 10 ms apart, only about every fifth
        // updates the window.
        if (printed > 0 && sinceServed.isValid() && sinceServed.elapsed() < kServeEveryMs)
            return true;
        progress.setLabelText(QStringLiteral("%1\nPage %2 of %3").arg(title).arg(page).arg(pages));
        progress.setValue(printed);
        QCoreApplication::processEvents();
        sinceServed.start();
        // Sticky: once set it stays, so every later page is refused too.
        cancelled = cancelled || progress.wasCanceled() || !owner;
        return !cancelled;
    };
    const int printed = print(printer, steps);
    progress.hide();

    // The chosen name is given back whatever happened, before any early return.
    if (intoFile)
        printer.setOutputFileName(target);
    if (!preview)
        ForgetPrintChoices(printer);
    // Cancel is checked first, so a cancelled job shows no message.
    if (cancelled)
        return PrintOutcome::Cancelled;
    if (pages <= 0)
        return PrintOutcome::NothingToPrint;
    if (chosen == 0) {
        Tell(owner, caption, QStringLiteral("The printout has %1 pages; the pages chosen are none of them.\n"
                                   "Nothing was printed.").arg(pages));
        return PrintOutcome::NoPageChosen;
    }
    // The printer refused a new sheet partway; for example, 3 of 5 chosen pages gives Failed.
    if (printed < chosen) {
        Tell(owner, caption, QStringLiteral("The printout could not be printed."));
        return PrintOutcome::Failed;
    }
    if (intoFile) {
        QString why;
        const QString scratchFile = scratch.filePath(QStringLiteral("printout.pdf"));
        // The scratch directory and its file are removed when `scratch` goes out of scope, after
        // this copy.
        if (!WriteFileWhole(target, [&](QIODevice& out) { return CopyFile(scratchFile, out); }, &why)) {
            Tell(owner, caption, QStringLiteral("The printout could not be written.\n")
                    + FileFailureLines(QFileInfo(target).absoluteFilePath(), why));
            return PrintOutcome::Failed;
        }
    }
    return PrintOutcome::Printed;
}

void PreviewAsPrintJobs(QPrintPreviewDialog& preview, QWidget* owner, const PreviewJobFunction& job)
{
    if (QPrinter* printer = preview.printer())
        ForgetPrintChoices(*printer);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, owner, [owner, &preview, job](QPrinter* printer) {
        const bool drawingPreview = IsPreviewPrinter(*printer);
        QWidget* over = preview.isVisible() ? static_cast<QWidget*>(&preview) : owner;
        // Only cancelling the preview's own drawing closes it; a cancelled print from its Print
        // button leaves the preview open.
        if (job(over, *printer) == PrintOutcome::Cancelled && drawingPreview) {
            if (!preview.isVisible())
                preview.setAttribute(Qt::WA_DontShowOnScreen);
            // Queued, so reject runs after paintRequested returns; the attribute keeps a dialog
            // that has not shown from appearing briefly.
            QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
        }
    });
}
