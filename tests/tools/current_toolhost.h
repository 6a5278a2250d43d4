#pragma once
// Attaches a current tool to a current-meter document the way the host
// does, and records the busy messages the host frame receives.
#include "listkit/widgets/coolbar.h"
#include "current_fakes.h"
#include "toolattachment.h"

#include "platform/comruntime.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/currentcommon/ui/currentchartview.h"
#include "tools/currentcommon/ui/currentsetupdialog.h"
#include "tools/currentcommon/ui/currenttoolctrl.h"

#include <QTest>
#include <QToolBar>

namespace fakes {

// Answers every setup dialog through `onSetup` (default: OK as it stands)
// and counts the runs.
struct SetupAnswers {
    int runs = 0;
    std::function<int(CCurrentSetupDialog&)> onSetup = [](CCurrentSetupDialog& d) {
        d.accept();
        return d.result();
    };
    std::function<int(QDialog&)> onOther = [](QDialog&) { return int(QDialog::Rejected); };

    SetupAnswers()
    {
        SetToolDialogRunner([this](QDialog& d) {
            if (auto* setup = qobject_cast<CCurrentSetupDialog*>(&d)) {
                ++runs;
                return onSetup(*setup);
            }
            return onOther(d);
        });
    }
    ~SetupAnswers() { SetToolDialogRunner({}); }
};

template <class Ctrl>
struct AttachedTool : ToolAttachment<Ctrl> {
    void attach(const char* progId, CurrentDocument& d, bool initialize = true)
    {
        this->attachTo(progId, 1, d.raw.get(), d.eng.get(), initialize);
    }
    CCurrentChartView* view() const { return this->ctrl->ChartView(); }
};

// The command ids of a toolbar, 0 for separators.
inline QList<int> ToolBarIds(QToolBar* bar)
{
    QList<int> ids;
    for (QAction* a : ToolBarCommands(bar))
        ids << (a->isSeparator() ? 0 : a->data().toInt());
    return ids;
}

} // namespace fakes
