/*
 * Helpers that drive the program's windows for end-to-end port tests. They bring a document's MDI
 * window to the front, set a port's device through the serial bridge's control, and find the "COM
 * Ports Setup" sheet and a combo box on one port's tab. Connect opens that sheet from the frame's
 * toolbar button and closes it, and ChoosePortWhenAsked answers the port choice dialog. The sheet
 * and dialog handlers are armed before the click that shows them, so they run while that window is
 * up.
 */
#include "portsteps.h"

#include "documentsteps.h"

#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "dialogs/devicedialogs.h"
#include "listkit/widgets/controlid.h"
#include "mainframe/commandids.h"

#include "tests/support/pickentry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace e2e {

// Finds the sub-window whose child frame's view shows `doc`, activates it and waits up to 5 s for
// the active document to follow; false when no window shows `doc` or the wait runs out.
bool Activate(Program& program, CMarlogDoc* doc)
{
    for (QMdiSubWindow* window : program.Windows()) {
        auto* child = qobject_cast<CChildFrame*>(window);
        auto* view = child ? qobject_cast<CMarlogView*>(child->View()) : nullptr;
        if (view && view->GetDocument() == doc) {
            program.Frame()->Workbook()->setActiveSubWindow(window);
            return QTest::qWaitFor([&] { return program.ActiveDocument() == doc; }, 5000);
        }
    }
    return false;
}

bool CloseQuietly(Program& program, CMarlogDoc* doc)
{
    return Activate(program, doc) && CloseQuietly(program);
}

bool SetPortDevice(Program& program, int port, const QString& type)
{
    CSerialBridge* bridge = CViewDevices::Of(program.ActiveView())->SerialBridge();
    bool set = false;
    // Called by name through the meta-object on this thread: true only when the bridge and its
    // control exist, the call resolves and the slot itself returns true.
    return bridge && bridge->Control()
        && QMetaObject::invokeMethod(bridge->Control(), "SetPortDevice", Qt::DirectConnection,
            Q_RETURN_ARG(bool, set), Q_ARG(int, port), Q_ARG(QString, type))
        && set;
}

QDialog* PortSetUpSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* sheet = qobject_cast<QDialog*>(w); sheet && sheet->isVisible() && sheet->windowTitle() == "COM Ports Setup")
            return sheet;
    return nullptr;
}

bool Pick(QComboBox* box, const QString& text)
{
    return PickEntry(box, text);
}

QComboBox* PortBox(QDialog* sheet, const QString& port, int boxId)
{
    auto* tabs = sheet->findChild<QTabWidget*>();
    // Without a tab widget the loop is skipped and null returned; the tab is clicked first so its
    // page shows, and the box is returned only once visible within 5 s.
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (tabs->tabText(i) != port)
            continue;
        ClickTab(tabs, i);
        auto* box = qobject_cast<QComboBox*>(FindControl(tabs->widget(i), boxId));
        return box && QTest::qWaitFor([&] { return box->isVisible(); }, 5000) ? box : nullptr;
    }
    return nullptr;
}

bool Connect(Program& program, const std::function<void(QDialog*)>& onSheet)
{
    QToolButton* connect = FrameToolButton(program, ID_PORT_SETUP);
    if (!connect || !connect->isEnabled())
        return false;
    bool closed = false;
    WhenShownImpl(PortSetUpSheet, [&](QWidget* shown) {
        auto* sheet = static_cast<QDialog*>(shown);
        onSheet(sheet);
        // The button is found by its text; a sheet without "Close" is rejected, and Connect then
        // returns false.
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Close")) {
                QTest::mouseClick(button, Qt::LeftButton);
                closed = true;
                return;
            }
        sheet->reject();
    }, 10000);
    QTest::mouseClick(connect, Qt::LeftButton);
    return closed && QTest::qWaitFor([] { return !PortSetUpSheet(); }, 5000);
}

bool ConnectDevices(Program& program, const std::vector<std::pair<QString, QString>>& devices)
{
    bool picked = true;
    const bool connected = Connect(program, [&](QDialog* sheet) {
        for (const auto& [port, device] : devices) {
            QComboBox* box = PortBox(sheet, port, kDeviceBox);
            // The && short-circuits: once one pick fails, the later ports are not picked.
            picked = picked && Pick(box, device) && box->currentText() == device;
        }
    });
    return connected && picked;
}

void ChoosePortWhenAsked(const QString& port)
{
    WhenShown<CSelectPortDlg>([port](CSelectPortDlg* dialog) {
        const auto rows = dialog->PortList()->findItems(port, Qt::MatchExactly, 0);
        // A port not in the list still leaves the dialog accepted, with whatever row was current.
        if (!rows.isEmpty())
            QTest::mouseClick(dialog->PortList()->viewport(), Qt::LeftButton, {},
                dialog->PortList()->visualItemRect(rows.front()).center());
        dialog->accept();
    });
}

} // namespace e2e
