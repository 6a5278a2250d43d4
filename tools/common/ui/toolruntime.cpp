#include "toolruntime.h"

#include <QApplication>

#include "toolcontrol.h"

#include "platform/ui/messagebox.h"

#include <QDialog>

namespace {

std::function<int(QDialog&)>& runner()
{
    static std::function<int(QDialog&)> fn;
    return fn;
}

} // namespace

int RunToolDialog(QDialog& dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

void SetToolDialogRunner(std::function<int(QDialog&)> fn)
{
    runner() = std::move(fn);
}

int ToolRuntimeMessage(QWidget* widget, const QString& text, unsigned style)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* ctrl = qobject_cast<CToolControl*>(w))
            return ctrl->ToolMessageBox(text, style);
    if ((style & MB_ICONMASK) == 0)
        style |= MB_ICONWARNING;
    return marlog::ui::ShowMessageBox(text, QString(), style, widget);
}

ToolWaitCursor::ToolWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ToolWaitCursor::~ToolWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
