#pragma once
// Shared set-up of the frame tests: the test tool module registered in the
// test's own registry, the data components linked in, a main frame built
// with every message box answered by the responder.
#include "app/testtool/testtool.h"

#include "childframe/childframe.h"
#include "childframe/childtabwnd.h"
#include "components/registerdatacomponents.h"
#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "mainframe/mainframe.h"
#include "station/stationclasses.h"

#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "interfaces/ikvbdatainterface.h"
#include "platform/commodule.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace mainframe_test {

inline QStringList ToolLog()
{
    return qApp->property(TestToolLogProperty).toStringList();
}
inline void ClearToolLog()
{
    qApp->setProperty(TestToolLogProperty, QStringList());
}
// The calls logged for one instance, without its number.
inline QStringList CallsOf(int instance)
{
    QStringList calls;
    const QString prefix = QString::number(instance) + QLatin1Char(' ');
    for (const QString& entry : ToolLog())
        if (entry.startsWith(prefix))
            calls << entry.mid(prefix.size());
    return calls;
}
// Instances whose log has this call.
inline QList<int> InstancesWith(const QString& call)
{
    QList<int> ids;
    for (const QString& entry : ToolLog())
        if (entry.section(QLatin1Char(' '), 1) == call)
            ids << entry.section(QLatin1Char(' '), 0, 0).toInt();
    return ids;
}

inline bool RegisterTestTools()
{
    QString error;
    return marlog::com::RegisterModule(QString::fromLatin1(TestToolModuleFile), &error);
}

inline void RemoveKey(const QString& path)
{
    const int cut = path.lastIndexOf(QLatin1Char('\\'));
    RegistryKey parent;
    if (parent.open(Hive::Users, path.left(cut), false))
        parent.deleteSubKey(path.mid(cut + 1));
}

inline void CreateDataInterfaces()
{
    if (g_pDataInterfaces)
        return;
    ComPtr<IKVBDataInterface> registry;
    CreateComObject(QString::fromLatin1(KVBDataInterfaceProgId), registry);
    g_pDataInterfaces = registry.detach();
}

// A main frame with the tool list registered and no wizard list.
struct Program {
    marlog::ui::MessageBoxResponder boxes;
    std::unique_ptr<CMainFrame> frame;

    bool Start(const QString& dataFolder = QString())
    {
        RegisterDataComponentClasses();
        RegisterStationClasses();
        CreateDataInterfaces();
        frame = std::make_unique<CMainFrame>();
        frame->resize(1024, 700);
        if (!frame->Create(dataFolder))
            return false;
        frame->show();
        return true;
    }
    CAddInCtrl* AddIn() const { return frame->ControlCenter()->TabWindow()->AddInCtrl(); }

    // A new record document in a document window of the frame.
    CChildFrame* NewDocument(std::unique_ptr<CMarlogDoc>& doc)
    {
        doc = std::make_unique<CMarlogDoc>();
        if (!doc->OnNewDocument())
            return nullptr;
        auto* child = new CChildFrame(doc.get());
        doc->AddFrame(child);
        frame->Workbook()->addSubWindow(child);
        child->showMaximized();
        frame->Workbook()->setActiveSubWindow(child);
        return child;
    }

    // Clicks the tool in the Control Center and lets the request travel.
    void OpenTool(const QString& label)
    {
        AddIn()->OnToolItemClicked(label);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace mainframe_test
