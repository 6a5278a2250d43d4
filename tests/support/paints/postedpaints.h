#pragma once
// The paints a widget gets because the program asked for them, apart from
// those the window system asks for.
//
// A widget that wants to be painted (QWidget::update, a layout or a resize
// it makes) marks its part of the window dirty, and the window is posted
// an UpdateRequest: the paint comes when that is delivered. A paint the
// window system asks for (an expose, a window shown again) comes with the
// window system's own event, when the window system sends it: a late one
// can fall anywhere in a test on a busy machine. Running the posted events
// alone, round after round, and nothing else (no window system event and
// no timer) brings every paint of the first kind and none of the second:
// what is counted so depends neither on the machine's load nor on the
// window system. Paints counted while the event loop runs (a QTRY_ wait,
// QTest::qWait) are not: they need not settle before the counting starts,
// and any late expose adds one.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace postedpaints {

// Runs what is posted, round after round: the paints, layouts and queued
// calls the program asked for, and those they ask for in turn (a paint that
// asks for another each time is painted every round).
inline void Run(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::sendPostedEvents();
}

// The paints `widget` gets while what is posted runs (Run): after an
// action, the paints that the action asked for, once what was posted
// before it has run.
inline int Count(QWidget* widget, int rounds = 20)
{
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    widget->installEventFilter(&counter);
    Run(rounds);
    widget->removeEventFilter(&counter);
    return counter.paints;
}

} // namespace postedpaints
