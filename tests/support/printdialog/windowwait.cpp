#include "windowwait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace windowwait {

void WhenShownImpl(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs)
{
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, find, fn, timeoutMs] {
        if (QWidget* w = find()) {
            poll->stop();
            poll->deleteLater();
            fn(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

} // namespace windowwait
