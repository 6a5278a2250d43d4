#pragma once
// Windows as a window manager shows them, for the tests that run under one
// (tests/support/run-on-xvfb-wm): the outer rectangle with the frame, and
// waits for a window to be framed, centred on its owner or maximised.
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace framed {

// A window's outer rectangle, the window manager's frame included, as the
// window system has it now (the widget's own frame geometry learns of the
// frame only with the window's next move).
inline QRect Outer(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

// On the screen inside the window manager's frame.
inline bool Framed(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return window->isVisible() && handle && handle->isExposed() && !handle->frameMargins().isNull();
}

inline QString Describe(const QWidget* window, const QWidget* owner)
{
    const QRect w = Outer(window);
    const QRect o = Outer(owner);
    return QStringLiteral("%1 at %2,%3 %4x%5 (framed: %6) over %7 at %8,%9 %10x%11")
        .arg(window->windowTitle()).arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height()).arg(Framed(window))
        .arg(owner->windowTitle()).arg(o.x()).arg(o.y()).arg(o.width()).arg(o.height());
}

// Waits until both are framed and the window is centred on its owner's
// frame (within a pixel of rounding).
inline bool BecomesCentred(const QWidget* window, const QWidget* owner)
{
    return QTest::qWaitFor([&] {
        if (!Framed(window) || !Framed(owner))
            return false;
        const QPoint off = Outer(window).center() - Outer(owner).center();
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    }, 10000);
}

// Waits until the window is maximised over the whole work area, as the
// window manager reports it.
inline bool BecomesMaximised(const QWidget* window)
{
    return QTest::qWaitFor([window] {
        return window->isMaximized() && Framed(window) && Outer(window) == window->screen()->availableGeometry();
    }, 10000);
}

// Opens a box over `owner` and waits until it has come centred on it: by
// then the program has answered every change of the owner that the window
// system told before, so a window that has not moved by then stays.
inline bool PlacementCaughtUp(QWidget* owner)
{
    QDialog reference(owner);
    reference.setWindowTitle(QStringLiteral("Reference"));
    reference.setModal(true);
    reference.resize(200, 100);
    reference.show();
    return BecomesCentred(&reference, owner);
}

} // namespace framed
