// Where dialogs open under a real window manager (run through
// tests/support/run-on-xvfb-wm): centred on their owner, frame included,
// once the window manager has framed them, also when the owner takes its
// final size only after a modal dialog opened; centred again when they show
// again; left where the user moved them or where their own code put them.
// A modeless window keeps its place while its owner changes, and is
// centred again when the program widens it; a dialog without a parent
// opens on the window it was opened from.
#include "platform/ui/windowplacement.h"
#include "tests/support/framedwindows.h"
#include "tests/support/wm/windowmanager.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace marlog::ui;
using namespace framed;

namespace {

// Counts the times a window comes on the screen from now on (the window
// system may tell a window shown again that it is still exposed).
class ExposeCount : public QObject {
public:
    explicit ExposeCount(QWidget* window) { window->windowHandle()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            ++count;
        return false;
    }
};

// A box as the program's boxes are: modal, of one size.
class Box : public QDialog {
public:
    explicit Box(QWidget* owner) : QDialog(owner)
    {
        setModal(true);
        setWindowTitle(QStringLiteral("Box"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("The default COM port cannot be opened."), this));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
};

// A window of the program's own that is not a dialog, such as the help
// window, or a dialog that does not block its owner, such as the progress
// window of a download.
std::unique_ptr<QWidget> ModelessWindow(QWidget* owner, const QString& kind)
{
    if (kind == QLatin1String("modeless dialog")) {
        auto box = std::make_unique<Box>(owner);
        box->setModal(false);
        return box;
    }
    auto window = std::make_unique<QWidget>(owner, Qt::Window);
    window->setWindowTitle(QStringLiteral("Help"));
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(new QTextEdit(window.get()));
    window->resize(320, 240);
    CenterOnOwner(window.get(), owner);
    return window;
}

// The window a component module opens without a parent of its own, as
// the formula editor and the wizards do: a box of one size, or a window
// that its code sizes before it shows.
std::unique_ptr<QDialog> ModuleWindow(const QString& kind)
{
    if (kind == QLatin1String("box"))
        return std::make_unique<Box>(nullptr);
    auto window = std::make_unique<QDialog>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(QStringLiteral("Function Editor"));
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(new QTextEdit(window.get()));
    window->resize(500, 300);
    return window;
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QMainWindow> m_owner;

    // An owner of 600 by 400 at the screen's top left, framed.
    QMainWindow* ShowOwner(bool wait = true)
    {
        m_owner = std::make_unique<QMainWindow>();
        m_owner->setWindowTitle(QStringLiteral("Owner"));
        m_owner->setCentralWidget(new QTextEdit(m_owner.get()));
        m_owner->setGeometry(40, 60, 600, 400);
        if (wait) {
            m_owner->show();
            if (!QTest::qWaitFor([this] { return Framed(m_owner.get()); }, 10000))
                return nullptr;
        }
        return m_owner.get();
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a window manager: run through tests/support/run-on-xvfb-wm");
        FitDialogsAsTheyShow();
    }

    void cleanup() { m_owner.reset(); }

    // The owner takes its final size before, with or after the dialog's
    // frame: the dialog ends centred on it in every order.
    void boxEndsCentredOnItsOwner_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::newRow("as it was") << QStringLiteral("kept");
        QTest::newRow("maximised as the box opens") << QStringLiteral("maximised with the box");
        QTest::newRow("maximised once the box is up") << QStringLiteral("maximised after the box");
        QTest::newRow("resized by the program once the box is up") << QStringLiteral("resized after the box");
    }
    void boxEndsCentredOnItsOwner()
    {
        QFETCH(QString, owner);
        QMainWindow* window = ShowOwner(owner != QLatin1String("maximised with the box"));
        QVERIFY(window);
        Box box(window);
        if (owner == QLatin1String("maximised with the box")) {
            // As the program starts: the main window is asked to show
            // maximised and the box opens before the window manager did so.
            window->showMaximized();
            box.show();
            QVERIFY(BecomesMaximised(window));
        } else {
            box.show();
            QVERIFY2(BecomesCentred(&box, window), qPrintable(Describe(&box, window)));
            if (owner == QLatin1String("maximised after the box")) {
                window->showMaximized();
                QVERIFY(BecomesMaximised(window));
            } else if (owner == QLatin1String("resized after the box")) {
                window->resize(1000, 800);
                QVERIFY(QTest::qWaitFor([window] { return window->geometry().size() == QSize(1000, 800); }, 10000));
            }
        }
        QVERIFY2(BecomesCentred(&box, window), qPrintable(Describe(&box, window)));
    }

    // A dialog shown again opens on its owner again, frame included, also
    // when the owner has moved meanwhile.
    void dialogShownAgainOpensOnItsOwnerAgain()
    {
        QMainWindow* window = ShowOwner();
        QVERIFY(window);
        Box box(window);
        box.show();
        QVERIFY2(BecomesCentred(&box, window), qPrintable(Describe(&box, window)));
        box.hide();
        const QPoint moved = window->geometry().topLeft() + QPoint(200, 150);
        window->move(window->pos() + QPoint(200, 150));
        QVERIFY(QTest::qWaitFor([&] { return window->geometry().topLeft() == moved; }, 10000));
        for (int showing = 2; showing <= 3; ++showing) {
            box.show();
            QVERIFY2(BecomesCentred(&box, window), qPrintable(QStringLiteral("showing %1: ").arg(showing) + Describe(&box, window)));
            box.hide();
        }
    }

    // Once the user has moved a dialog it stays where the user put it: when
    // the owner takes another size and when the dialog shows again.
    void dialogTheUserMovedStaysThere()
    {
        QMainWindow* window = ShowOwner();
        QVERIFY(window);
        Box box(window);
        box.show();
        QVERIFY2(BecomesCentred(&box, window), qPrintable(Describe(&box, window)));
        // The user moves it once it has come to rest.
        QVERIFY(PlacementCaughtUp(window));
        const QPoint put = box.geometry().topLeft() + QPoint(300, 250);
        QVERIFY2(MoveAsTheUser(&box, put), qPrintable(Describe(&box, window)));
        window->showMaximized();
        QVERIFY(BecomesMaximised(window));
        QVERIFY(PlacementCaughtUp(window));
        QCOMPARE(box.geometry().topLeft(), put);
        box.hide();
        ExposeCount exposed(&box);
        box.show();
        QVERIFY(QTest::qWaitFor([&] { return exposed.count > 0 && Framed(&box); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return box.geometry().topLeft() == put; }, 10000));
        QVERIFY(PlacementCaughtUp(window));
        QCOMPARE(box.geometry().topLeft(), put);
    }

    // A dialog that its code placed before it first showed stays there,
    // also when it shows again.
    void dialogItsCodePlacedStaysThere()
    {
        QMainWindow* window = ShowOwner();
        QVERIFY(window);
        Box box(window);
        box.move(700, 600);
        for (int showing = 1; showing <= 3; ++showing) {
            std::unique_ptr<ExposeCount> exposed;
            if (box.windowHandle())
                exposed = std::make_unique<ExposeCount>(&box);
            box.show();
            QVERIFY(QTest::qWaitFor([&] { return (!exposed || exposed->count > 0) && Framed(&box); }, 10000));
            QVERIFY(PlacementCaughtUp(window));
            // Give or take the frame.
            QVERIFY2((Outer(&box).topLeft() - QPoint(700, 600)).manhattanLength() <= 40,
                qPrintable(QStringLiteral("showing %1: ").arg(showing) + Describe(&box, window)));
            box.hide();
        }
    }

    // A window that leaves its owner usable opens centred on it, and
    // keeps its place while it is up whatever the owner does: the user
    // may look at both side by side.
    void modelessWindowKeepsItsPlaceWhenItsOwnerChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("change");
        for (const char* kind : {"window", "modeless dialog"})
            for (const char* change : {"moved", "resized", "maximised"})
                QTest::addRow("%s, owner %s", kind, change) << QString::fromLatin1(kind) << QString::fromLatin1(change);
    }
    void modelessWindowKeepsItsPlaceWhenItsOwnerChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, change);
        QMainWindow* owner = ShowOwner();
        QVERIFY(owner);
        std::unique_ptr<QWidget> window = ModelessWindow(owner, kind);
        window->show();
        QVERIFY2(BecomesCentred(window.get(), owner), qPrintable(Describe(window.get(), owner)));
        QVERIFY(PlacementCaughtUp(owner));
        const QPoint placed = window->geometry().topLeft();
        if (change == QLatin1String("maximised")) {
            owner->showMaximized();
            QVERIFY(BecomesMaximised(owner));
        } else {
            const QRect asked = change == QLatin1String("moved") ? owner->geometry().translated(300, 200)
                                                                 : QRect(owner->geometry().topLeft(), QSize(900, 700));
            owner->setGeometry(asked);
            QVERIFY(QTest::qWaitFor([&] { return Framed(owner) && owner->geometry() == asked; }, 10000));
        }
        QVERIFY(PlacementCaughtUp(owner));
        QVERIFY2(window->geometry().topLeft() == placed, qPrintable(Describe(window.get(), owner)));
        // Closed and opened again, it comes over its owner where that is now.
        window->hide();
        window->show();
        QVERIFY2(BecomesCentred(window.get(), owner), qPrintable(Describe(window.get(), owner)));
    }

    // A modeless window the program widens once it is on the screen (a
    // text that grows, a caption that needs more room) is centred again
    // over its owner; once the user has moved it, it stays where the user
    // put it.
    void modelessWindowWidenedIsCentredAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("userMoved");
        for (const char* kind : {"window", "modeless dialog"})
            for (bool moved : {false, true})
                QTest::addRow("%s, %s", kind, moved ? "moved by the user" : "where it opened")
                    << QString::fromLatin1(kind) << moved;
    }
    void modelessWindowWidenedIsCentredAgain()
    {
        QFETCH(QString, kind);
        QFETCH(bool, userMoved);
        QMainWindow* owner = ShowOwner();
        QVERIFY(owner);
        std::unique_ptr<QWidget> window = ModelessWindow(owner, kind);
        window->show();
        QVERIFY2(BecomesCentred(window.get(), owner), qPrintable(Describe(window.get(), owner)));
        QVERIFY(PlacementCaughtUp(owner));
        QPoint put;
        if (userMoved) {
            put = window->geometry().topLeft() + QPoint(-20, 150);
            QVERIFY2(MoveAsTheUser(window.get(), put), qPrintable(Describe(window.get(), owner)));
            QVERIFY(PlacementCaughtUp(owner));
        }
        const int wider = window->width() + 160;
        auto* text = new QLabel(QStringLiteral("A text that widens the window"), window.get());
        text->setMinimumWidth(wider);
        window->layout()->addWidget(text);
        if (window->layout()->sizeConstraint() != QLayout::SetFixedSize)
            window->resize(wider + 40, window->height());
        QVERIFY(QTest::qWaitFor([&] { return window->width() >= wider && Framed(window.get()); }, 10000));
        if (userMoved) {
            QVERIFY(PlacementCaughtUp(owner));
            QCOMPARE(window->geometry().topLeft(), put);
        } else {
            QVERIFY2(BecomesCentred(window.get(), owner), qPrintable(Describe(window.get(), owner)));
        }
    }

    // A window that its module opens without a parent comes centred on
    // the window the user opened it from, frame included.
    void windowWithoutParentOpensOnTheActiveWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("box of one size") << QStringLiteral("box");
        QTest::newRow("window sized by its code") << QStringLiteral("sized window");
    }
    void windowWithoutParentOpensOnTheActiveWindow()
    {
        QFETCH(QString, kind);
        QMainWindow* owner = ShowOwner();
        QVERIFY(owner);
        owner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(owner));
        std::unique_ptr<QDialog> window = ModuleWindow(kind);
        window->setModal(true);
        window->show();
        QVERIFY2(BecomesCentred(window.get(), owner), qPrintable(Describe(window.get(), owner)));
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
