#pragma once
// A tool of the spectrum family attached to a document the way the host
// attaches it, with a host frame that records the busy messages.
#include "countsplot_hostframe.h"
#include "spectrum_fakes.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"
#include "platform/comruntime.h"
#include "platform/winmessages.h"

#include <QTest>
#include <QToolBar>
#include <qcustomplot.h>

namespace spectrumfakes {

using HostFrame = fakes::RecordingHostFrame;

template <class Ctrl>
struct ToolHost {
    ComPtr<IToolPlugin> plugin;
    QWidget tabs;
    HostFrame host;
    QToolBar* toolBar = nullptr;
    Ctrl* ctrl = nullptr;
    std::uint32_t toolBarId = 0;

    void attach(const char* progId, Document& d, bool initialize = true)
    {
        QVERIFY(CreateComObject(QString::fromLatin1(progId), plugin));
        QWidget* w = nullptr;
        QCOMPARE(plugin.as<IControlWindow>()->CreateControlWindow(&tabs, ToolControlId, &w), S_OK);
        ctrl = qobject_cast<Ctrl*>(w);
        QVERIFY(ctrl);
        plugin->SetData(d.raw.get(), d.eng.get());
        QWidget* owner = nullptr;
        plugin->GetToolBar(&host, &owner, &toolBarId, &toolBar);
        tabs.resize(640, 420);
        ctrl->resize(640, 420);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        if (initialize)
            plugin->Initialize();
    }
    // Command ids of the toolbar, 0 for a separator.
    QList<int> toolBarIds() const
    {
        QList<int> ids;
        for (QAction* a : toolBar->actions())
            ids << (a->isSeparator() ? 0 : a->data().toInt());
        return ids;
    }
    ~ToolHost()
    {
        plugin.reset();
        delete toolBar;
    }
};

// The texts of a chart's text items.
inline QStringList ChartLabels(QCustomPlot* plot)
{
    QStringList out;
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot->item(i)))
            out << text->text();
    return out;
}

} // namespace spectrumfakes
