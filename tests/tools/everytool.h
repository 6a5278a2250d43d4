#pragma once
// Every tool of the suite for the tests that take them all on a document:
// their classes registered, and a tool attached as the host attaches it
// (its control window in a tab beside its toolbar, the document's stores,
// the registry of open documents for the tools that ask for it, then
// Initialize).
#include "tools/countsplot/ui/countsplotctrl.h"
#include "tools/countsplot/ui/countsplotids.h"
#include "tools/featherplot/ui/featherplotctrl.h"
#include "tools/featherplot/ui/featherplotids.h"
#include "tools/pairplot/ui/pairplotctrl.h"
#include "tools/pairplot/ui/pairplotids.h"
#include "tools/quiverchart/ui/quiverchartctrl.h"
#include "tools/quiverchart/ui/quiverchartids.h"
#include "tools/spectrumplot/ui/spectrumplotctrl.h"
#include "tools/spectrumplot/ui/spectrumplotids.h"
#include "tools/summaryplot/ui/summaryplotids.h"
#include "tools/unitsplot/ui/unitsplotctrl.h"
#include "tools/unitsplot/ui/unitsplotids.h"
#include "tools/unitstable/ui/unitstablectrl.h"
#include "tools/unitstable/ui/unitstableids.h"
#include "tools/velocitycloud/ui/velocitycloudctrl.h"
#include "tools/velocitycloud/ui/velocitycloudids.h"
#include "tools/common/ui/toolruntime.h"

#include "components/registerdatacomponents.h"
#include "interfaces/icontrolwindow.h"
#include "interfaces/ikvbdatainterface.h"
#include "platform/comruntime.h"

#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QTest>
#include <QToolBar>

#include <memory>

// The statistics tool's headers share names with the engineering graph's;
// its classes are registered through this one function.
void RegisterSummaryPlotClasses();

namespace fakes {

#ifdef MARLOG_TEST_ARTIFACTS
// Where the tool pictures go, under the test artifacts.
inline QString ScreensDir()
{
    const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACTS) + QStringLiteral("/screens");
    QDir().mkpath(dir);
    return dir;
}
#endif

// The data components and the nine tools, creatable by ProgID.
inline void RegisterEveryTool()
{
    RegisterDataComponentClasses();
    RegisterUnitsPlotClasses();
    RegisterCountsPlotClasses();
    RegisterPairPlotClasses();
    RegisterUnitsTableClasses();
    RegisterFeatherPlotClasses();
    RegisterVelocityCloudClasses();
    RegisterQuiverChartClasses();
    RegisterSpectrumPlotClasses();
    RegisterSummaryPlotClasses();
}

// From here on every set-up dialog of a tool is confirmed as it opens.
inline void ConfirmToolDialogs()
{
    SetToolDialogRunner([](QDialog& d) {
        d.accept();
        return d.result();
    });
}

// The tools' own dialogs again, and no registry of open documents left
// with the graphs that keep one for their library.
inline void ReleaseEveryTool()
{
    SetToolDialogRunner({});
    CUnitsPlotCtrl::SetLibraryDataServer(nullptr);
    CPairPlotCtrl::SetLibraryDataServer(nullptr);
}

// One tool in a 1000 x 600 tab, shown and initialised.
struct AttachedTool {
    ComPtr<IToolPlugin> plugin;
    std::unique_ptr<QWidget> tab;
    QWidget host;
    QToolBar* bar = nullptr;
    QWidget* control = nullptr;

    bool attach(const char* progId, IKVBRawdata* raw, ITLVEngdata* eng, IKVBDataInterface* registry)
    {
        tab = std::make_unique<QWidget>();
        tab->resize(1000, 600);
        auto* layout = new QHBoxLayout(tab.get());
        layout->setContentsMargins(0, 0, 0, 0);
        if (!CreateComObject(QString::fromLatin1(progId), plugin))
            return false;
        plugin.as<IControlWindow>()->CreateControlWindow(tab.get(), ToolControlId, &control);
        if (!control)
            return false;
        plugin->SetData(raw, eng);
        QWidget* owner = nullptr;
        std::uint32_t id = 0;
        plugin->GetToolBar(&host, &owner, &id, &bar);
        if (auto link = plugin.as<IToolDataLink>())
            link->SetDataServer(registry);
        layout->addWidget(control, 1);
        if (bar) {
            bar->setOrientation(Qt::Vertical);
            layout->addWidget(bar);
        }
        tab->show();
        if (!QTest::qWaitForWindowExposed(tab.get()))
            return false;
        plugin->Initialize();
        return true;
    }
    ~AttachedTool()
    {
        plugin.reset();
        delete bar;
    }
};

} // namespace fakes
