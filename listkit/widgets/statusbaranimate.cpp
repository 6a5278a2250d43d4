/*
 * Finds a main window's pane status bar, reparents this label onto it and keeps it over one pane,
 * one pixel inside the pane's border, placing it again on every resized() signal. Frames are
 * loaded from numbered PNG resources, and a QTimer steps through them every AnimationFramePeriod
 * milliseconds, wrapping to the first frame, for as long as the label lives.
 */
#include "statusbaranimate.h"

#include "controlid.h"
#include "kitresources.h"
#include "panestatusbar.h"

#include <QMainWindow>
#include <QTimer>

CStatusbarAnimate::CStatusbarAnimate()
{
    InitKitResources();
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
}

CPaneStatusBar* CStatusbarAnimate::FindStatusBar(QWidget* mainWindow)
{
    if (!mainWindow)
        return nullptr;
    if (auto* frame = qobject_cast<QMainWindow*>(mainWindow))
        if (auto* bar = qobject_cast<CPaneStatusBar*>(frame->statusBar()))
            return bar;
    return qobject_cast<CPaneStatusBar*>(FindControl(mainWindow, StatusBarId));
}

QList<QPixmap> CStatusbarAnimate::LoadFrames(unsigned resourceId, unsigned first, unsigned last)
{
    InitKitResources();
    QList<QPixmap> frames;
    for (unsigned i = first; i <= last; ++i) {
        // Names use two zero-padded digits: frame 7 of resource 152 is ":/animations/152/07.png".
        // The first missing frame ends the list, so a gap cuts the clip short.
        QPixmap p(QStringLiteral(":/animations/%1/%2.png").arg(resourceId).arg(i, 2, 10, QLatin1Char('0')));
        if (p.isNull())
            break;
        frames.append(p);
    }
    return frames;
}

bool CStatusbarAnimate::Play(QWidget* mainWindow, unsigned resourceId, int pane, unsigned firstFrame, unsigned lastFrame)
{
    CPaneStatusBar* bar = FindStatusBar(mainWindow);
    if (!bar)
        return false;
    m_bar = bar;
    m_pane = pane;
    setParent(bar);
    connect(bar, &CPaneStatusBar::resized, this, &CStatusbarAnimate::place);
    place();
    show();
    m_frames = firstFrame <= lastFrame ? LoadFrames(resourceId, firstFrame, lastFrame) : QList<QPixmap>();
    if (m_frames.isEmpty())
        return false;
    m_current = 0;
    setPixmap(m_frames.front());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CStatusbarAnimate::step);
    m_timer->start(AnimationFramePeriod);
    return true;
}

bool CStatusbarAnimate::IsPlaying() const
{
    return m_timer && m_timer->isActive();
}

void CStatusbarAnimate::place()
{
    if (!m_bar)
        return;
    // Comparing with the last rectangle avoids a setGeometry call when a bar resize left the pane
    // where it was.
    const QRect r = m_bar->PaneRect(m_pane).adjusted(1, 1, -1, -1);
    if (r != m_rect) {
        m_rect = r;
        setGeometry(r);
    }
}

void CStatusbarAnimate::step()
{
    if (m_frames.isEmpty())
        return;
    // The modulo wraps the index: with 17 frames, frame 16 is followed by frame 0.
    m_current = (m_current + 1) % int(m_frames.size());
    setPixmap(m_frames[m_current]);
}
