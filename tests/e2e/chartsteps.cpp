/*
 * Test steps for the chart tools. They fill the active document with synthetic records, look up
 * the chart view on a tab, and find the visible toolbar of the active document window along with
 * its buttons by tooltip. They also set up the inter-dependency graph by clicking through its
 * quick set-up dialog. The dialog handler is registered before the click that opens the dialog,
 * and the caller waits for that handler to report acceptance.
 */
#include "chartsteps.h"

#include "programfixture.h"

#include "childframe/childtabwnd.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvworksession.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace e2e {

bool FillDocument(Program& program, int count, int channels, int timeStamps)
{
    CMarlogDoc* doc = program.ActiveDocument();
    if (!doc)
        return false;
    // Record i lies i/144 days after the start, which is ten minutes per record. For example, i =
    // 3 falls at 09:30.
    const TimeTag start = TimeTag::fromParts(2026, 5, 1, 9, 0, 0);
    // Stamps are spaced count/timeStamps apart, with a spacing of at least 1. For example, count
    // 100 and timeStamps 4 put stamps at records 0, 25, 50 and 75.
    const int stampEvery = timeStamps > 0 ? qMax(1, count / timeStamps) : 0;
    for (int i = 0; i < count; ++i) {
        const TimeTag time = start + DateSpan { i / 144.0, true };
        WordArray words;
        // The i/stampEvery check caps the number of stamps. For example, count 10 and timeStamps 3
        // give a spacing of 3, so records 0, 3 and 6 are stamps and record 9 holds data.
        if (stampEvery && i % stampEvery == 0 && i / stampEvery < timeStamps) {
            words = { TimeStampMarker, time.year() - 2000, time.month(), time.day(), time.hour(), time.minute() };
        } else {
            for (int c = 0; c < channels; ++c)
                words.push_back(c == 0 ? 4490 : 100 * c + (i * 7 + c * 13) % 90);
        }
        if (doc->m_pRawdata->AddRecord(&words, &time) != S_OK)
            return false;
    }
    // A 600-second interval matches the ten-minute spacing of the records.
    if (doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(600)) != S_OK)
        return false;
    for (int channel = 1; channel <= channels; ++channel)
        if (doc->m_pStation->AddEmptyChannel(channel) != S_OK)
            return false;
    // This runs only after the station has its channels, so that engineering values exist for
    // them.
    doc->RecalculateEngineeringValues();
    return true;
}

QWidget* ChartOnTab(CChildTabWnd* tabs, int tab)
{
    // The class is matched by its meta-object name, so it is the first descendant whose class
    // inherits CChartView.
    for (QWidget* w : tabs->widget(tab)->findChildren<QWidget*>())
        if (w->inherits("CChartView"))
            return w;
    return nullptr;
}

QToolBar* ShownToolBar(Program& program)
{
    QMdiSubWindow* window = program.ActiveChild();
    if (!window)
        return nullptr;
    // Only the visible toolbar counts, because the active child window holds one toolbar per tool.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->isVisible())
            return bar;
    return nullptr;
}

QToolButton* ToolBarButton(Program& program, const QString& tip)
{
    QToolBar* bar = ShownToolBar(program);
    // A missing toolbar gives an empty list, so the result is null.
    for (QToolButton* button : bar ? bar->findChildren<QToolButton*>() : QList<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->toolTip() == tip)
            return button;
    return nullptr;
}

bool ChooseEveryDependentChannel(Program& program)
{
    QToolButton* setup = ToolBarButton(program, QStringLiteral("Show quick setup dialog"));
    if (!setup)
        return false;
    bool accepted = false;
    // This runs on the quick set-up dialog once it is shown. The first list is taken as the
    // independent channels and the second as the dependent ones.
    WhenShown<QDialog>([&accepted](QDialog* dialog) {
        const QList<QListWidget*> lists = dialog->findChildren<QListWidget*>();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (lists.size() != 2 || !buttons)
            return;
        QListWidget* independent = lists[0];
        QListWidget* dependent = lists[1];
        for (int row = 0; row < dependent->count(); ++row) {
            QListWidgetItem* item = dependent->item(row);
            // Rows that are already checked, or whose channel is the checked independent one, are
            // left alone so that they are not toggled off.
            if (item->checkState() == Qt::Checked || independent->item(row)->checkState() == Qt::Checked)
                continue;
            // The click selects the row, and Space then toggles its check box.
            QTest::mouseClick(dependent->viewport(), Qt::LeftButton, {}, dependent->visualItemRect(item).center());
            QTest::keyClick(dependent, Qt::Key_Space);
        }
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // The OK click counts as accepted only if it actually closed the dialog.
        accepted = !dialog->isVisible();
    });
    QTest::mouseClick(setup, Qt::LeftButton);
    // Success needs both the handler's acceptance and no modal window left, within 10 s.
    return QTest::qWaitFor([&] { return accepted && !QApplication::activeModalWidget(); }, 10000);
}

} // namespace e2e
