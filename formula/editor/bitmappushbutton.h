#pragma once
// A flat push button with a caption and a picture side by side: raised with
// its hot picture and a blue caption while the mouse is over it, sunken
// while pressed.
#include <QPixmap>
#include <QPushButton>

namespace marlog::formula::editor {

class CBitmapPushButton final : public QPushButton {
    Q_OBJECT
public:
    enum Frame { Flat = 0, Sunken = 1, Raised = 2 };

    explicit CBitmapPushButton(const QString& text, QWidget* parent = nullptr);

    // Loads the pictures by number; hot and disabled are optional (0).
    // False when a requested picture does not exist.
    bool SetBitmaps(int normalId, int hotId = 0, int disabledId = 0);

    Frame FrameState() const { return m_frame; }
    bool IsHot() const { return m_hot; }
    bool IsPressed() const { return m_pressed; }
    // The picture the button shows in its present state (may be null).
    QPixmap CurrentPicture() const;
    QColor CaptionColour() const;
    // The text as shown ("&&" shows as "&").
    QString Caption() const;

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_hotPicture;
    QPixmap m_disabled;
    bool m_hot = false;
    bool m_pressed = false;
    Frame m_frame = Flat;
};

} // namespace marlog::formula::editor
