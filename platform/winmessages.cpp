/*
 * Turns numeric messages into WindowMessageEvent objects and delivers them through Qt's event
 * system. Posting hands a heap event to the receiver's queue, and Qt deletes it there. Sending
 * builds the event on the stack, delivers it directly or through a blocking queued call to the
 * receiver's thread, and then reads back the result the receiver stored.
 */
#include "winmessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {

// Only numbers strictly above QEvent::User and at most QEvent::MaxUser pass, so QEvent::User
// itself is refused.
bool validMessage(int message)
{
    return message > QEvent::User && message <= QEvent::MaxUser;
}

} // namespace

WindowMessageEvent::WindowMessageEvent(int message, quintptr wParam, qintptr lParam, QVariant payload)
    : QEvent(QEvent::Type(message)), m_wParam(wParam), m_lParam(lParam), m_payload(std::move(payload))
{
    Q_ASSERT(validMessage(message));
}

WindowMessageEvent::~WindowMessageEvent() = default;

const WindowMessageEvent* WindowMessageEvent::from(const QEvent* event)
{
    return event ? dynamic_cast<const WindowMessageEvent*>(event) : nullptr;
}

bool WindowMessageEvent::is(const QEvent* event, int message)
{
    const WindowMessageEvent* e = from(event);
    return e && e->message() == message;
}

bool PostWindowMessage(QObject* receiver, int message, quintptr wParam, qintptr lParam, QVariant payload)
{
    if (!receiver || !validMessage(message))
        return false;
    QCoreApplication::postEvent(receiver, new WindowMessageEvent(message, wParam, lParam, std::move(payload)));
    return true;
}

qintptr SendWindowMessage(QObject* receiver, int message, quintptr wParam, qintptr lParam, QVariant payload)
{
    if (!receiver || !validMessage(message))
        return 0;
    WindowMessageEvent event(message, wParam, lParam, std::move(payload));
    if (receiver->thread() == QThread::currentThread()) {
        QCoreApplication::sendEvent(receiver, &event);
        return event.result();
    }
    // If the receiver is destroyed before the queued call runs, the guard skips delivery and the
    // result stays 0.
    QPointer<QObject> guard(receiver);
    QMetaObject::invokeMethod(
        receiver, [&] {
            if (guard)
                QCoreApplication::sendEvent(guard.data(), &event);
        },
        Qt::BlockingQueuedConnection);
    return event.result();
}
