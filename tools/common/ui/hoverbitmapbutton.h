#pragma once
// A push button with a bitmap beside or above its caption: it raises an
// edge while the mouse is over it or it has the focus, sinks while
// pressed, draws its caption blue while focused and embossed while
// disabled.
#include <QAbstractButton>
#include <QPixmap>

class CHoverBitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Edge { Flat = 0, Sunken = 1, Raised = 2 };
    enum Bitmap { NoBitmap, Normal, Hot, Disabled };
    // How the caption is placed in the variants of the button.
    enum class CaptionStyle { Standard, CentredForModes0And1, LeftForModes0And1 };

    explicit CHoverBitmapButton(QWidget* parent = nullptr);

    // Normal bitmap required; hot and disabled optional (null pixmaps).
    bool LoadBitmaps(const QPixmap& normal, const QPixmap& hot = QPixmap(), const QPixmap& disabled = QPixmap());
    // By resource number from the library's bitmaps (0 = none).
    bool LoadBitmaps(unsigned normalId, unsigned hotId, unsigned disabledId);
    void SetTextAlignment(int mode) { m_mode = mode; update(); }
    int TextAlignment() const { return m_mode; }
    void SetCaptionStyle(CaptionStyle style) { m_captionStyle = style; }

    Edge EdgeState() const { return m_edge; }
    bool IsHovering() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }
    bool HasCapture() const { return m_capture; }
    // What the next paint draws.
    Bitmap CurrentBitmap() const;
    QColor CaptionColour() const;
    // The content rectangle of the next paint (after the pressed offset).
    QRect ContentRect() const;
    // Caption alignment flags for the mode.
    int CaptionFlags() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void leaveButton();

    QPixmap m_normal, m_hot, m_disabled, m_spare;
    int m_mode = 0;
    CaptionStyle m_captionStyle = CaptionStyle::Standard;
    bool m_isDisabled = false;
    bool m_focus = false;
    bool m_pressed = false;
    bool m_hover = false;
    Edge m_edge = Flat;
    bool m_capture = false;
};

// The library's bitmaps by resource number (200 clear list, 201 its hot
// form, 212 the document tab image); null when unknown.
QPixmap ToolBitmap(unsigned id);
