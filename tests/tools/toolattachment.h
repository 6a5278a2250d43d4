#pragma once
// A tool attached to a document the way the host attaches it: its control
// window inside `tabs`, its toolbar given to a host frame that records the
// busy messages.
#include "countsplot_hostframe.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"
#include "platform/comruntime.h"

#include <QTest>
#include <QToolBar>

#include <cstdint>

namespace fakes {

template <class Ctrl>
struct ToolAttachment {
    ComPtr<IToolPlugin> plugin;
    QWidget tabs;
    RecordingHostFrame host;
    QToolBar* toolBar = nullptr;
    Ctrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;

    void attachTo(const char* progId, int controlId, IKVBRawdata* raw, ITLVEngdata* eng, bool initialize)
    {
        QVERIFY(CreateComObject(QString::fromLatin1(progId), plugin));
        QWidget* w = nullptr;
        QCOMPARE(plugin.as<IControlWindow>()->CreateControlWindow(&tabs, controlId, &w), S_OK);
        ctrl = qobject_cast<Ctrl*>(w);
        QVERIFY(ctrl);
        plugin->SetData(raw, eng);
        QWidget* owner = nullptr;
        plugin->GetToolBar(&host, &owner, &toolBarId, &toolBar);
        tabs.resize(640, 420);
        ctrl->resize(640, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        if (initialize)
            plugin->Initialize();
    }
    ~ToolAttachment()
    {
        plugin.reset();
        delete toolBar;
    }
};

} // namespace fakes
