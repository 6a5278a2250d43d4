#pragma once
// An owner-drawn button used as the title strip of wizard pages and
// dialogs (a title at the left, a subtitle at the right, two etched rules
// along the bottom) and as a flat push button.
//
// Flags: PushButton (1) tracks a pressed state and draws a frame; Inert
// (4) ignores the mouse, so the strip never changes and sends no click;
// PressedLook (8) swaps highlight and shadow while pressed. Title strips
// use 2, push buttons 9, the station library's inert strips 4.
#include <QColor>
#include <QPushButton>

class CPageTitleButton : public QPushButton {
    Q_OBJECT
public:
    enum Flag { PushButton = 1, Inert = 4, PressedLook = 8 };

    explicit CPageTitleButton(QWidget* parent = nullptr);

    void SetTitle(const QString& text, const QColor& colour);
    void SetSubtitle(const QString& text, const QColor& colour);
    void SetStyle(int style, int flags);

    const QString& Title() const { return m_title; }
    const QString& Subtitle() const { return m_subtitle; }
    QColor TitleColour() const { return m_titleColour; }
    QColor SubtitleColour() const { return m_subtitleColour; }
    int Style() const { return m_style; }
    int Flags() const { return m_flags; }
    bool IsPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool insideMargin(const QPoint& pos) const;

    QString m_title;
    QColor m_titleColour = Qt::black;
    QString m_subtitle;
    QColor m_subtitleColour = Qt::black;
    int m_style = 1;
    int m_flags = 2;
    bool m_pressed = false;
    QColor m_highlight;
    QColor m_shadow;
};
