// Message boxes: the responder, the owner rule and the real box.
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace marlog::ui;

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after every test function, so a main window set in one test never becomes
    // the owner in the next.
    void cleanup() { SetMainWindow(nullptr); }

    // Each row gives a style, the buttons it should produce in order, and the button that should
    // be the default.
    void buttonsAndDefaults_data()
    {
        QTest::addColumn<unsigned>("style");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::newRow("ok") << MB_OK << QList<int> { IDOK } << IDOK;
        QTest::newRow("ok cancel, 2nd") << (MB_OKCANCEL | MB_DEFBUTTON2) << QList<int> { IDOK, IDCANCEL } << IDCANCEL;
        QTest::newRow("yes no question") << (MB_YESNO | MB_ICONQUESTION) << QList<int> { IDYES, IDNO } << IDYES;
        QTest::newRow("yes no cancel, 3rd") << (MB_YESNOCANCEL | MB_DEFBUTTON3) << QList<int> { IDYES, IDNO, IDCANCEL } << IDCANCEL;
        QTest::newRow("abort retry ignore") << MB_ABORTRETRYIGNORE << QList<int> { IDABORT, IDRETRY, IDIGNORE } << IDABORT;
        // MB_DEFBUTTON4 names a button that a two-button box lacks, so the default falls back to
        // the first button, IDRETRY.
        QTest::newRow("retry cancel, 4th missing") << (MB_RETRYCANCEL | MB_DEFBUTTON4) << QList<int> { IDRETRY, IDCANCEL } << IDRETRY;
        QTest::newRow("cancel try continue") << MB_CANCELTRYCONTINUE << QList<int> { IDCANCEL, IDTRYAGAIN, IDCONTINUE } << IDCANCEL;
    }
    void buttonsAndDefaults()
    {
        QFETCH(unsigned, style);
        QFETCH(QList<int>, buttons);
        QFETCH(int, defaultButton);
        QCOMPARE(MessageBoxButtons(style), buttons);
        QCOMPARE(MessageBoxDefaultButton(style), defaultButton);
        // Unanswered boxes get their default button from the responder.
        QWidget owner;
        // The responder has no queued answers, so the box returns its default button.
        MessageBoxResponder responder;
        QCOMPARE(ShowMessageBox(QStringLiteral("t"), QStringLiteral("c"), style, &owner), defaultButton);
    }

    void responderRecordsEveryBoxAndGivesScriptedAnswers()
    {
        QWidget main;
        SetMainWindow(&main);
        MessageBoxResponder responder;
        // Queued answers are used in order: IDNO for the first box and IDCANCEL for the second.
        responder.answer(IDNO);
        responder.answer(IDCANCEL);
        QCOMPARE(ShowMessageBox(QStringLiteral("Are you sure you want to erase the KVB?\nAll data in the KVB will be lost."),
                     QStringLiteral("Tolvane COM Port Server"), MB_YESNO | MB_ICONQUESTION),
            IDNO);
        QLabel view;
        QCOMPARE(ShowMessageBox(QStringLiteral("second"), QStringLiteral("cap"), MB_OKCANCEL, &view), IDCANCEL);
        // With the queue empty, the handler chooses from the box's record, and "third" gives
        // IDRETRY.
        responder.setHandler([](const MessageBoxRecord& r) { return r.text == QLatin1String("third") ? IDRETRY : IDABORT; });
        QCOMPARE(ShowMessageBox(QStringLiteral("third"), QString(), MB_RETRYCANCEL), IDRETRY);

        QCOMPARE(responder.boxes().size(), 3);
        const MessageBoxRecord& first = responder.boxes().at(0);
        QCOMPARE(first.caption, QStringLiteral("Tolvane COM Port Server"));
        QCOMPARE(first.style, MB_YESNO | MB_ICONQUESTION);
        // With no owner passed, the main window set above is recorded as the owner.
        QCOMPARE(first.owner.data(), &main);
        QVERIFY(first.shown);
        // An owner passed explicitly is recorded in place of the main window.
        QCOMPARE(responder.boxes().at(1).owner.data(), static_cast<QWidget*>(&view));
        QCOMPARE(responder.texts().last(), QStringLiteral("third"));
    }

    void withoutOwnerTheBoxIsNotShownAndGivesZero()
    {
        MessageBoxResponder responder;
        // Under the owner rule, a box with no owner and no main window is recorded but not shown,
        // and it returns 0 even though an answer is queued.
        responder.setFollowOwnerRule(true);
        responder.answer(IDYES);
        QCOMPARE(ShowMessageBox(QStringLiteral("lost"), QStringLiteral("Data Reading Program 7413"), MB_YESNO), 0);
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY(!responder.boxes().at(0).shown);
        // The caller may ask for such boxes to be shown anyway; the queued
        // answer is still there.
        QCOMPARE(ShowMessageBox(QStringLiteral("alone"), QString(), MB_YESNO, nullptr, WithoutOwner::ShownAlone), IDYES);
        QVERIFY(responder.boxes().at(1).shown);
        // A destroyed main window is no main window.
        {
            QWidget main;
            SetMainWindow(&main);
        }
        // Once that widget is destroyed, MainWindow gives null, so the next box has no owner and
        // returns 0.
        QVERIFY(MainWindow() == nullptr);
        QCOMPARE(ShowMessageBox(QStringLiteral("gone"), QString(), MB_OK), 0);
    }

    void withoutResponderOrOwnerNothingIsShown()
    {
        // With no responder and no owner, the call returns 0 and no QMessageBox appears among the
        // top-level widgets.
        QCOMPARE(ShowMessageBox(QStringLiteral("x"), QStringLiteral("y"), MB_OK), 0);
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
            || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }));
    }

    void nestedRespondersRestoreTheOuterOne()
    {
        QWidget owner;
        MessageBoxResponder outer;
        {
            MessageBoxResponder inner;
            inner.answer(IDNO);
            // While the inner responder lives, it takes every box.
            QCOMPARE(ShowMessageBox(QStringLiteral("in"), QString(), MB_YESNO, &owner), IDNO);
            QCOMPARE(inner.boxes().size(), 1);
        }
        outer.answer(IDYES);
        QCOMPARE(ShowMessageBox(QStringLiteral("out"), QString(), MB_YESNO, &owner), IDYES);
        // Once the inner responder is destroyed, the outer one is active again and has recorded
        // only the box shown after that.
        QCOMPARE(outer.texts(), QStringList { QStringLiteral("out") });
    }

    void realBoxShowsTextCaptionIconAndButtons()
    {
        QWidget main;
        SetMainWindow(&main);
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        int buttonCount = 0;
        bool defaultIsNo = false;
        // A zero-delay timer runs inside the modal box's event loop; it reads the box and clicks
        // No to close it, without which ShowMessageBox would never return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            buttonCount = int(box->buttons().size());
            defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
            box->button(QMessageBox::No)->click();
        });
        // The markup and newline come back unchanged as the box text, MB_ICONEXCLAMATION becomes
        // the Warning icon, and MB_DEFBUTTON2 makes No the default button.
        const int result = ShowMessageBox(QStringLiteral("<b>not rich</b>\nline 2"), QStringLiteral("Caption"),
            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        QCOMPARE(result, IDNO);
        QCOMPARE(seenText, QStringLiteral("<b>not rich</b>\nline 2"));
        QCOMPARE(seenTitle, QStringLiteral("Caption"));
        QCOMPARE(seenIcon, QMessageBox::Warning);
        QCOMPARE(buttonCount, 2);
        QVERIFY(defaultIsNo);
    }

    void realBoxEscapeGivesCancel()
    {
        QWidget owner;
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            // Escape closes a box that has a Cancel button with IDCANCEL.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(ShowMessageBox(QStringLiteral("esc"), QString(), MB_YESNOCANCEL | MB_ICONINFORMATION, &owner), IDCANCEL);
    }

    void boxAskedForFromAWorkerThreadIsAnsweredOnTheUserInterfaceThread()
    {
        QWidget owner;
        MessageBoxResponder responder;
        responder.answer(IDRETRY);
        int result = -1;
        QThread* worker = QThread::create([&] {
            result = ShowMessageBox(QStringLiteral("worker"), QString(), MB_RETRYCANCEL, &owner);
        });
        worker->start();
        // QTRY_VERIFY keeps processing events on the test's own thread while it waits, so a box
        // asked for by the worker can be answered on the user interface thread.
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QCOMPARE(result, IDRETRY);
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("worker") });
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(MessageBoxTest)
#include "messagebox_test.moc"
