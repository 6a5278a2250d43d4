/*
 * Polls every 20 ms for a window a test awaits and runs the test's step on it once found. Each
 * poll belongs to the test function and data row that started it, and it stops once another runs.
 * An awaited window that never comes fails the test and closes the modal window that holds it up.
 * ClosedAfterAFailure polls every 50 ms and closes modal windows after any failure.
 */
#include "windowwait.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace windowwait {

namespace {

// The test function and data row running now; empty outside of one.
QByteArray RunningTest()
{
    // Null outside a test function, which gives an empty name.
    const char* function = QTest::currentTestFunction();
    if (!function)
        return {};
    const char* row = QTest::currentDataTag();
    // For function "save" and row "full" this gives "save(full)", so two rows of one function stay
    // apart.
    return QByteArray(function) + (row ? QByteArray("(") + row + ')' : QByteArray());
}

// Polls for the window; `expected` says whether its not coming fails the
// test.
void Watch(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs,
    const char* what, bool expected)
{
    const QByteArray waitedFor(what);
    const QByteArray test = RunningTest();
    // The timer has no parent and frees itself through deleteLater once the wait ends.
    auto* poll = new QTimer;
    // Shared, so every copy of the lambda sees one clock and one given-up flag.
    auto clock = std::make_shared<QElapsedTimer>();
    auto givenUp = std::make_shared<bool>(false);
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, givenUp, find, fn, timeoutMs, waitedFor, test, expected] {
        const auto stop = [poll] {
            poll->stop();
            poll->deleteLater();
        };
        if (RunningTest() != test) {
            // Its test function is over: what shows now is another's.
            stop();
            return;
        }
        QWidget* shown = find();
        if (*givenUp) {
            // The test has failed already: the awaited window, come late,
            // would only hold it up.
            if (shown) {
                qWarning("windowwait: %s came too late; closed", waitedFor.constData());
                CloseWindow(shown);
            }
            return;
        }
        if (shown) {
            // Stopped before fn runs, so a nested event loop inside fn cannot run fn a second
            // time.
            stop();
            // Goes null if fn closes and deletes the window.
            const QPointer<QWidget> window(shown);
            fn(shown);
            if (window && window->isVisible() && QTest::currentTestFailed()) {
                qWarning("windowwait: %s left open by a failed step; closed", waitedFor.constData());
                CloseWindow(window);
            }
            return;
        }
        if (clock->elapsed() <= timeoutMs)
            return;
        // With no window by the deadline, an unexpected window's wait just ends. An expected one's
        // is marked given up, but the timer keeps polling so a late window is still closed.
        if (!expected) {
            stop();
            return;
        }
        *givenUp = true;
        const QString failure = QStringLiteral("windowwait: no %1 came within %2 ms; shown: %3")
                                    .arg(QString::fromLatin1(waitedFor))
                                    .arg(timeoutMs)
                                    .arg(ShownWindows());
        // Marks the running test failed; the timer is not stopped here.
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        if (QWidget* holding = QApplication::activeModalWidget()) {
            qWarning("windowwait: closed the %s that held the test up", holding->metaObject()->className());
            CloseWindow(holding);
        }
    });
    poll->start(20);
}

} // namespace

QString ShownWindows()
{
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    return shown.isEmpty() ? QStringLiteral("none") : shown.join(QStringLiteral(", "));
}

void CloseWindow(QWidget* window)
{
    // Rejecting a dialog makes its exec return; other windows, such as menus, are closed.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

ClosedAfterAFailure::ClosedAfterAFailure()
{
    // The timer has no parent; the destructor deletes it, which ends the polling.
    auto* poll = new QTimer;
    m_poll = poll;
    QObject::connect(poll, &QTimer::timeout, [] {
        if (!QTest::currentTestFailed())
            return;
        if (QWidget* holding = QApplication::activeModalWidget()) {
            qWarning("windowwait: closed the %s \"%s\" that a failed step left open",
                holding->metaObject()->className(), qPrintable(holding->windowTitle()));
            CloseWindow(holding);
        }
    });
    poll->start(50);
}

ClosedAfterAFailure::~ClosedAfterAFailure()
{
    delete m_poll;
}

void WhenShownImpl(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs,
    const char* what)
{
    Watch(find, fn, timeoutMs, what, true);
}

void IfShownImpl(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs)
{
    Watch(find, fn, timeoutMs, "window", false);
}

} // namespace windowwait
