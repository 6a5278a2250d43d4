#pragma once
// Waiting for the window a command opens: the command under test runs a
// modal window in its own event loop, so what the user does in it is
// handed over before the command is given, and runs once the window shows.
#include <QApplication>
#include <QWidget>

#include <functional>

namespace windowwait {

// The first visible top-level window of type T, or null.
template <class T>
T* FindVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Runs fn on the window `find` gives once it gives one (a modal dialog or
// menu opened after this call); gives up after timeoutMs, and says so in
// the test's log naming `what` it waited for: a window that comes later is
// left up unanswered, and the test that waits on it stops there.
void WhenShownImpl(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs,
    const char* what = "window");

// Runs fn on the first visible window of type T once it shows.
template <class T>
void WhenShown(std::function<void(T*)> fn, int timeoutMs = 10000)
{
    WhenShownImpl([]() -> QWidget* { return FindVisible<T>(); }, [fn](QWidget* w) { fn(static_cast<T*>(w)); },
        timeoutMs, T::staticMetaObject.className());
}

} // namespace windowwait
