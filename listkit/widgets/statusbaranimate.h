#pragma once
// A looping animation over one pane of the program's status bar, shown
// while a long computation runs. The owner stops it by deleting it.
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QRect>

class CPaneStatusBar;
class QTimer;

// The busy animation's resource id and its frames.
inline constexpr unsigned BusyAnimationResource = 152;
inline constexpr unsigned BusyAnimationFirstFrame = 0;
inline constexpr unsigned BusyAnimationLastFrame = 16;
// The standard status-bar id.
inline constexpr int StatusBarId = 59393;
// Milliseconds per frame.
inline constexpr int AnimationFramePeriod = 60;

class CStatusbarAnimate : public QLabel {
    Q_OBJECT
public:
    CStatusbarAnimate();

    // The status bar of a main window: its own when it is a frame with a
    // pane status bar, otherwise a descendant with the status-bar id.
    static CPaneStatusBar* FindStatusBar(QWidget* mainWindow);

    // Plays frames first..last of the animation resource over the pane,
    // repeating without end. Does nothing (and stays without parent) when
    // the main window has no status bar; false then or when the clip has no
    // frames in that range.
    bool Play(QWidget* mainWindow, unsigned resourceId, int pane, unsigned firstFrame, unsigned lastFrame);

    int Pane() const { return m_pane; }
    int FrameCount() const { return int(m_frames.size()); }
    int CurrentFrame() const { return m_current; }
    bool IsPlaying() const;

    // The frames of an animation resource (":/animations/<id>/NN.png").
    static QList<QPixmap> LoadFrames(unsigned resourceId, unsigned first, unsigned last);

private:
    void place();
    void step();

    CPaneStatusBar* m_bar = nullptr;
    int m_pane = -1;
    QRect m_rect;
    QList<QPixmap> m_frames;
    int m_current = 0;
    QTimer* m_timer = nullptr;
};
