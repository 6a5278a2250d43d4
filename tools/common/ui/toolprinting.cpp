/*
 * Runs a tool view's Print and Print Preview as print jobs on the library's printer, captioned
 * with the caption of the nearest enclosing tool control, found by walking up the parent chain.
 */
#include "toolprinting.h"

#include "toolcontrol.h"
#include "toolruntime.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

QString ToolCaption(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* ctrl = qobject_cast<CToolControl*>(w))
            return ctrl->Names().caption;
    return QString();
}

PrintOutcome RunToolPrintJob(QWidget* view, QWidget* over, QPrinter& printer, const PrintoutFunction& print)
{
    const QString caption = ToolCaption(view);
    return RunPrintJob(over, printer, caption, caption, print);
}

void ToolPrint(QWidget* view, bool withDialog, const PrintoutFunction& print,
    const std::function<void(QPrintDialog&)>& setUp)
{
    QPrinter& printer = *ToolPrinter();
    ForgetPrintChoices(printer);
    // Guarded across the modal dialog: if the view is destroyed while the dialog is open, the
    // print returns instead of running on it.
    const QPointer<QWidget> alive(view);
    if (withDialog) {
        QPrintDialog dialog(&printer, view);
        if (setUp)
            setUp(dialog);
        if (RunToolDialog(dialog) != QDialog::Accepted || !alive)
            return;
    }
    RunToolPrintJob(view, view, printer, print);
}

void ToolPrintPreview(QWidget* view, const PrintoutFunction& print)
{
    QPrintPreviewDialog preview(ToolPrinter(), view);
    // Each preview page drawing and each print started from the preview runs as its own job, named
    // after the view's tool.
    PreviewAsPrintJobs(preview, view,
        [view, print](QWidget* over, QPrinter& printer) { return RunToolPrintJob(view, over, printer, print); });
    RunToolDialog(preview);
}
