// The right click on the chart of each of the eight chart tools: the chart
// kit keeps mouse events to the chart, yet the tool's menu must open there
// and its "Properties..." show the tool's property page.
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
    // initTestCase runs once before all rows, and each tool's classes must be registered here
    // before CreateComObject can make that tool by its ProgID in the rows below.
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

    // cleanup runs after every row, and clearing the dialog runner there matters because the
    // runner's lambda refers to locals of the row that has just ended.
    void cleanup() { SetToolDialogRunner({}); }

    // Each row names a chart tool's ProgID and the window title that its "Properties..." item must
    // put on the property page.
    void rightClickOnTheChartOpensTheToolsMenu_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("page");
        QTest::newRow("engineering graph") << UnitsPlotProgId << "Eng Graph Properties";
        QTest::newRow("raw data graph") << CountsPlotProgId << "Binary Graph Properties";
        QTest::newRow("interdependency graph") << PairPlotProgId << "Interdependent Graph Properties";
        QTest::newRow("stick diagram") << FeatherPlotProgId << "Stick Chart Properties";
        QTest::newRow("current scatter") << VelocityCloudProgId << "Current Scatter Diagram Properties";
        QTest::newRow("progressive vector") << QuiverChartProgId << "Progressive Vector Diagram Properties";
        QTest::newRow("power spectrum") << SpectrumPlotProgId << "FFT Graph Properties";
        QTest::newRow("statistics") << SummaryPlotProgId << "Statistics Graph Properties";
    }

    // The row builds the tool's control window inside a sized tab and right-clicks the centre of
    // the chart. It then reads the popup menu from a polling timer, because a menu shown with a
    // blocking exec would keep mouseClick from returning until the menu closes.
    void rightClickOnTheChartOpensTheToolsMenu()
    {
        QFETCH(QString, progId);
        QFETCH(QString, page);
        marlog::ui::MessageBoxResponder responder;
        QWidget tab;
        // A real size is needed because the chart fills the tab with zero margins, and the click
        // lands at the chart's centre.
        tab.resize(700, 450);
        auto* layout = new QVBoxLayout(&tab);
        layout->setContentsMargins(0, 0, 0, 0);
        ComPtr<IToolPlugin> plugin;
        QVERIFY(CreateComObject(progId, plugin));
        QWidget* window = nullptr;
        QCOMPARE(plugin.as<IControlWindow>()->CreateControlWindow(&tab, ToolControlId, &window), S_OK);
        // The created window must be the common tool control, and the chart is then found among
        // its descendants.
        QVERIFY(qobject_cast<CToolControl*>(window));
        layout->addWidget(window);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto* chart = window->findChild<CChartView*>();
        QVERIFY(chart);
        // An exposed tab does not prove that the child chart is shown, so QTRY_VERIFY polls until
        // the chart becomes visible or the timeout runs out.
        QTRY_VERIFY(chart->isVisible());

        QString shownPage;
        // The runner takes the place of showing the property dialog. It records the title and
        // returns Rejected, so no modal loop waits for a user and nothing is applied.
        SetToolDialogRunner([&](QDialog& dialog) {
            shownPage = dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        QStringList items;
        bool menuSeen = false;
        // The timer is parented to the tab, so it is destroyed with the tab when the row ends.
        auto* poll = new QTimer(&tab);
        // Every 10 ms the timer checks for an active QMenu popup. Once it finds one, it stops
        // itself so the menu is handled a single time, collects the texts of the items that are
        // not separators, and then either activates "Properties..." with Return or closes the
        // menu.
        connect(poll, &QTimer::timeout, [&, poll] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll->stop();
            menuSeen = true;
            QAction* properties = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                items << action->text();
                if (action->text() == QLatin1String("Properties..."))
                    properties = action;
            }
            // Without a "Properties..." item the menu is closed, so the row fails at the item
            // comparison below instead of waiting on an open menu.
            if (properties) {
                menu->setActiveAction(properties);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        poll->start(10);

        // The right button pressed on the chart, delivered through its
        // window as the mouse is: the chart gets the press and the context
        // menu event that follows it.
        QWindow* handle = tab.windowHandle();
        QVERIFY(handle);
        // The press is sent to the tab's native window rather than to the chart widget, so the
        // chart's centre is mapped into tab coordinates.
        const QPoint at = chart->mapTo(&tab, chart->rect().center());
        QTest::mouseClick(handle, Qt::RightButton, {}, at);
        QTRY_VERIFY(menuSeen);
        // Separators were skipped while collecting, so the menu must hold exactly one real item.
        QCOMPARE(items, QStringList { QStringLiteral("Properties...") });
        // The property page opens only after the menu has closed on Return, so its title is
        // awaited rather than checked at once.
        QTRY_COMPARE(shownPage, page);
        // The plug-in is released explicitly while the tab holding its control window is still
        // alive.
        plugin.reset();
    }
};

QTEST_MAIN(ChartMenusTest)
#include "chartmenus_test.moc"
