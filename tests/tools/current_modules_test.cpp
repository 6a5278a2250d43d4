// FeatherPlot, VelocityCloud and QuiverChart as an installation uses them:
// registered by regsvr, listed under "Tools", created by ProgID, with their
// controls made inside the modules.
#include "interfaces/icontrolwindow.h"
#include "interfaces/itoolplugin.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "toolregistration.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace {


// For each tool: the ProgID it is created by, the CLSID it must be registered under, its info
// label, its tab label and the object name of the chart view inside its control window.
const struct {
    const char* progId;
    const char* clsid;
    const char* label;
    const char* tab;
    const char* view;
} kTools[] = {
    { "FEATHERPLOT.FeatherPlotCtrl.1", "{86F8B441-3FDA-4030-8AFD-30FA51C271F2}", "Stick Diagram", "Stick Diagram",
        "Stick Chart View" },
    { "VELOCITYCLOUD.VelocityCloudCtrl.1", "{FCA60105-CA21-4975-A0F2-AA8B1FAED297}", "Current Scatter Diagram",
        "Current Scatter", "Current Scatter Diagram View" },
    { "QUIVERCHART.QuiverChartCtrl.1", "{3C49F1B6-401C-4802-997E-926D863B1F3F}", "Progressive Vector Diagram",
        "Progressive Vector", "Progressive Vector Diagram View" },
};

} // namespace

class CurrentModulesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs regsvr on the three module libraries. It then checks that each ProgID is listed under
    // the tools, registered under its CLSID and creatable, that it reports its label and tab, and
    // that it builds a control window holding the named view.
    void registeredListedAndCreated()
    {
        const fakes::RegsvrResult regsvr = fakes::RunRegsvr({ QStringLiteral("libFeatherPlot.so"), QStringLiteral("libVelocityCloud.so"),
                QStringLiteral("libQuiverChart.so") });
        QVERIFY(regsvr.finished);
        // On failure, the output regsvr wrote to its error stream is shown as the message.
        QVERIFY2(regsvr.exitCode == 0, regsvr.errors.constData());

        bool listed = false;
        const QStringList names = fakes::ListedTools(&listed);
        QVERIFY(listed);
        // The responder lives across the loop, so it gathers the boxes from all three tools.
        marlog::ui::MessageBoxResponder boxes;
        for (const auto& e : kTools) {
            const QString progId = QString::fromLatin1(e.progId);
            QVERIFY2(names.contains(progId), e.progId);
            bool registered = false;
            const QString clsid = fakes::RegisteredClsid(progId, &registered);
            QVERIFY(registered);
            QCOMPARE(clsid, QString::fromLatin1(e.clsid));

            ComPtr<IToolPlugin> tool;
            QVERIFY2(CreateComObject(progId, tool), e.progId);
            QIcon large, small;
            QString label, tab;
            // The last output of GetInfo is not needed here and is passed as null.
            tool->GetInfo(&large, &small, &label, nullptr);
            tool->GetTabInfo(&large, &small, &tab);
            QCOMPARE(label, QString::fromLatin1(e.label));
            QCOMPARE(tab, QString::fromLatin1(e.tab));
            QWidget parent;
            QWidget* window = nullptr;
            QCOMPARE(tool.as<IControlWindow>()->CreateControlWindow(&parent, ToolControlId, &window), S_OK);
            QVERIFY(window);
            QVERIFY2(window->findChild<QWidget*>(QString::fromLatin1(e.view)), e.view);
            // without a store the pending setup only says so
            tool->Initialize();
        }
        // Each of the three tools shows exactly one "No data" box when initialized without a
        // store.
        QCOMPARE(boxes.texts(), (QStringList(3, QStringLiteral("No data"))));
    }
};

QTEST_MAIN(CurrentModulesTest)
#include "current_modules_test.moc"
