#pragma once
// An animation control: plays its frames from the first to the last over
// and over while it is shown.
#include <QLabel>
#include <QList>
#include <QPixmap>

class QTimer;

namespace marlog::station {

class CAnimationLabel : public QLabel {
    Q_OBJECT
public:
    // Milliseconds per frame.
    static constexpr int kFramePeriod = 100;

    explicit CAnimationLabel(QList<QPixmap> frames, QWidget* parent = nullptr);

    int FrameCount() const { return int(m_frames.size()); }
    int CurrentFrame() const { return m_current; }
    bool IsPlaying() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();

    QList<QPixmap> m_frames;
    int m_current = 0;
    QTimer* m_timer;
};

} // namespace marlog::station
