/*
 * Shows at most one splash window at a time, tracked by a file-level QPointer and gated by a
 * file-level flag. ShowSplashScreen creates it; create loads the bitmap, sizes and centres the
 * window, starts a timer and filters every application event. finish ends it, either when that
 * timer fires or when a modal window is shown first. Each path, whether disabled, already showing,
 * failed load or finish, posts WM_SHOW_STARTUP_TIP to the main window.
 */
#include "startupsplash.h"

#include "dibimage.h"

#include "platform/ui/mainwindow.h"
#include "platform/winmessages.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace {
bool g_enabled = false;
QPointer<CStartupSplash> g_current;
} // namespace

void CStartupSplash::EnableSplashScreen(bool enable)
{
    g_enabled = enable;
}

bool CStartupSplash::IsSplashEnabled()
{
    return g_enabled;
}

CStartupSplash* CStartupSplash::Current()
{
    return g_current;
}

void CStartupSplash::postShowTip()
{
    if (QWidget* main = marlog::ui::MainWindow())
        PostWindowMessage(main, WM_SHOW_STARTUP_TIP);
}

void CStartupSplash::ShowSplashScreen(QWidget* parent, const QString& dataFolder)
{
    // A second request while a splash is up does not wait for it; the tip is asked for at once.
    if (!g_enabled || g_current) {
        postShowTip();
        return;
    }
    auto* splash = new CStartupSplash(parent);
    g_current = splash;
    if (!splash->create(dataFolder)) {
        postShowTip();
        // Deleting the splash nulls g_current through the QPointer, so a later call can try again.
        delete splash;
        return;
    }
    splash->repaint();
}

CStartupSplash::CStartupSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
}

CStartupSplash::~CStartupSplash() = default;

bool CStartupSplash::create(const QString& dataFolder)
{
    const QString path = QDir(dataFolder).filePath(QStringLiteral("MarlogSplash.bmp"));
    if (!ReadDibFile(path, &m_dib, parentWidget()))
        return false;
    m_image = DibToImage(m_dib);
    if (m_image.isNull())
        return false;
    resize(m_image.size());
    // Centred on the screen of the parent (or the primary one).
    QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());
    show();
    // A QObject timer repeats until killed, so finish kills it; the non-zero id also marks the
    // splash as still showing for eventFilter.
    m_timer = startTimer(DisplayMilliseconds);
    // A box or dialog that the start-up opens must be read: the splash
    // gives way to it instead of covering it.
    qApp->installEventFilter(this);
    return true;
}

QSize CStartupSplash::sizeHint() const
{
    return m_image.size();
}

void CStartupSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void CStartupSplash::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer) {
        QWidget::timerEvent(event);
        return;
    }
    finish();
}

bool CStartupSplash::eventFilter(QObject* watched, QEvent* event)
{
    // The timer check keeps a Show arriving after finish from finishing twice; returning false
    // lets the shown window carry on normally.
    if (event->type() == QEvent::Show && m_timer != 0 && watched != this && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal())
            finish();
    }
    return false;
}

void CStartupSplash::finish()
{
    qApp->removeEventFilter(this);
    postShowTip();
    killTimer(m_timer);
    m_timer = 0;
    close();
    g_current = nullptr;
    if (QWidget* main = marlog::ui::MainWindow())
        main->update();
}
