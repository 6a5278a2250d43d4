// The start menu's entries and the start-up settings dialog: the scheme in
// the registry, the port fields without a serial-port control, and Cancel.
#include "document/appglobals.h"
#include "mainframe/commandids.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"
#include "startmenu/emptyview.h"
#include "startmenu/startupschemedlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <listkit/wizardhost/colorbitmapbutton.h>

namespace {
// Returns nothing when the start-up key cannot be opened. That is the state init leaves behind by
// deleting the Startup subkey, so a missing result in the cancel row means the dialog wrote
// neither the key nor the value.
std::optional<std::uint32_t> StoredScheme()
{
    RegistryKey key;
    if (!key.open(Hive::CurrentUser, QString::fromLatin1(StartupKeyPath)))
        return std::nullopt;
    return key.dword(QStringLiteral("EmptyDocument"));
}

// Ends the next modal dialog: accepted, or rejected; check first sets its
// check box.
void EndNextDialog(bool accept, std::optional<bool> check = std::nullopt)
{
    // The zero-delay timer fires only once the dialog's own event loop runs, so this must be
    // queued before the call that opens the dialog. A failing QVERIFY here only leaves the lambda,
    // and the dialog then stays open.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<CStartupSchemeDlg*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Clicks only when the box differs from the wanted state, so one click leaves it at
        // *check. Without a check value the box is left as the dialog set it.
        if (check && dialog->OpenNewDocumentBox()->isChecked() != *check)
            dialog->OpenNewDocumentBox()->click();
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}
} // namespace

class StartMenuTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    // Command ids the postCommand hook received, in order.
    QList<int> m_commands;
    // Help contexts the showHelp hook received, in order.
    QList<int> m_help;
    // Global position the cursorPosition hook reports; at() in the double-click test sets it.
    QPoint m_cursor;

private slots:
    void initTestCase()
    {
        // Both the environment variable and the dialog's setup-folder override point into the
        // temporary directory, so settings files end up there and not in the user's own folders.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        CStartupSchemeDlg::SetupFolderOverride() = m_config.path() + QLatin1Char('/');
        // Posting a command, showing help and reading the cursor are replaced by recorders. The
        // tests then compare lists instead of watching windows.
        startMenuHooks().postCommand = [this](int id) { m_commands << id; };
        startMenuHooks().showHelp = [this](int context) { m_help << context; };
        // Always reports success, with whatever position the test last stored.
        startMenuHooks().cursorPosition = [this](QPoint& p) {
            p = m_cursor;
            return true;
        };
    }

    void init()
    {
        RegistryKey root;
        // Removing the Startup subkey gives every test and every data row a registry with no
        // stored scheme.
        if (root.open(Hive::CurrentUser, QStringLiteral("SOFTWARE\\Tolvane Instruments\\KVB Reader 7413"), false))
            root.deleteSubKey(QStringLiteral("Startup"));
        m_commands.clear();
        m_help.clear();
    }

    void withoutSerialControlTheFieldsShowNoPort()
    {
        marlog::ui::MessageBoxResponder responder;
        // Every box is answered OK. Without a serial-port control the dialog raises exactly one
        // box, checked below.
        responder.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDOK; });
        CStartupSchemeDlg dialog;
        // The dialog starts with the box cleared. The timer runs inside exec and checks that the
        // port fields and the configure button are disabled while the box itself stays enabled. It
        // then checks the box, expects the three controls enabled, and rejects.
        dialog.m_bOpenNewDocument = false;
        bool disabledWhenCleared = false;
        bool enabledWhenChecked = false;
        QTimer::singleShot(0, [&] {
            // Results are kept in flags because a QVERIFY inside the lambda could not fail the
            // test. They are checked after exec returns.
            disabledWhenCleared = !dialog.PortField()->isEnabled() && !dialog.DeviceField()->isEnabled()
                && !dialog.ConfigureButton()->isEnabled() && dialog.OpenNewDocumentBox()->isEnabled();
            dialog.OpenNewDocumentBox()->click();
            enabledWhenChecked = dialog.PortField()->isEnabled() && dialog.DeviceField()->isEnabled()
                && dialog.ConfigureButton()->isEnabled();
            dialog.reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(responder.texts(),
            QStringList { QStringLiteral("Cannot create SerialBridge\nActiveX possibly not registered") });
        QCOMPARE(dialog.PortField()->text(), QStringLiteral("None"));
        QCOMPARE(dialog.DeviceField()->text(), QStringLiteral("No device connected"));
        QVERIFY(disabledWhenCleared);
        QVERIFY(enabledWhenChecked);
    }

    // before is g_bEmptyDocument on entry, check is the state the box is set to, and accept
    // chooses OK or Cancel. For example, row one starts true, clears the box and presses OK, so 0
    // is stored and the global becomes false.
    void okWritesTheSchemeAndCancelNothing_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("stored"); // -1: no value
        QTest::addColumn<bool>("after");
        QTest::newRow("ok cleared creates the key") << true << false << true << 0 << false;
        QTest::newRow("ok checked") << false << true << true << 1 << true;
        QTest::newRow("cancel") << false << true << false << -1 << false;
    }
    void okWritesTheSchemeAndCancelNothing()
    {
        QFETCH(bool, before);
        QFETCH(bool, check);
        QFETCH(bool, accept);
        QFETCH(int, stored);
        QFETCH(bool, after);
        marlog::ui::MessageBoxResponder responder;
        responder.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDOK; });
        g_bEmptyDocument = before ? TRUE : FALSE;
        // Queued first, because RunStartupSettings blocks in the modal dialog until the queued
        // lambda ends it.
        EndNextDialog(accept, check);
        RunStartupSettings(nullptr);
        const auto value = StoredScheme();
        if (stored < 0)
            QVERIFY(!value);
        else
            QCOMPARE(value.value_or(99), std::uint32_t(stored));
        QCOMPARE(g_bEmptyDocument != FALSE, after);
        // Puts the global back to FALSE so later tests start from the same state.
        g_bEmptyDocument = FALSE;
    }

    void doubleClickActsOnTheEntryUnderTheCursor()
    {
        CEmptyChildFrame frame;
        frame.resize(700, 500);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Startup Menu"));
        QListWidget* list = frame.View()->EntryList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("How to start"));

        // Maps a point given in viewport coordinates to global ones and stores it as the cursor
        // the hook reports. OnEntryDoubleClick then acts on whatever entry lies there.
        auto at = [&](const QPoint& local) { m_cursor = list->viewport()->mapToGlobal(local); };
        // Below the last entry: nothing.
        at(QPoint(5, list->viewport()->height() - 3));
        frame.View()->OnEntryDoubleClick();
        QVERIFY(m_commands.isEmpty() && m_help.isEmpty());

        at(list->visualItemRect(list->item(0)).center());
        frame.View()->OnEntryDoubleClick();
        QCOMPARE(m_commands, QList<int> { ID_HOW_TO_START });

        // The second and third entries open help with contexts 91 and 46 in that order and post no
        // command, so the command list keeps its single entry.
        at(list->visualItemRect(list->item(1)).center());
        frame.View()->OnEntryDoubleClick();
        at(list->visualItemRect(list->item(2)).center());
        frame.View()->OnEntryDoubleClick();
        QCOMPARE(m_help, (QList<int> { 91, 46 }));
        QCOMPARE(m_commands.size(), 1);
    }

    void unreadableCursorIsReported()
    {
        CEmptyView view;
        // initTestCase installs the recording hook only once, so this failing hook remains for any
        // test that runs after this one.
        startMenuHooks().cursorPosition = [](QPoint&) { return false; };
        marlog::ui::MessageBoxResponder responder;
        responder.answer(IDOK);
        view.OnEntryDoubleClick();
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("Mouse position problem") });
        QVERIFY(m_commands.isEmpty());
    }
};

QTEST_MAIN(StartMenuTest)
#include "startmenu_test.moc"
