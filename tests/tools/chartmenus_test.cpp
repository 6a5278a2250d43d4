// The right click on the chart of each of the eight chart tools: the tools
// have nothing to set on a property page, so no menu offers one; the chart
// keeps the click.
#include "tools/common/ui/chartview.h"
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolruntime.h"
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
#include "tools/velocitycloud/ui/velocitycloudctrl.h"
#include "tools/velocitycloud/ui/velocitycloudids.h"

#include "interfaces/icontrolwindow.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

// The statistics tool's headers share names with the engineering graph's;
// its classes are registered through this one function.
void RegisterSummaryPlotClasses();

class ChartMenusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterUnitsPlotClasses();
        RegisterCountsPlotClasses();
        RegisterPairPlotClasses();
        RegisterFeatherPlotClasses();
        RegisterVelocityCloudClasses();
        RegisterQuiverChartClasses();
        RegisterSpectrumPlotClasses();
        RegisterSummaryPlotClasses();
    }

    void cleanup() { SetToolDialogRunner({}); }

    void rightClickOnTheChartOffersNoEmptyPage_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::newRow("engineering graph") << UnitsPlotProgId;
        QTest::newRow("raw data graph") << CountsPlotProgId;
        QTest::newRow("interdependency graph") << PairPlotProgId;
        QTest::newRow("stick diagram") << FeatherPlotProgId;
        QTest::newRow("current scatter") << VelocityCloudProgId;
        QTest::newRow("progressive vector") << QuiverChartProgId;
        QTest::newRow("power spectrum") << SpectrumPlotProgId;
        QTest::newRow("statistics") << SummaryPlotProgId;
    }

    void rightClickOnTheChartOffersNoEmptyPage()
    {
        QFETCH(QString, progId);
        marlog::ui::MessageBoxResponder responder;
        QWidget tab;
        tab.resize(700, 450);
        auto* layout = new QVBoxLayout(&tab);
        layout->setContentsMargins(0, 0, 0, 0);
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(progId, plugin));
        QWidget* window = nullptr;
        QCOMPARE(plugin.as<IControlWindow>()->CreateControlWindow(&tab, ToolControlId, &window), S_OK);
        QVERIFY(qobject_cast<CToolControl*>(window));
        layout->addWidget(window);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto* chart = window->findChild<CChartView*>();
        QVERIFY(chart);
        QTRY_VERIFY(chart->isVisible());

        QStringList dialogs;
        SetToolDialogRunner([&](QDialog& dialog) {
            dialogs << dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        // A menu would run its own event loop inside the click; this closes
        // it there and notes it.
        QStringList menus;
        auto* poll = new QTimer(&tab);
        connect(poll, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    menus << action->text();
                menu->close();
            }
        });
        poll->start(10);

        // The right button pressed on the chart, delivered through its
        // window as the mouse is: the chart gets the press and the context
        // menu event that follows it, before the click returns.
        QWindow* handle = tab.windowHandle();
        QVERIFY(handle);
        const QPoint at = chart->mapTo(&tab, chart->rect().center());
        QTest::mouseClick(handle, Qt::RightButton, {}, at);
        poll->stop();
        QCOMPARE(menus, QStringList {});
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(dialogs, QStringList {});
        QVERIFY(responder.boxes().isEmpty());
        plugin.reset();
    }
};

QTEST_MAIN(ChartMenusTest)
#include "chartmenus_test.moc"
