// The SpectrumPlot and SummaryPlot modules as an installation uses them:
// registered by regsvr, listed under "Tools", created by ProgID, and their
// controls created (the spectrum control needs its signal-processing
// component from inside its module).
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


// One tool the installation must provide: the ProgID listed under Tools, the CLSID that ProgID
// must map to, and the label its GetInfo reports.
struct Expected {
    const char* progId;
    const char* clsid;
    const char* label;
};

const Expected kTools[] = {
    { "SPECTRUMPLOT.SpectrumPlotCtrl.1", "{5CC65AF8-AD1B-11D2-B0EC-988E58000000}", "Power Spectrum Graph" },
    { "SummaryPlot.CLSID_CTLVStatisricsCtrl.1.0", "{A4AC79DE-A7DD-11D2-B0E6-187596000000}", "Statistics Graph" },
};

} // namespace

class SpectrumModulesTest : public QObject {
    Q_OBJECT
private slots:
    void registeredByRegsvrAndCreatedByProgId()
    {
        // Registers both module libraries through the regsvr runner. A nonzero exit fails the test
        // and shows the runner's error output.
        const fakes::RegsvrResult regsvr = fakes::RunRegsvr({ QStringLiteral("libSpectrumPlot.so"), QStringLiteral("libSummaryPlot.so") });
        QVERIFY(regsvr.finished);
        QVERIFY2(regsvr.exitCode == 0, regsvr.errors.constData());

        bool listed = false;
        // The flag reports whether the Tools list could be read at all, which is checked
        // separately from its contents.
        const QStringList names = fakes::ListedTools(&listed);
        QVERIFY(listed);
        // Collects every message box shown while the tools are created. The last check requires
        // none, so no creation step may report an error.
        marlog::ui::MessageBoxResponder boxes;
        for (const Expected& e : kTools) {
            const QString progId = QString::fromLatin1(e.progId);
            QVERIFY2(names.contains(progId), e.progId);
            bool registered = false;
            const QString clsid = fakes::RegisteredClsid(progId, &registered);
            QVERIFY(registered);
            QCOMPARE(clsid, QString::fromLatin1(e.clsid));

            ComPtr<IToolPlugin> tool;
            QVERIFY2(CreateComObject(progId, tool), e.progId);
            QIcon large, small;
            QString label;
            double version = 0;
            // The return value is ignored; only the label is compared.
            tool->GetInfo(&large, &small, &label, &version);
            QCOMPARE(label, QString::fromLatin1(e.label));
            QWidget parent;
            QWidget* window = nullptr;
            // The control is created through the same plugin object that was created by ProgID,
            // with its IControlWindow interface.
            QCOMPARE(tool.as<IControlWindow>()->CreateControlWindow(&parent, ToolControlId, &window), S_OK);
            QVERIFY(window);
        }
        QVERIFY(boxes.boxes().isEmpty());
    }
};

QTEST_MAIN(SpectrumModulesTest)
#include "spectrum_modules_test.moc"
