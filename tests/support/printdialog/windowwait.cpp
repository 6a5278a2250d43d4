/*
 * Waits without blocking: a 20 ms timer asks `find` for the window at each tick, so the search
 * goes on inside a modal window's own event loop.
 */
#include "windowwait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace windowwait {

void WhenShownImpl(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs,
    const char* what)
{
    const QByteArray waitedFor(what);
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, find, fn, timeoutMs, waitedFor] {
        if (QWidget* w = find()) {
            // Stopped before fn runs, so a fn that opens a nested loop is not handed the same
            // window again.
            poll->stop();
            poll->deleteLater();
            fn(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            qWarning("windowwait: no %s within %d ms; one shown later is left unanswered",
                waitedFor.constData(), timeoutMs);
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

} // namespace windowwait
