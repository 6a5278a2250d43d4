// The three data tools (CountsPlot, PairPlot, UnitsTable) as an
// installation uses them: registered by regsvr from the plug-in folder,
// listed under "Tools" and made by ProgID inside their modules.
#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "toolregistration.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace {

// An installed data tool: its module file, ProgID, expected class id, the label from GetInfo, the
// object name of the view inside its control window, and whether it implements IToolDataLink.
struct ToolEntry {
    const char* module;
    const char* progId;
    const char* clsid;
    const char* label;
    const char* view;
    bool dataLink;
};

const ToolEntry kDataTools[] = {
    { "libCountsPlot.so", "COUNTSPLOT.CountsPlotCtrl.1", "{B61C3A99-926D-11D2-B0D6-545B5E000000}", "Raw Data Graph",
        "Binary Graph View", false },
    { "libPairPlot.so", "PAIRPLOT.PairPlotCtrl.1", "{11ADC3B8-E419-11D2-B139-20D8EF000000}", "Interdependency Graph",
        "Raw Graph View", true },
    { "libUnitsTable.so", "UNITSTABLE.UnitsTableCtrl.1", "{276D3CC9-A55D-11D2-BD74-50402A000000}",
        "Engineering Data List", "Engineering Data View", false },
};

} // namespace

class DataToolModulesTest : public QObject {
    Q_OBJECT
private slots:
    void registeredListedAndCreated()
    {
        QStringList modules;
        for (const ToolEntry& e : kDataTools)
            modules << QString::fromLatin1(e.module);
        // All modules are registered in one regsvr run, which must finish with exit code 0; on
        // failure its error output is shown.
        const fakes::RegsvrResult regsvr = fakes::RunRegsvr(modules);
        QVERIFY(regsvr.finished);
        QVERIFY2(regsvr.exitCode == 0, regsvr.errors.constData());

        bool listed = false;
        // listed tells whether the tool list could be read, apart from what the list contains.
        const QStringList names = fakes::ListedTools(&listed);
        QVERIFY(listed);
        for (const ToolEntry& e : kDataTools) {
            const QString progId = QString::fromLatin1(e.progId);
            QVERIFY2(names.contains(progId), e.progId);
            bool registered = false;
            const QString clsid = fakes::RegisteredClsid(progId, &registered);
            QVERIFY(registered);
            QCOMPARE(clsid, QString::fromLatin1(e.clsid));

            ComPtr<IToolPlugin> tool;
            QVERIFY2(CreateComObject(progId, tool), e.progId);
            QString label;
            // Null pointers ask GetInfo for the label alone.
            tool->GetInfo(nullptr, nullptr, &label, nullptr);
            QCOMPARE(label, QString::fromLatin1(e.label));
            QCOMPARE(bool(tool.as<IToolDataLink>()), e.dataLink);
            QWidget parent;
            QWidget* window = nullptr;
            QCOMPARE(tool.as<IControlWindow>()->CreateControlWindow(&parent, ToolControlId, &window), S_OK);
            // The view is looked up by object name among the descendants of the control window.
            QVERIFY2(window && window->findChild<QWidget*>(QString::fromLatin1(e.view)), e.view);
            // Without stores the first fill or build does nothing.
            QCOMPARE(tool->Initialize(), S_OK);
        }
    }
};

QTEST_MAIN(DataToolModulesTest)
#include "countsplot_modules_test.moc"
