// The window kit's widgets under the offscreen platform: the resizing
// dialog, the frame group, link statics, the credits scroller, the status
// animation, the splash window and the tip dialog.
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/coolbar.h"
#include "listkit/widgets/creditsscroller.h"
#include "listkit/widgets/framegroup.h"
#include "listkit/widgets/linkopener.h"
#include "listkit/widgets/panestatusbar.h"
#include "listkit/widgets/resizingdialog.h"
#include "listkit/widgets/startupsplash.h"
#include "listkit/widgets/statusbaranimate.h"
#include "listkit/widgets/styledstatic.h"
#include "listkit/widgets/tipdialog.h"

#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

QWidget* Child(QWidget* parent, int id, const QRect& r)
{
    auto* w = new QWidget(parent);
    SetControlId(w, id);
    w->setGeometry(r);
    return w;
}

// Counts WM_SHOW_STARTUP_TIP at a window.
class TipCounter : public QMainWindow {
public:
    int tips = 0;
    bool event(QEvent* e) override
    {
        if (WindowMessageEvent::is(e, WM_SHOW_STARTUP_TIP)) {
            ++tips;
            return true;
        }
        return QMainWindow::event(e);
    }
};

// A 24-bit bitmap file of w x h.
QByteArray Bitmap(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor(10, 80, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The splash picture file in folder.
bool WriteSplashPicture(const QString& folder, const QByteArray& bitmap)
{
    QFile picture(QDir(folder).filePath(QStringLiteral("MarlogSplash.bmp")));
    return picture.open(QIODevice::WriteOnly) && picture.write(bitmap) == bitmap.size();
}

// Shows the splash over main from a 64 x 32 picture in folder; the splash
// now shown (null when none came).
CStartupSplash* ShowSplash(QWidget* main, const QString& folder)
{
    if (!WriteSplashPicture(folder, Bitmap(64, 32)))
        return nullptr;
    CStartupSplash::EnableSplashScreen(true);
    CStartupSplash::ShowSplashScreen(main, folder);
    return CStartupSplash::Current();
}

// A tool's toolbar as the document windows dock it: 13 buttons in three
// groups, on the right of `window`.
CToolBarEx* SideBar(QMainWindow* window)
{
    auto* bar = new CToolBarEx(QStringLiteral("Side"));
    for (int i = 0; i < 13; ++i) {
        QPixmap icon(16, 15);
        icon.fill(QColor::fromHsv(i * 25, 200, 200));
        bar->addAction(QIcon(icon), QStringLiteral("C%1").arg(i))->setData(i + 1);
        if (i == 3 || i == 7)
            bar->addSeparator();
    }
    bar->setOrientation(Qt::Vertical);
    window->addToolBar(Qt::RightToolBarArea, bar);
    return bar;
}

// The columns a side bar's buttons stand in; -1 when one is hidden or off
// the bar.
int Columns(CCoolBar* bar)
{
    QSet<int> lefts;
    for (QAction* action : ToolBarCommands(bar)) {
        QToolButton* button = bar->ButtonFor(action);
        if (!button)
            continue;
        const QRect onBar(button->mapTo(bar, QPoint(0, 0)), button->size());
        if (!button->isVisible() || !bar->rect().contains(onBar))
            return -1;
        lefts.insert(onBar.left());
    }
    return int(lefts.size());
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void resizingDialogKeepsAnchoredControlsInPlace()
    {
        CResizingDialog dialog(1234);
        dialog.resize(300, 200);
        QWidget* ok = Child(&dialog, 1, QRect(200, 160, 80, 25));
        QWidget* edit = Child(&dialog, 1066, QRect(10, 10, 280, 140));
        QWidget* hint = Child(&dialog, 1068, QRect(10, 160, 100, 20));
        QWidget* fixed = Child(&dialog, 1070, QRect(10, 190, 50, 5));
        dialog.AddAnchor(1, AnchorMoveRight | AnchorMoveDown);
        dialog.AddAnchor(1066, AnchorStretchRight | AnchorStretchDown);
        dialog.AddAnchor(1068, AnchorMoveDown);
        dialog.AddAnchor(1070, 0);    // adds nothing
        dialog.AddAnchor(4711, AnchorMoveDown); // names no control
        QCOMPARE(dialog.Anchors().size(), 4);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize start = dialog.size();
        QCOMPARE(dialog.MinimumTrackSize(), start);
        QCOMPARE(dialog.minimumSize(), start);
        QCOMPARE(ok->geometry(), QRect(200, 160, 80, 25));

        dialog.resize(start + QSize(40, 30));
        QCOMPARE(ok->geometry(), QRect(240, 190, 80, 25));
        QCOMPARE(edit->geometry(), QRect(10, 10, 320, 170));
        QCOMPARE(hint->geometry(), QRect(10, 190, 100, 20));
        QCOMPARE(fixed->geometry(), QRect(10, 190, 50, 5));
        dialog.resize(start);
        QCOMPARE(ok->geometry(), QRect(200, 160, 80, 25));
        QCOMPARE(edit->geometry(), QRect(10, 10, 280, 140));
        // Never smaller than at creation.
        dialog.resize(start - QSize(50, 50));
        QCOMPARE(dialog.size(), start);
    }

    void frameGroupCollectsTheControlsInside()
    {
        marlog::ui::MessageBoxResponder boxes;
        QWidget dialog;
        dialog.resize(400, 300);
        QWidget* frame = Child(&dialog, 1000, QRect(10, 10, 200, 100));
        Child(&dialog, 1, QRect(20, 20, 50, 20));              // inside
        Child(&dialog, 2, QRect(150, 20, 60, 20));             // ends on the right edge
        QWidget* panel = Child(&dialog, 3, QRect(20, 50, 100, 40));
        Child(panel, 4, QRect(5, 5, 20, 20));                  // nested, inside
        Child(&dialog, 5, QRect(250, 20, 50, 20));             // outside
        (void)frame;

        CFrameGroup group;
        QCOMPARE(group.EnableControls(false), 0);
        QCOMPARE(group.Attach(&dialog, 1000), 3);
        QList<int> ids;
        for (const auto& w : group.Members())
            ids << ControlId(w);
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, QList<int>({ 1, 3, 4 }));
        QCOMPARE(group.EnableControls(false), 3);
        QVERIFY(!FindControl(&dialog, 1)->isEnabled());
        QVERIFY(FindControl(&dialog, 5)->isEnabled());

        // A missing frame is reported, collects nothing, and the earlier
        // members stay.
        QCOMPARE(group.Attach(&dialog, 999), 0);
        QCOMPARE(boxes.texts(), QStringList({ "Unable to find frame control" }));
        QCOMPARE(group.Members().size(), 3);
    }

    void linkStaticsOpenOnlyWebAndMailAddresses()
    {
        QList<QUrl> opened;
        SetLinkHandlerForTesting([&](const QUrl& url) {
            opened << url;
            return true;
        });
        struct Case {
            QString text;
            bool opens;
        };
        const Case cases[] = {
            { QStringLiteral("https://www.tolvane-instruments.example/"), true },
            { QStringLiteral("http://example.org/a?b=c"), true },
            { QStringLiteral("mailto:support@example.org"), true },
            { QStringLiteral("file:///etc/passwd"), false },
            { QStringLiteral("/usr/bin/xterm"), false },
            { QStringLiteral("javascript:alert(1)"), false },
            { QStringLiteral("ftp://example.org/"), false },
            { QStringLiteral("http://"), false },
            { QString(), false },
        };
        for (const Case& c : cases) {
            opened.clear();
            CStyledStatic label(c.text);
            label.SetLink(true);
            label.resize(200, 20);
            QTest::mouseClick(&label, Qt::LeftButton);
            QCOMPARE(opened.size(), c.opens ? 1 : 0);
        }
        // Without SetLink(true) a click does nothing.
        opened.clear();
        CStyledStatic plain(QStringLiteral("https://example.org/"));
        plain.resize(200, 20);
        QTest::mouseClick(&plain, Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        SetLinkHandlerForTesting(nullptr);
    }

    void styledStaticSetters()
    {
        CStyledStatic label(QStringLiteral("Tolvane Instruments"));
        label.SetFontSize(12).SetFontBold(true).SetFontItalic(true).SetTextColor(QColor(0x80, 0, 0));
        QCOMPARE(label.font().pixelSize(), 12);
        QVERIFY(label.font().bold());
        QVERIFY(label.font().italic());
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
        label.SetFontBold(false).SetFontName(QString(40, QLatin1Char('A')));
        QVERIFY(!label.font().bold());
        QCOMPARE(label.font().family().size(), 31);
    }

    void creditsScrollLineByLine()
    {
        CCreditsScroller credits;
        credits.resize(200, 100);
        QVERIFY(!credits.StartScrolling()); // no lines yet
        QVERIFY(!credits.IsScrolling());
        QVERIFY(credits.SetCredits(QStringLiteral("Title\t|Anna|"), QLatin1Char('|')));
        QCOMPARE(credits.Lines(), QStringList({ "Title\t", "Anna", "" }));
        QCOMPARE(credits.SetSpeed(2, 0), 2);
        QCOMPARE(credits.CurrentPeriod(), 10);
        QCOMPARE(credits.SetSpeed(3, 5), -1);
        QVERIFY(!credits.SetColor(5, Qt::red));
        QVERIFY(credits.StartScrolling());
        QVERIFY(credits.IsScrolling());
        credits.StopScrolling();

        // The first line starts after as many ticks as the initial line
        // height (15); then each line scrolls in by its own height.
        for (int i = 0; i < 14; ++i)
            credits.Tick();
        QVERIFY(credits.CurrentLine().isEmpty());
        credits.Tick();
        QCOMPARE(credits.CurrentLine(), QStringLiteral("Title\t"));
        QCOMPARE(credits.CurrentLineHeight(), 21);
        QCOMPARE(credits.ShownPixels(), 1);
        for (int i = 0; i < 20; ++i)
            credits.Tick();
        QCOMPARE(credits.CurrentLine(), QStringLiteral("Title\t"));
        QCOMPARE(credits.ShownPixels(), 21);
        credits.Tick();
        QCOMPARE(credits.CurrentLine(), QStringLiteral("Anna"));
        QCOMPARE(credits.CurrentLineHeight(), 15);
        QVERIFY(credits.ColumnWidth() > 0);
        QVERIFY(credits.ColumnWidth() <= credits.width());
        for (int i = 0; i < 15; ++i)
            credits.Tick();
        QCOMPARE(credits.CurrentLine(), QString()); // the empty last line
        for (int i = 0; i < 15; ++i)
            credits.Tick();
        // Round again from the first line; the first pass is over.
        QCOMPARE(credits.CurrentLine(), QStringLiteral("Title\t"));
        QVERIFY(!credits.FirstPass());
        QCOMPARE(credits.Image().size(), credits.size());
    }

    void creditsGradientBackground()
    {
        CCreditsScroller credits;
        credits.resize(256, 20);
        credits.SetColor(0, QColor(0, 0, 255));
        QVERIFY(credits.SetGradientMode(1));
        QVERIFY(!credits.SetGradientMode(5));
        credits.SetCredits(QStringLiteral("x"), QLatin1Char('|'));
        credits.Tick();
        const QImage& image = credits.Image();
        QCOMPARE(QColor(image.pixel(0, 19)), QColor(0, 0, 255));
        QCOMPARE(QColor(image.pixel(255, 19)), QColor(0, 0, 0));
    }

    void animationPlaysOverItsPane()
    {
        CStatusbarAnimate lonely;
        QWidget noStatus;
        QVERIFY(!lonely.Play(&noStatus, BusyAnimationResource, 5, 0, 16));
        QVERIFY(!lonely.parentWidget());

        QMainWindow frame;
        auto* bar = new CPaneStatusBar({ { 0, QStringLiteral("Ready") }, { 1, QStringLiteral("XXXXX") } });
        frame.setStatusBar(bar);
        frame.resize(400, 200);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* animation = new CStatusbarAnimate;
        QVERIFY(animation->Play(&frame, BusyAnimationResource, 1, BusyAnimationFirstFrame, BusyAnimationLastFrame));
        QCOMPARE(animation->parentWidget(), bar);
        QCOMPARE(animation->FrameCount(), 17);
        QCOMPARE(animation->geometry(), bar->PaneRect(1).adjusted(1, 1, -1, -1));
        QTRY_VERIFY(animation->CurrentFrame() > 0);
        frame.resize(500, 200);
        QTRY_COMPARE(animation->geometry(), bar->PaneRect(1).adjusted(1, 1, -1, -1));
        // A resource without frames plays nothing.
        CStatusbarAnimate none;
        QVERIFY(!none.Play(&frame, 999, 1, 0, 3));
    }

    void splashFallsBackToTheTipAtOnce()
    {
        TipCounter main;
        marlog::ui::SetMainWindow(&main);
        marlog::ui::MessageBoxResponder boxes;
        QTemporaryDir dir;
        CStartupSplash::EnableSplashScreen(false);
        CStartupSplash::ShowSplashScreen(&main, dir.path());
        QTRY_COMPARE(main.tips, 1);

        // Enabled but no picture: no box, the tip at once.
        CStartupSplash::EnableSplashScreen(true);
        CStartupSplash::ShowSplashScreen(&main, dir.path());
        QVERIFY(!CStartupSplash::Current());
        QTRY_COMPARE(main.tips, 2);
        QVERIFY(boxes.boxes().isEmpty());

        // A damaged picture: the reader's message, then the tip.
        QVERIFY(WriteSplashPicture(dir.path(), Bitmap(20, 10).left(60)));
        CStartupSplash::ShowSplashScreen(&main, dir.path());
        QCOMPARE(boxes.texts(), QStringList({ "Read error 1" }));
        QTRY_COMPARE(main.tips, 3);
        QVERIFY(!CStartupSplash::Current());
        marlog::ui::SetMainWindow(nullptr);
    }

    void splashShowsItsPictureThenAsksForTheTip()
    {
        TipCounter main;
        marlog::ui::SetMainWindow(&main);
        QTemporaryDir dir;
        QPointer<CStartupSplash> splash = ShowSplash(&main, dir.path());
        QVERIFY(splash);
        QCOMPARE(splash->size(), QSize(64, 32));
        QVERIFY(splash->isVisible());
        // A second splash is not made while one shows: the tip comes at once.
        CStartupSplash::ShowSplashScreen(&main, dir.path());
        QTRY_COMPARE(main.tips, 1);
        QCOMPARE(CStartupSplash::Current(), splash.data());
        QTRY_VERIFY_WITH_TIMEOUT(!splash, CStartupSplash::DisplayMilliseconds + 2000);
        QTRY_COMPARE(main.tips, 2);
        QVERIFY(!CStartupSplash::Current());
        marlog::ui::SetMainWindow(nullptr);
    }

    // A modal box or dialog opened while the splash shows is not covered:
    // the splash closes as it opens and asks for the tip once (the tip
    // then waits for the box); a window that is not modal leaves it up.
    void splashGivesWayToAModalWindow()
    {
        TipCounter main;
        marlog::ui::SetMainWindow(&main);
        QTemporaryDir dir;
        QPointer<CStartupSplash> splash = ShowSplash(&main, dir.path());
        QVERIFY(splash && splash->isVisible());

        QWidget tool(&main, Qt::Tool);
        tool.show();
        QVERIFY(splash && splash->isVisible());

        bool splashUnderTheBox = true;
        QDialog box(&main);
        QTimer::singleShot(0, &box, [&] {
            splashUnderTheBox = splash && splash->isVisible();
            box.reject();
        });
        box.exec();
        QVERIFY(!splashUnderTheBox);
        QVERIFY(!CStartupSplash::Current());
        QTRY_VERIFY(!splash);
        QTRY_COMPARE(main.tips, 1);
        QCoreApplication::processEvents();
        QCOMPARE(main.tips, 1);
        marlog::ui::SetMainWindow(nullptr);
    }

    void tipDialogWithoutTipsShowsOnlyTheHeading()
    {
        QTemporaryDir dir;
        int asked = 0;
        CTipDialog dialog([&](int count) {
            ++asked;
            return TipChoice { count == 0 ? 0 : 1, true };
        }, dir.path());
        QCOMPARE(asked, 1);
        QVERIFY(dialog.Tips().isEmpty());
        QCOMPARE(dialog.CurrentTipText(), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.grab().isNull());

        // "Next Tip" reads the file again: an edited file shows.
        QFile tips(dir.filePath(QStringLiteral("TipOfDay.tip")));
        QVERIFY(tips.open(QIODevice::WriteOnly));
        tips.write("one\ntwo\n");
        tips.close();
        dialog.NextTip();
        QCOMPARE(asked, 2);
        QCOMPARE(dialog.CurrentTipText(), QStringLiteral("two"));

        // Close stores the check box, Escape leaves the flag.
        auto* check = dialog.findChild<QCheckBox*>();
        QVERIFY(check);
        check->setChecked(false);
        dialog.reject();
        QVERIFY(dialog.ShowAtStartup());
        dialog.accept();
        QVERIFY(!dialog.ShowAtStartup());
    }

    // The update asks the bar first, then the target; a command nobody
    // handles is disabled only when asked; disabling releases a pressed
    // button; check states 0/1/2 become plain, checked and indeterminate.
    void coolBarUpdatesItsButtons()
    {
        CCoolBar bar(QStringLiteral("Toolbar"));
        struct OwnBar : CCoolBar {
            using CCoolBar::CCoolBar;
            bool UpdateButton(int id, CoolBarButtonState& state) override
            {
                if (id != 4)
                    return false;
                state.check = 1; // the bar's own command: always on
                return true;
            }
        } own(QStringLiteral("Own"));
        for (CCoolBar* b : { static_cast<CCoolBar*>(&bar), static_cast<CCoolBar*>(&own) }) {
            for (int id = 1; id <= 4; ++id) {
                QAction* a = b->addAction(QStringLiteral("c%1").arg(id));
                a->setData(id);
                if (id == 2)
                    b->addSeparator();
            }
        }
        auto target = [](int id) -> std::optional<CoolBarButtonState> {
            switch (id) {
            case 1: return CoolBarButtonState { false, 0 };
            case 2: return CoolBarButtonState { true, 2 };
            case 4: return CoolBarButtonState { true, 0 };
            default: return std::nullopt;
            }
        };
        auto action = [](CCoolBar& b, int id) {
            for (QAction* a : b.actions())
                if (a->data().toInt() == id)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        bar.ButtonFor(action(bar, 1))->setDown(true);
        bar.OnUpdateCmdUI(target, false);
        QVERIFY(!action(bar, 1)->isEnabled());
        QVERIFY(!bar.ButtonFor(action(bar, 1))->isDown());
        QVERIFY(action(bar, 2)->isChecked());
        QVERIFY(bar.ButtonFor(action(bar, 2))->property("indeterminate").toBool());
        QVERIFY(action(bar, 3)->isEnabled()); // no handler, not asked to disable
        QVERIFY(!action(bar, 4)->isChecked());
        bar.OnUpdateCmdUI(target, true);
        QVERIFY(!action(bar, 3)->isEnabled());

        // Check state back to 0 clears the look; the bar's own handler wins.
        bar.OnUpdateCmdUI([](int) { return CoolBarButtonState {}; }, true);
        QVERIFY(!action(bar, 2)->isChecked());
        QVERIFY(!bar.ButtonFor(action(bar, 2))->property("indeterminate").toBool());
        QVERIFY(action(bar, 1)->isEnabled() && action(bar, 3)->isEnabled());
        own.OnUpdateCmdUI(target, true);
        QVERIFY(action(own, 4)->isChecked());
        QVERIFY(!action(own, 3)->isEnabled());
    }

    // A command with a menu gets a drop-down arrow, also when the menu
    // comes after the button; the arrow goes with the menu.
    void coolBarShowsDropDownArrowsForMenus()
    {
        CCoolBar bar(QStringLiteral("Toolbar"));
        QMenu menu;
        menu.addAction(QStringLiteral("Entry"));
        auto* withMenu = new QAction(QStringLiteral("Open"), &bar);
        withMenu->setMenu(&menu);
        bar.addAction(withMenu);
        QAction* plain = bar.addAction(QStringLiteral("Save"));
        QCOMPARE(bar.ButtonFor(withMenu)->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(bar.ButtonFor(plain)->popupMode() != QToolButton::MenuButtonPopup);
        plain->setMenu(&menu);
        QCOMPARE(bar.ButtonFor(plain)->popupMode(), QToolButton::MenuButtonPopup);
        withMenu->setMenu(nullptr);
        QVERIFY(bar.ButtonFor(withMenu)->popupMode() != QToolButton::MenuButtonPopup);
        // The arrow makes the button wider than a plain one.
        QVERIFY(bar.ButtonFor(plain)->sizeHint().width() > bar.ButtonFor(withMenu)->sizeHint().width());
    }

    // Docked at the top the gripper is two raised vertical bars at the
    // left; docked on a side, two horizontal bars at the top; floating or
    // fixed, none.
    void coolBarDrawsItsGripperWhereDocked()
    {
        QMainWindow window;
        window.resize(500, 300);
        auto* bar = new CCoolBar(QStringLiteral("Toolbar"));
        for (int i = 0; i < 4; ++i)
            bar->addAction(QStringLiteral("B%1").arg(i));
        window.addToolBar(Qt::TopToolBarArea, bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor light = bar->palette().color(QPalette::Light);
        const QColor dark = bar->palette().color(QPalette::Dark);

        std::vector<QRect> bars = bar->GripperBars();
        QCOMPARE(bars.size(), std::size_t(2));
        QCOMPARE(bars[0], QRect(3, 3, 3, bar->height() - 6));
        QCOMPARE(bars[1], bars[0].translated(4, 0));
        QImage image = bar->grab().toImage();
        for (const QRect& r : bars) {
            const int y = r.center().y();
            QCOMPARE(image.pixelColor(r.left(), y).rgb(), light.rgb());
            QCOMPARE(image.pixelColor(r.right(), y).rgb(), dark.rgb());
        }
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(image.save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/coolbar-gripper-top.png")));

        window.addToolBar(Qt::LeftToolBarArea, bar);
        QTRY_COMPARE(bar->orientation(), Qt::Vertical);
        bars = bar->GripperBars();
        QCOMPARE(bars.size(), std::size_t(2));
        QCOMPARE(bars[0], QRect(4, 4, bar->width() - 8, 3));
        QCOMPARE(bars[1], bars[0].translated(0, 4));
        image = bar->grab().toImage();
        for (const QRect& r : bars) {
            const int x = r.center().x();
            QCOMPARE(image.pixelColor(x, r.top()).rgb(), light.rgb());
            QCOMPARE(image.pixelColor(x, r.bottom()).rgb(), dark.rgb());
        }

        bar->setMovable(false);
        QVERIFY(bar->GripperBars().empty());
    }

    // Docked at the top of a window too narrow for its buttons, the bar
    // takes the rows it needs and shares the buttons out evenly over them:
    // six buttons where five fit make two rows of three, not five and one.
    void coolBarAcrossANarrowWindowWrapsIntoEvenRows()
    {
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.resize(800, 300);
        auto* bar = new CCoolBar(QStringLiteral("Top"));
        QList<QToolButton*> buttons;
        for (int i = 0; i < 6; ++i) {
            QPixmap icon(16, 15);
            icon.fill(QColor::fromHsv(i * 40, 200, 200));
            buttons << bar->ButtonFor(bar->addAction(QIcon(icon), QStringLiteral("B%1").arg(i)));
        }
        window.addToolBar(Qt::TopToolBarArea, bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(bar->RowCount(), 1);
        auto* rows = bar->findChild<QWidget*>(QStringLiteral("CoolBarRows"));
        QVERIFY(rows);
        const int button = buttons.front()->width();
        for (QToolButton* b : buttons)
            QCOMPARE(b->width(), button);
        // Room for five and a half buttons.
        window.resize(window.width() - rows->width() + button * 11 / 2, 300);
        QTRY_COMPARE(bar->RowCount(), 2);
        // Every button on the bar, none cut off below it.
        QTRY_VERIFY(std::all_of(buttons.begin(), buttons.end(), [bar](QToolButton* b) {
            return b->isVisible() && bar->rect().contains(QRect(b->mapTo(bar, QPoint(0, 0)), b->size()));
        }));
        QMap<int, int> perRow;
        for (QToolButton* b : buttons)
            ++perRow[b->y()];
        QCOMPARE(perRow.values(), (QList<int> { 3, 3 }));
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(window.grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/coolbar-even-rows.png")));
    }

    // Docked on the right of a window, as the document window's toolbars
    // are: one button a row in a tall window; in a short one the buttons
    // take more columns, all on the bar and none behind a chevron; tall
    // again, one column.
    void coolBarOnTheSideFitsEveryButtonIntoItsLength()
    {
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.resize(600, 700);
        CToolBarEx* bar = SideBar(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto chevronShown = [bar] {
            auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            return extension && extension->isVisible();
        };
        QTRY_COMPARE(Columns(bar), 1);
        QVERIFY(!chevronShown());
        const int narrow = bar->width();
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(window.grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/coolbar-side-tall.png")));

        window.resize(600, 200);
        QTRY_VERIFY(Columns(bar) > 1);
        QVERIFY(!chevronShown());
        QVERIFY(bar->width() > narrow);
        QVERIFY(window.grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/coolbar-side-short.png")));

        window.resize(600, 700);
        QTRY_COMPARE(Columns(bar), 1);
        QTRY_COMPARE(bar->width(), narrow);
    }

    // A window that holds a side bar may be made much lower in one step
    // than the bar's column is high, as a workbook makes its maximized
    // window when the main window is lowered in one step: the workbook
    // never makes its window lower than the window says it can be, and the
    // bar says it can be as short as a button, its buttons then taking
    // more columns for the length it gets.
    void coolBarOnTheSideLetsItsWindowBeLoweredInOneStep()
    {
        QMdiArea workbook;
        workbook.resize(600, 700);
        auto* inner = new QMainWindow;
        inner->setWindowFlags(Qt::Widget);
        inner->setCentralWidget(new QWidget);
        CToolBarEx* bar = SideBar(inner);
        QMdiSubWindow* window = workbook.addSubWindow(inner);
        window->showMaximized();
        workbook.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workbook));
        QTRY_COMPARE(Columns(bar), 1);
        QTRY_COMPARE(window->geometry(), workbook.viewport()->rect());
        const int column = bar->height();

        workbook.resize(600, 200);
        QVERIFY(workbook.viewport()->height() < column / 2);
        QTRY_COMPARE(window->geometry(), workbook.viewport()->rect());
        QTRY_VERIFY(Columns(bar) > 1);
        QVERIFY(QRect(QPoint(0, 0), window->size()).contains(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())));
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(workbook.grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/coolbar-side-lowered-in-one-step.png")));
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
