// The program's boxes as a user meets them under a window manager (run
// through tests/support/run-on-xvfb-wm), shown for real: at a normal start
// the box about a default port that cannot be opened comes centred on the
// main window once that is maximised, with the splash gone so that it
// covers nothing, and the tip of the day opens only after it has been
// answered, never over it; the formula editor's "does not compile" box
// comes centred on the editor each time. The windows of the component
// modules open centred on the main window and carry the program's icon,
// as the boxes over them do; the help window opens there and
// stays where it is when the main window changes. Screenshots of the whole
// screen go to test-artifacts/boxes/.
#include "programfixture.h"

#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "help/helpwindow.h"
#include "mainframe/commandids.h"
#include "mainframe/datafolder.h"
#include "marlogapp.h"
#include "resources/appresources.h"

#include "interfaces/ifunctioneditor.h"
#include "listkit/widgets/startupsplash.h"
#include "listkit/widgets/tipdialog.h"
#include "platform/comruntime.h"
#include "platform/ui/mainwindow.h"
#include "tests/support/framedwindows.h"
#include "tests/support/pluggablereader.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace e2e;
using namespace framed;

namespace {

bool ShootScreen(const QString& name)
{
    const QString folder = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/boxes");
    QDir().mkpath(folder);
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

template <class T>
bool IsUp()
{
    return FindVisible<T>() != nullptr;
}

// The modal window that is up now, other than `except`.
QWidget* ModalWindowBut(const QWidget* except)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != except && modal->isVisible() ? modal : nullptr;
}

// "Add Virtual Sensor..." on a library item: the sensor's set-up is filled
// in ("Knots") and its Next >> opens the Function Editor, which `inEditor`
// is run on once it shows.
bool AddVirtualSensor(QTreeView* tree, const QModelIndex& item, const std::function<void(QWidget*)>& inEditor)
{
    WhenShown<QDialog>([inEditor](QDialog* setup) {
        for (QLineEdit* field : setup->findChildren<QLineEdit*>())
            field->setText(QStringLiteral("Knots"));
        WhenShownImpl([setup] { return ModalWindowBut(setup); }, inEditor, 10000);
        for (QAbstractButton* button : setup->findChildren<QAbstractButton*>())
            if (button->text() == QLatin1String("Next >>"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    return ChooseForLibraryItem(tree, item, QStringLiteral("Add Virtual Sensor..."));
}

// Whether a window of type T has been shown since this was made.
template <class T>
class ShowWatch : public QObject {
public:
    ShowWatch() { qApp->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<T*>(watched))
            seen = true;
        return false;
    }
};

// Every top-level window of the program that shows from its making on,
// with whether it carries the icon `program` has: on the widget and on the
// window the window manager draws.
class IconWatch : public QObject {
public:
    IconWatch() { qApp->installEventFilter(this); }
    void Expect(const QIcon& program) { m_program = program.pixmap(16, 16).toImage(); }

    QStringList seen;
    QStringList without;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        // Menus, tool tips and drop-down lists have no title bar.
        if (!window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            return false;
        const QString name = window->windowTitle() + QStringLiteral(" (") + window->metaObject()->className()
            + QLatin1Char(')');
        seen << name;
        const QIcon own = window->windowIcon();
        const bool programs = !own.isNull() && own.pixmap(16, 16).toImage() == m_program;
        const bool drawn = window->windowHandle() && !window->windowHandle()->icon().isNull();
        if (!programs || !drawn)
            without << name;
        return false;
    }

private:
    QImage m_program;
};

} // namespace

class BoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a window manager: run through tests/support/run-on-xvfb-wm");
    }

    // The default port set-up names a reader that has been unplugged; the
    // program starts as a user starts it (splash and all) with a document
    // and tips on.
    void defaultPortBoxOnTheMaximisedWindowThenTheTip()
    {
        QTemporaryDir links;
        PluggableReader reader(3, links.filePath(QStringLiteral("kvb-reader")));
        QVERIFY(reader.plugIn({}));
        {
            Program program;
            QVERIFY(program.StartWithNewDocument());
            QVERIFY(AttachReader(program));
            bool stored = false;
            QMetaObject::invokeMethod(CViewDevices::Of(program.ActiveView())->SerialBridge()->Control(), "StoreSetup",
                Qt::DirectConnection, Q_RETURN_ARG(bool, stored), Q_ARG(QString, UserDataFolder() + "KVBDef"));
            QVERIFY(stored);
            program.Close();
        }
        reader.unplug();
        SetOpenNewDocumentAtStartup(true);
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 1);

        // While the box is up: where it is, and that no tip covers it.
        QString boxProblem = QStringLiteral("no box came");
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            auto* frame = marlog::ui::MainWindow();
            if (!frame || !BecomesMaximised(frame))
                boxProblem = QStringLiteral("the main window was not maximised");
            else if (!BecomesCentred(box, frame))
                boxProblem = QStringLiteral("not centred: ") + Describe(box, frame);
            else
                boxProblem.clear();
            if (IsUp<CTipDialog>())
                boxProblem += QStringLiteral(" the tip of the day is open over the box");
            if (IsUp<CStartupSplash>())
                boxProblem += QStringLiteral(" the splash is up over the box");
            ShootScreen(QStringLiteral("default-port-box"));
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }, 60000);
        // Then the tip, once the box has gone.
        QString tipProblem = QStringLiteral("no tip came");
        WhenShown<CTipDialog>([&](CTipDialog* tip) {
            tipProblem.clear();
            if (IsUp<QMessageBox>())
                tipProblem = QStringLiteral("a box is still open under the tip");
            if (auto* frame = marlog::ui::MainWindow(); !frame || !BecomesCentred(tip, frame))
                tipProblem += QStringLiteral(" not centred: ") + Describe(tip, frame);
            ShootScreen(QStringLiteral("tip-after-the-box"));
            for (QPushButton* button : tip->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("Close"))
                    QTest::mouseClick(button, Qt::LeftButton);
        }, 60000);

        ShowWatch<CStartupSplash> splash;
        marlog::app::MarlogProgram program({});
        QVERIFY(program.Start());
        QVERIFY(splash.seen);
        QVERIFY2(boxProblem.isEmpty(), qPrintable(boxProblem));
        QTRY_VERIFY_WITH_TIMEOUT(tipProblem != QLatin1String("no tip came"), 30000);
        QVERIFY2(tipProblem.isEmpty(), qPrintable(tipProblem));
        QTRY_VERIFY(!IsUp<CTipDialog>());
        program.Frame()->close();
        QCoreApplication::processEvents();
    }

    // A function that does not compile, saved twice: the box says so over
    // the editor both times (the user goes back to the editor the first
    // time and leaves it the second).
    void compileFaultBoxOnTheEditorEachTime()
    {
        SetOpenNewDocumentAtStartup(false);
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 0);
        marlog::app::MarlogProgram program({ QStringLiteral("/nologo") });
        QVERIFY(program.Start());
        ComPtr<IFunctionEditor> editor;
        QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
        editor->SetFunction(QStringLiteral(":a = CHANNEL( 1 , 0 );\r\n\r\ny = a;"));

        QStringList problems;
        int boxes = 0;
        const auto findEditor = []() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("functionEditorDialog") && w->isVisible())
                    return w;
            return nullptr;
        };
        WhenShownImpl(findEditor, [&](QWidget* dialog) {
            if (!QTest::qWaitFor([dialog] { return Framed(dialog); }, 10000))
                problems << QStringLiteral("the editor did not come on the screen");
            // The user types a result without its assignment.
            auto* text = dialog->findChild<QAbstractScrollArea*>(QStringLiteral("implementationEdit"));
            if (!text) {
                problems << QStringLiteral("no implementation window");
                return;
            }
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(text, QStringLiteral(":a * 2"));
            auto* save = dialog->findChild<QAbstractButton*>(QStringLiteral("button1"));
            for (int round = 1; round <= 2 && save; ++round) {
                WhenShown<QMessageBox>([&, dialog, round](QMessageBox* box) {
                    ++boxes;
                    if (!box->button(QMessageBox::Yes) || !box->button(QMessageBox::No))
                        problems << QStringLiteral("box %1 does not ask: %2").arg(round).arg(box->text());
                    if (!BecomesCentred(box, dialog))
                        problems << QStringLiteral("box %1 not centred: %2").arg(round).arg(Describe(box, dialog));
                    ShootScreen(QStringLiteral("does-not-compile-%1").arg(round));
                    QTest::mouseClick(box->button(round == 1 ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
                }, 30000);
                QTest::mouseClick(save, Qt::LeftButton);
            }
        }, 30000);
        editor->RunEditor(0);
        QCOMPARE(boxes, 2);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        editor = nullptr;
        program.Frame()->close();
        QCoreApplication::processEvents();
    }

    // The windows of the component modules, opened through the program's
    // commands, come centred on the main window, frame included.
    void moduleWindowsOpenCentredOnTheMainWindow_data()
    {
        QTest::addColumn<QString>("module");
        for (const char* module : {"function editor", "Export To ASCII", "Import ASCII File"})
            QTest::newRow(module) << QString::fromLatin1(module);
    }
    void moduleWindowsOpenCentredOnTheMainWindow()
    {
        QFETCH(QString, module);
        Program program;
        // Asked whether to correct a function left unsaved: no.
        program.Boxes().setHandler([](const marlog::ui::MessageBoxRecord&) { return IDNO; });
        QVERIFY(program.StartWithNewDocument());
        CMainFrame* frame = program.Frame();
        QVERIFY(BecomesMaximised(frame));
        QTreeView* tree = LibraryTree(program);
        QVERIFY(tree);
        const QModelIndex templates = FindItem(tree, QStringLiteral("Sensor Templates"));
        QVERIFY(templates.isValid());

        QString problem = QStringLiteral("the window did not come");
        QString title;
        // Checked while it is up, then left as the user leaves it.
        const auto check = [&](QWidget* window) {
            title = window->windowTitle();
            problem = BecomesCentred(window, frame) ? QString() : QStringLiteral("not centred: ") + Describe(window, frame);
            ShootScreen(QStringLiteral("module-") + QString(module).replace(QLatin1Char(' '), QLatin1Char('-')));
            if (module == QLatin1String("function editor")) {
                WhenShownImpl([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->findChild<QWidget*>(QStringLiteral("yesButton"))
                                       ? QApplication::activeModalWidget() : nullptr; },
                    [](QWidget* confirm) {
                        QTest::mouseClick(confirm->findChild<QAbstractButton*>(QStringLiteral("yesButton")), Qt::LeftButton);
                    }, 10000);
                QTest::mouseClick(window->findChild<QAbstractButton*>(QStringLiteral("button2")), Qt::LeftButton);
            } else {
                static_cast<QDialog*>(window)->reject();
            }
        };
        if (module == QLatin1String("function editor")) {
            QVERIFY(AddVirtualSensor(tree, templates, check));
        } else {
            WhenShownImpl([] { return ModalWindowBut(nullptr); }, check, 10000);
            QVERIFY(ClickAddIn(program, AddInGroup::Wizards, module));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 15000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(problem.isEmpty(), qPrintable(title + QStringLiteral(": ") + problem));
        program.Close();
    }

    // The windows of the component modules and the boxes over them carry
    // the program's icon in their title bars, as the program's own do:
    // the Export wizard from the Control Center, the Function Editor from
    // the template library's "Add Virtual Sensor...", and the box that says
    // its function does not compile.
    void moduleWindowsCarryTheProgramsIcon()
    {
        IconWatch icons;
        icons.Expect(AppIcon(IconMainFrame));
        Program program(Program::BoxAnswers::OnTheScreen);
        QVERIFY(program.StartWithNewDocument());
        CMainFrame* frame = program.Frame();
        QVERIFY(BecomesMaximised(frame));

        // The Export wizard, looked at and cancelled.
        QString exportTitle;
        WhenShownImpl([] { return ModalWindowBut(nullptr); }, [&](QWidget* wizard) {
            exportTitle = wizard->windowTitle();
            BecomesCentred(wizard, frame);
            ShootScreen(QStringLiteral("icon-export-wizard"));
            static_cast<QDialog*>(wizard)->reject();
        }, 10000);
        QVERIFY(ClickAddIn(program, AddInGroup::Wizards, QStringLiteral("Export To ASCII")));
        QTRY_VERIFY_WITH_TIMEOUT(!exportTitle.isEmpty(), 15000);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // A virtual sensor whose function does not compile, saved anyway;
        // asked afterwards whether to correct it: no.
        QTreeView* tree = LibraryTree(program);
        QVERIFY(tree);
        const QModelIndex templates = FindItem(tree, QStringLiteral("Sensor Templates"));
        QVERIFY(templates.isValid());
        bool boxSeen = false;
        const auto answerNo = [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); };
        const auto inEditor = [&](QWidget* editor) {
            BecomesCentred(editor, frame);
            auto* text = editor->findChild<QAbstractScrollArea*>(QStringLiteral("implementationEdit"));
            auto* save = editor->findChild<QAbstractButton*>(QStringLiteral("button1"));
            if (!text || !save)
                return;
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(text, QStringLiteral(":a * 2"));
            WhenShown<QMessageBox>([&, answerNo](QMessageBox* box) {
                boxSeen = true;
                BecomesCentred(box, box->parentWidget() ? box->parentWidget()->window() : box);
                ShootScreen(QStringLiteral("icon-does-not-compile"));
                WhenShown<QMessageBox>(answerNo, 30000);
                answerNo(box);
            }, 30000);
            ShootScreen(QStringLiteral("icon-function-editor"));
            QTest::mouseClick(save, Qt::LeftButton);
        };
        QVERIFY(AddVirtualSensor(tree, templates, inEditor));
        QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 15000);

        const QString seen = icons.seen.join(QStringLiteral(", "));
        const auto opened = [&icons](const std::function<bool(const QString&)>& is) {
            return std::any_of(icons.seen.begin(), icons.seen.end(), is);
        };
        QVERIFY2(opened([&](const QString& s) { return s.startsWith(exportTitle + QStringLiteral(" (")); }), qPrintable(seen));
        QVERIFY2(opened([](const QString& s) { return s.startsWith(QLatin1String("Function Editor")); }), qPrintable(seen));
        QVERIFY2(opened([](const QString& s) { return s.endsWith(QLatin1String("(QMessageBox)")); }), qPrintable(seen));
        QVERIFY2(icons.without.isEmpty(), qPrintable(QStringLiteral("without the program's icon: ")
                                                     + icons.without.join(QStringLiteral(", "))));
        if (CMarlogDoc* doc = program.ActiveDocument())
            doc->SetModifiedFlag(false);
        program.Close();
    }

    // Help Contents opens the help window centred on the main window; it
    // stays where it is when the main window then takes another size.
    void helpWindowStaysWhenTheMainWindowChanges()
    {
        Program program;
        QVERIFY(program.Start());
        CMainFrame* frame = program.Frame();
        QVERIFY(BecomesMaximised(frame));
        program.Trigger(ID_HELP_INDEX);
        QTRY_VERIFY(HelpWindow() && HelpWindow()->isVisible());
        CHelpWindow* help = HelpWindow();
        QVERIFY2(BecomesCentred(help, frame), qPrintable(Describe(help, frame)));
        QVERIFY(PlacementCaughtUp(frame));
        const QPoint placed = help->geometry().topLeft();
        ShootScreen(QStringLiteral("help-over-the-main-window"));

        frame->showNormal();
        QVERIFY(QTest::qWaitFor([frame] { return !frame->isMaximized() && Framed(frame); }, 10000));
        const QRect asked(frame->geometry().topLeft() + QPoint(40, 30), QSize(700, 500));
        frame->setGeometry(asked);
        QVERIFY(QTest::qWaitFor([&] { return frame->geometry() == asked; }, 10000));
        QVERIFY(PlacementCaughtUp(frame));
        ShootScreen(QStringLiteral("help-after-the-main-window-changed"));
        QVERIFY2(help->geometry().topLeft() == placed, qPrintable(Describe(help, frame)));
        help->close();
        program.Close();
    }
};

QTEST_MAIN(BoxesTest)
#include "boxes_test.moc"
