/*
 * Shows the first frame at once. While the label is visible and holds at least two frames, a timer
 * moves it one frame forward every kFramePeriod milliseconds, wrapping back to the first frame.
 */
#include "station/ui/animationlabel.h"

#include <QTimer>

namespace marlog::station {

CAnimationLabel::CAnimationLabel(QList<QPixmap> frames, QWidget* parent)
    : QLabel(parent)
    , m_frames(std::move(frames))
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kFramePeriod);
    connect(m_timer, &QTimer::timeout, this, &CAnimationLabel::step);
    if (!m_frames.isEmpty()) {
        setPixmap(m_frames.first());
        setFixedSize(m_frames.first().deviceIndependentSize().toSize());
    }
}

bool CAnimationLabel::IsPlaying() const { return m_timer->isActive(); }

void CAnimationLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // A single frame never changes, so no timer runs for it.
    if (m_frames.size() > 1)
        m_timer->start();
}

void CAnimationLabel::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QLabel::hideEvent(event);
}

void CAnimationLabel::step()
{
    // Only the timer calls this, and the timer starts only with two or more frames, so the modulus
    // is never zero. With 3 frames the index runs 0, 1, 2, 0.
    m_current = (m_current + 1) % int(m_frames.size());
    setPixmap(m_frames[m_current]);
}

} // namespace marlog::station
