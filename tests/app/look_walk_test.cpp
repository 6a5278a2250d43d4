// Walks the program as a user meets it: start-up, the main frame's toolbars
// and Control Center, every tool in a document window, the wizards page by
// page, the port set-up sheet, the formula editor and the station dialog.
// Fails on any action, tab, list item or picture whose image is missing or
// not one of the program's drawn pictures (a resource id or letter drawn in
// its place), and on any dialog narrower than its caption or its content.
// Screenshots go to test-artifacts/look/, named with the scale factor.
#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "download/progressdlg.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "mainframe/commandids.h"
#include "mainframe/mainframe.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"
#include "startmenu/emptyview.h"
#include "startup/composition.h"

#include "interfaces/icontrolwindow.h"
#include "interfaces/ifunctioneditor.h"
#include "interfaces/isitemodel.h"
#include "platform/comruntime.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pictures.h"
#include "platform/ui/pictureset.h"
#include "platform/ui/windowplacement.h"
#include "station/stationmessages.h"
#include "support/framedwindows.h"
#include "support/pseudoterminal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// --- the program's start-up ------------------------------------------------

// The program as main() builds it: through the composition root.
bool StartProgram(std::unique_ptr<marlog::app::MarlogProgram>& program)
{
    program = std::make_unique<marlog::app::MarlogProgram>(QStringList());
    return program->Start();
}

// The program started and its main frame shown at a fixed size; null when
// it did not start.
CMainFrame* StartShownProgram(std::unique_ptr<marlog::app::MarlogProgram>& program)
{
    if (!StartProgram(program))
        return nullptr;
    auto* frame = qobject_cast<CMainFrame*>(marlog::ui::MainWindow());
    if (!frame)
        return nullptr;
    frame->resize(1100, 760);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame))
        return nullptr;
    // The splash goes, as it does on the user's first click: the windows
    // looked at below would lie under it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowFlags() & Qt::WindowType_Mask) == Qt::SplashScreen)
            window->close();
    QCoreApplication::processEvents();
    return frame;
}

// The build tree's plug-in folder also holds the test tools, which the
// program registers with the rest; they are not the program's own.
bool IsTestTool(const QString& label)
{
    return label == QStringLiteral("Recording Tool") || label == QStringLiteral("Plain Tool");
}

// --- what counts as a real picture ------------------------------------------

marlog::ui::PictureSet& ResourcePictures()
{
    static marlog::ui::PictureSet set;
    return set;
}

// Every PNG that the program carries as a resource (the main program's
// icons and animations, the window kit's) besides the picture table.
void CollectResourcePictures()
{
    for (QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QImage image(it.next());
        ResourcePictures().Insert(image);
        ResourcePictures().Insert(image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

bool IsRealPicture(const QImage& image)
{
    return marlog::ui::IsTablePicture(image) || ResourcePictures().Contains(image);
}

bool IsRealIcon(const QIcon& icon)
{
    if (icon.isNull())
        return false;
    // Any size the icon was given as a file, at both ratios.
    for (const QSize& size : icon.availableSizes()) {
        const QPixmap pixmap = icon.pixmap(size, 1.0);
        if (IsRealPicture(pixmap.toImage()))
            return true;
    }
    return false;
}

// --- the walk ----------------------------------------------------------------

struct Walk {
    QStringList problems;
    QStringList dialogsSeen;
    QString artifacts = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/look");
    Walk() { QDir().mkpath(artifacts); }
    // What to do with a dialog of this window title while it is up (the
    // default closes it).
    QHash<QString, std::function<void(QDialog*)>> visitors;

    QString Scaled(const QString& name) const
    {
        // Under a window manager (xcb) the shots are kept apart.
        const QString wm = QGuiApplication::platformName() == QLatin1String("xcb") ? QStringLiteral("-wm") : QString();
        return QDir(artifacts).filePath(
            QStringLiteral("%1@%2x%3.png").arg(name).arg(qRound(qApp->devicePixelRatio())).arg(wm));
    }
    void Shoot(QWidget* w, const QString& name) const
    {
        QCoreApplication::processEvents();
        w->grab().save(Scaled(name));
    }

    void CheckIcon(const QIcon& icon, const QString& where)
    {
        if (!IsRealIcon(icon))
            problems << QStringLiteral("no picture: ") + where;
    }

    // Actions, tabs, list items and pictures inside a window.
    void CheckWidgets(QWidget* root, const QString& where)
    {
        for (QToolBar* bar : root->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (!action->isSeparator() && !action->text().isEmpty() && action->isVisible())
                    CheckIcon(action->icon(), where + QStringLiteral(" toolbar button \"%1\"").arg(action->text()));
        for (QTabBar* tabs : root->findChildren<QTabBar*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (!tabs->tabIcon(i).isNull())
                    CheckIcon(tabs->tabIcon(i), where + QStringLiteral(" tab \"%1\"").arg(tabs->tabText(i)));
        for (QListWidget* list : root->findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                if (!list->item(i)->icon().isNull() && !IsTestTool(list->item(i)->text()))
                    CheckIcon(list->item(i)->icon(), where + QStringLiteral(" item \"%1\"").arg(list->item(i)->text()));
        // Captions of buttons and texts: never narrower than they need.
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            // The text and picture themselves (a style's minimum button
            // width is no need); owner-drawn buttons measure themselves.
            // Toolbar buttons show their captions as tips.
            if (qobject_cast<QToolButton*>(button))
                continue;
            // A caption in two parts (tab between) is drawn as two texts.
            int needed = 8 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            for (const QString& part : button->text().split(QLatin1Char('\t')))
                needed += button->fontMetrics().horizontalAdvance(QString(part).remove(QLatin1Char('&')));
            if (QByteArray(button->metaObject()->className()).endsWith("BitmapPushButton"))
                needed = button->sizeHint().width();
            if (needed > button->width())
                problems << QStringLiteral("caption cut: %1 button \"%2\" needs %3, has %4")
                                .arg(where, button->text()).arg(needed).arg(button->width());
        }
        for (QLabel* label : root->findChildren<QLabel*>())
            if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()
                && label->minimumSizeHint().width() > label->width())
                problems << QStringLiteral("caption cut: %1 text \"%2\"").arg(where, label->text());
        for (QTreeWidget* tree : root->findChildren<QTreeWidget*>())
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (!(*it)->icon(0).isNull())
                    CheckIcon((*it)->icon(0), where + QStringLiteral(" tree item \"%1\"").arg((*it)->text(0)));
        for (QLabel* label : root->findChildren<QLabel*>()) {
            const QPixmap pixmap = label->pixmap();
            // A message box shows the desktop's own icons.
            const bool boxIcon = label->objectName() == QLatin1String("qt_msgboxex_icon_label");
            if (!pixmap.isNull() && label->isVisible() && !boxIcon && !IsRealPicture(pixmap.toImage()))
                problems << QStringLiteral("no picture: %1 picture \"%2\"").arg(where, label->objectName());
        }
    }

    // A window that belongs to another opens centred on it, the window
    // manager's frame included (within a pixel of rounding), once the
    // window manager has framed it and its owner has its final size.
    void CheckPlacement(QWidget* window, const QString& what)
    {
        QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible())
            return;
        bool inside = true;
        QPoint off;
        const bool centred = QTest::qWaitFor([&] {
            if (!window->isVisible())
                return true;
            const QRect frame = framed::Outer(window);
            // Centred where it fits the screen; otherwise it is kept inside.
            QRect wanted = frame;
            wanted.moveCenter(framed::Outer(owner).center());
            QScreen* screen = window->screen();
            inside = !screen || screen->availableGeometry().contains(wanted);
            off = frame.center() - framed::Outer(owner).center();
            return !inside || (std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1);
        }, 10000);
        if (!centred)
            problems << QStringLiteral("not centred on its owner: %1 is off by (%2, %3)").arg(what).arg(off.x()).arg(off.y());
    }

    // A window's caption needs its text plus room for the title bar's
    // icon and three buttons.
    void CheckCaption(QWidget* window)
    {
        const QString title = window->windowTitle();
        const int captionWidth = marlog::ui::CaptionWidth(title);
        if (!QTest::qWaitFor([&] { return !window->isVisible() || captionWidth <= window->width(); }, 10000))
            problems << QStringLiteral("caption cut: \"%1\" needs %2, window is %3 wide")
                            .arg(title).arg(captionWidth).arg(window->width());
    }

    void CheckDialog(QDialog* dialog)
    {
        const QString title = dialog->windowTitle();
        dialogsSeen << title;
        CheckCaption(dialog);
        CheckPlacement(dialog, QStringLiteral("dialog \"%1\"").arg(title));
        if (dialog->layout()) {
            const QSize needed = dialog->layout()->minimumSize();
            if (needed.width() > dialog->width() || needed.height() > dialog->height())
                problems << QStringLiteral("dialog smaller than its content: \"%1\"").arg(title);
        }
        CheckWidgets(dialog, QStringLiteral("dialog \"%1\"").arg(title));
    }
};

// Checks and closes (or hands on) every dialog that comes up.
class DialogWatcher : public QObject {
public:
    explicit DialogWatcher(Walk& walk) : m_walk(walk) { qApp->installEventFilter(this); }
    ~DialogWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && !m_busy.contains(dialog)) {
                m_busy.insert(dialog);
                QPointer<QDialog> guard(dialog);
                QTimer::singleShot(0, this, [this, guard, key = static_cast<QObject*>(dialog)] {
                    // Looked at as the user sees it: on the screen (unless
                    // it closes itself first).
                    QTest::qWaitFor([&guard] {
                        return !guard || !guard->isVisible()
                            || (guard->windowHandle() && guard->windowHandle()->isExposed());
                    }, 10000);
                    if (guard && guard->isVisible()) {
                        m_walk.CheckDialog(guard);
                        const auto visitor
                            = m_walk.visitors.value(guard->windowTitle(), m_walk.visitors.value(QStringLiteral("*")));
                        if (visitor)
                            visitor(guard);
                    }
                    if (guard && guard->isVisible())
                        guard->reject();
                    m_busy.remove(key);
                });
            }
        }
        return false;
    }

private:
    Walk& m_walk;
    QSet<QObject*> m_busy;
};

QString PageName(int i) { return QStringLiteral("page%1").arg(i + 1); }

// The whole screen, with the window manager's frames and captions.
// Waits until `shown` is on the screen and painted first.
void ShootScreen(const Walk& walk, const QString& name, QWidget* shown)
{
    if (shown) {
        QTest::qWaitForWindowExposed(shown);
        QTest::qWait(300);
    }
    QCoreApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(walk.Scaled(name));
}

// Clicks through a wizard: a screenshot of every page, empty fields filled
// with a scratch folder, Next until it is disabled, gone or stays on its
// page; the dialog is then closed without finishing.
void WalkWizard(Walk& walk, QDialog* wizard, const QString& name, int pages)
{
    static QTemporaryDir scratch;
    for (int page = 0; page < pages && wizard->isVisible(); ++page) {
        walk.Shoot(wizard, name + QLatin1Char('-') + PageName(page));
        walk.CheckWidgets(wizard, name + QLatin1Char(' ') + PageName(page));
        for (QLineEdit* edit : wizard->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && edit->text().isEmpty())
                edit->setText(scratch.path());
        // The custom choice leads through the most pages.
        for (QRadioButton* radio : wizard->findChildren<QRadioButton*>())
            if (radio->isVisible() && radio->text().remove(QLatin1Char('&')) == QStringLiteral("Custom"))
                radio->click();
        QAbstractButton* next = nullptr;
        for (QAbstractButton* b : wizard->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Next")))
                next = b;
        if (!next || !next->isEnabled())
            break;
        const QImage before = wizard->grab().toImage();
        next->click();
        QCoreApplication::processEvents();
        if (wizard->isVisible() && wizard->grab().toImage() == before)
            break;
    }
}

} // namespace

class LookWalkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Register the program's own modules, as the installation does.
        QStringList modules;
        for (const QString& file : QDir(QStringLiteral(MARLOG_PLUGIN_DIR)).entryList({QStringLiteral("lib*.so")}))
            if (!file.contains(QStringLiteral("test")))
                modules << file;
        QProcess regsvr;
        regsvr.start(QCoreApplication::applicationDirPath() + QStringLiteral("/regsvr"), modules);
        QVERIFY(regsvr.waitForFinished(60000));
        QCOMPARE(regsvr.exitCode(), 0);
    }

    void everyPictureAndCaptionIsReal()
    {
        marlog::ui::MessageBoxResponder boxes;
        Walk walk;
        DialogWatcher watcher(walk);

        std::unique_ptr<marlog::app::MarlogProgram> program;
        CMainFrame* frame = StartShownProgram(program);
        QVERIFY(frame);
        CollectResourcePictures();
        QVERIFY(!ResourcePictures().IsEmpty());
        walk.CheckWidgets(frame, QStringLiteral("main frame"));
        walk.Shoot(frame, QStringLiteral("main-frame"));

        // Every tool in a document window: its toolbar and its tab.
        const auto recordWindow = [frame]() -> QMdiSubWindow* {
            for (QMdiSubWindow* w : frame->Workbook()->subWindowList())
                if (QByteArray(w->metaObject()->className()) == "CChildFrame")
                    return w;
            return nullptr;
        };
        if (!recordWindow())
            program->App().OnFileNew();
        QCoreApplication::processEvents();
        QMdiSubWindow* document = recordWindow();
        QVERIFY2(document, qPrintable(boxes.texts().join(QLatin1Char('|'))));
        frame->activateWindow();
        frame->Workbook()->setActiveSubWindow(document);
        QCoreApplication::processEvents();
        CAddInCtrl* addIn = frame->ControlCenter()->TabWindow()->AddInCtrl();
        QStringList tools = addIn->ToolLabels();
        tools.erase(std::remove_if(tools.begin(), tools.end(), IsTestTool), tools.end());
        QCOMPARE(tools.size(), 9);
        for (const QString& label : tools) {
            const QList<QToolBar*> before = frame->findChildren<QToolBar*>();
            addIn->OnToolItemClicked(label);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QToolBar* toolBar = nullptr;
            for (QToolBar* bar : frame->findChildren<QToolBar*>())
                if (!before.contains(bar) && bar->isVisible())
                    toolBar = bar;
            QVERIFY2(toolBar, qPrintable(label + QLatin1Char(' ') + boxes.texts().join(QLatin1Char('|'))));
            walk.Shoot(toolBar, QStringLiteral("toolbar-") + QString(label).replace(QLatin1Char(' '), QLatin1Char('-')));
        }
        walk.CheckWidgets(frame, QStringLiteral("document window"));

        // The wizards, page by page.
        for (const QString& label : addIn->WizardLabels()) {
            const QString name = QStringLiteral("wizard-") + QString(label).replace(QLatin1Char(' '), QLatin1Char('-'));
            bool walked = false;
            // The download's first page only: its next step talks to a port.
            const int pages = label.contains(QStringLiteral("Download")) ? 1 : 12;
            walk.visitors.insert(QStringLiteral("*"), [&walk, &walked, name, pages](QDialog* wizard) {
                walked = true;
                WalkWizard(walk, wizard, name, pages);
            });
            addIn->OnWizardItemClicked(label);
            QTRY_VERIFY2(walked, qPrintable(label));
            walk.visitors.clear();
        }

        // The download's progress window, the tip of the day and Save As.
        walk.visitors.insert(QStringLiteral("*"), [&walk](QDialog* dialog) {
            const QString name = dialog->windowTitle().replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                QStringLiteral("-"));
            walk.Shoot(dialog, QStringLiteral("dialog-") + name);
            // Windows of one size: the window manager draws no resize
            // handle under them.
            if (dialog->windowTitle() != QLatin1String("Save As") && dialog->minimumSize() != dialog->maximumSize())
                walk.problems << QStringLiteral("not of one size: \"%1\"").arg(dialog->windowTitle());
            ShootScreen(walk, QStringLiteral("screen-") + name, dialog);
        });
        {
            CDownloadProgressDlg progress(frame);
            progress.CenterAndShow();
            QTRY_VERIFY(!progress.isVisible());
        }
        frame->OnShowTipOfDay();
        frame->CommandAction(ID_FILE_SAVE_AS)->trigger();
        walk.visitors.clear();

        // The port set-up sheet, with a reader on COM1.
        {
            PseudoTerminal port;
            port.mapTo(1);
            ComPtr<IUnknown> control;
            QVERIFY(CreateComObject(QStringLiteral("SERIALBRIDGE.SerialBridgeCtrl.1"), control));
            ComPtr<IControlWindow> window;
            QVERIFY(SUCCEEDED(control->QueryInterface(IControlWindow::iid, reinterpret_cast<void**>(window.put()))));
            QWidget* bridge = nullptr;
            QVERIFY(SUCCEEDED(window->CreateControlWindow(frame, 4711, &bridge)));
            bool shown = false;
            walk.visitors.insert(QStringLiteral("*"), [&](QDialog* sheet) {
                shown = true;
                walk.Shoot(sheet, QStringLiteral("port-setup"));
                for (QComboBox* box : sheet->findChildren<QComboBox*>()) {
                    const int reader = box->findText(QStringLiteral("KVB 4490 -> KVB Reader 4495"));
                    if (box->isVisible() && reader >= 0) {
                        box->setCurrentIndex(reader);
                        emit box->activated(reader);
                        QCoreApplication::processEvents();
                        walk.CheckWidgets(sheet, QStringLiteral("port set-up with a reader"));
                        walk.Shoot(sheet, QStringLiteral("port-setup-reader"));
                        break;
                    }
                }
            });
            QVERIFY(QMetaObject::invokeMethod(bridge, "ShowPortSetupDialog"));
            walk.visitors.clear();
            QVERIFY(shown);
            window = nullptr;
            control = nullptr;
            PseudoTerminal::clearMap();
        }
        // The formula editor.
        {
            ComPtr<IFunctionEditor> editor;
            QVERIFY(CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor));
            editor->SetFunction(QStringLiteral(":a = CHANNEL( 1 , 0 );\r\n\r\ny=sqrt(a);"));
            editor->AddChannelDescription(1, QStringLiteral("Temperature"));
            const auto visit = [&walk](QDialog* dialog) {
                dialog->resize(900, 620);
                walk.Shoot(dialog, QStringLiteral("formula-editor"));
                // A double click on the channel brings up "Add Variable"
                // with the channel in its caption (checked as it shows).
                bool added = false;
                walk.visitors.insert(QStringLiteral("Add Variable [Channel 1: Temperature]"), [&added, &walk](QDialog* add) {
                    added = true;
                    ShootScreen(walk, QStringLiteral("formula-add-variable"), add);
                });
                for (QToolBox* library : dialog->findChildren<QToolBox*>()) {
                    library->setCurrentIndex(0);
                    auto* channels = library->widget(0)->findChild<QListWidget*>();
                    if (!channels)
                        channels = qobject_cast<QListWidget*>(library->widget(0));
                    QList<QListWidgetItem*> items = channels
                        ? channels->findItems(QStringLiteral("Temperature"), Qt::MatchContains) : QList<QListWidgetItem*>();
                    if (items.isEmpty())
                        continue;
                    const QPoint at = channels->visualItemRect(items.first()).center();
                    QTest::mouseClick(channels->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(channels->viewport(), Qt::LeftButton, {}, at);
                }
                QTRY_VERIFY(added);
                walk.visitors.remove(QStringLiteral("Add Variable [Channel 1: Temperature]"));
                dialog->accept();
            };
            walk.visitors.insert(QStringLiteral("Function Editor V2.0 - [ ]"), visit);
            editor->RunEditor(0);
            walk.visitors.clear();
        }

        // The station configuration dialog.
        {
            ComPtr<ISiteModel> station;
            QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
            walk.visitors.insert(QStringLiteral("Station Configuration"),
                                 [&walk](QDialog* dialog) { walk.Shoot(dialog, QStringLiteral("station-configuration")); });
            BOOL ok = FALSE;
            station->ShowConfigurationDialog(&ok);
            walk.visitors.clear();
        }

        qInfo().noquote() << "dialogs walked:" << walk.dialogsSeen.join(QStringLiteral(", "));
        for (const QString& problem : walk.problems)
            qWarning().noquote() << problem;
        QVERIFY2(walk.problems.isEmpty(), qPrintable(QStringLiteral("%1 problems").arg(walk.problems.size())));
        frame->close();
        program.reset();
    }

    // Message boxes and the help window as the user meets them (no
    // responder): over the program, wide enough for their captions.
    void boxesAndHelpOpenOverTheProgram()
    {
        Walk walk;
        DialogWatcher watcher(walk);
        std::unique_ptr<marlog::app::MarlogProgram> program;
        CMainFrame* frame = StartShownProgram(program);
        QVERIFY(frame);

        // A number check of the station dialog: a short text under the
        // station component's caption.
        bool shown = false;
        walk.visitors.insert(QStringLiteral("Tolvane Station COM"), [&](QDialog* box) {
            shown = true;
            ShootScreen(walk, QStringLiteral("station-number-box"), box);
        });
        marlog::station::StationMessageBox(QStringLiteral("Please enter a number."), 0);
        QVERIFY(shown);
        walk.visitors.clear();

        ShowHelp(HelpMainWindow);
        QTRY_VERIFY(HelpWindow() && HelpWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(HelpWindow()));
        walk.CheckPlacement(HelpWindow(), QStringLiteral("help window"));
        ShootScreen(walk, QStringLiteral("help-window"), HelpWindow());
        HelpWindow()->close();

        for (const QString& problem : walk.problems)
            qWarning().noquote() << problem;
        QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.join(QLatin1Char('\n'))));
        frame->close();
        program.reset();
    }
};

QTEST_MAIN(LookWalkTest)
#include "look_walk_test.moc"
