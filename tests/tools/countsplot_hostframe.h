#pragma once
// The host's main frame as the data tool tests see it: it records the
// window messages (busy begin and end) a tool sends it.
#include "platform/winmessages.h"

#include <QList>
#include <QWidget>

namespace fakes {

class RecordingHostFrame : public QWidget {
public:
    QList<int> messages;
    bool event(QEvent* e) override
    {
        if (const auto* m = WindowMessageEvent::from(e)) {
            messages.append(m->message());
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace fakes
