#pragma once
// Waiting for the window a command opens: the command under test runs a
// modal window in its own event loop, so what the user does in it is
// handed over before the command is given, and runs once the window shows.
//
// A wait never ends in silence. A window that does not come in time fails
// the test function at once, naming what was awaited and what was on the
// screen instead; the modal window that then holds the test up is closed,
// and so is the awaited one should it come later, so the test goes on to
// its own checks or ends. A window left open by a step that failed is
// closed too. A wait belongs to the test function (and data row) that set
// it: once that one is over it answers nothing.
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
// menu opened after this call). When none comes within timeoutMs the test
// fails, naming `what` it waited for, and the windows holding it up are
// closed as said above.
void WhenShownImpl(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs,
    const char* what = "window");

// Runs fn on the first visible window of type T once it shows.
template <class T>
void WhenShown(std::function<void(T*)> fn, int timeoutMs = 10000)
{
    WhenShownImpl([]() -> QWidget* { return FindVisible<T>(); }, [fn](QWidget* w) { fn(static_cast<T*>(w)); },
        timeoutMs, T::staticMetaObject.className());
}

// For a window that must not come: runs fn on the window `find` gives
// should it give one within timeoutMs (the test then tells it by what fn
// noted); none is no failure.
void IfShownImpl(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& fn, int timeoutMs);

// Runs fn on the first visible window of type T should one show within
// timeoutMs.
template <class T>
void IfShown(std::function<void(T*)> fn, int timeoutMs)
{
    IfShownImpl([]() -> QWidget* { return FindVisible<T>(); }, [fn](QWidget* w) { fn(static_cast<T*>(w)); },
        timeoutMs);
}

// While it lives, closes every modal window that holds the test up once
// the running test function has failed: a step that failed may leave the
// program to open a dialog (a question at the end of a download) that
// nobody answers.
class ClosedAfterAFailure {
public:
    ClosedAfterAFailure();
    ~ClosedAfterAFailure();
    ClosedAfterAFailure(const ClosedAfterAFailure&) = delete;
    ClosedAfterAFailure& operator=(const ClosedAfterAFailure&) = delete;

private:
    QObject* m_poll;
};

// The visible top-level windows, each as its class and title: what a
// failed wait says was on the screen.
QString ShownWindows();

// Closes a window that holds a test up: a dialog is rejected, a menu or
// another window closed.
void CloseWindow(QWidget* window);

} // namespace windowwait
