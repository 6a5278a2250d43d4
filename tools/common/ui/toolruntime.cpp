#include "toolruntime.h"

#include <QApplication>

#include "toolcontrol.h"

#include "interfaces/iengdatafailurenotice.h"
#include "interfaces/itlvengdata.h"
#include "platform/comptr.h"
#include "platform/ui/messagebox.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {

std::function<int(QDialog&)>& runner()
{
    static std::function<int(QDialog&)> fn;
    return fn;
}

// Whether the user is to be told of the store's failed recalculation now.
// The store keeps what was told, for every tool module and the document
// alike. A store that cannot keep it is not told: told at every failure,
// a store recalculated at each paint would put up a box after every
// repaint, the ones the box itself causes too.
bool TakeFailureToTell(ITLVEngdata* engdata)
{
    ComPtr<IEngdataFailureNotice> notice;
    if (FAILED(engdata->QueryInterface(IEngdataFailureNotice::iid, notice.putVoid())) || !notice)
        return false;
    return notice->TakeFailureToTell() != FALSE;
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

bool RecalculateToolEngdata(QWidget* widget, ITLVEngdata* engdata)
{
    if (!engdata)
        return false;
    HRESULT hr = S_OK;
    {
        ToolWaitCursor wait;
        hr = engdata->Recalculate();
    }
    if (SUCCEEDED(hr))
        return true;
    if (TakeFailureToTell(engdata)) {
        const QPointer<QWidget> owner(widget);
        QTimer::singleShot(0, [owner] {
            if (owner)
                ToolRuntimeMessage(owner, QString::fromLatin1(EngdataNotRecalculatedText)
                        + QStringLiteral("\nThe values of the last calculation are shown."),
                    MB_OK | MB_ICONEXCLAMATION);
        });
    }
    return false;
}
