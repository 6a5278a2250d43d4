#pragma once
// A push button that shows a bitmap beside or instead of its text. The
// bitmap is kept twice, scaled to the asked size with its transparent
// colour mapped: to the button face (normal) and to white (disabled).
// With automatic layout the image sits 4 pixels from the left and the text
// 8 pixels after it; SetImagePos / SetTextPos turn the automatic layout off
// and then both stored positions are used (-1 centres a coordinate).
#include <QImage>
#include <QPixmap>
#include <QPushButton>

class CColorBitmapButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorBitmapButton(QWidget* parent = nullptr);

    // From an image (a resource path ":/..." in the other form); false when
    // the image cannot be had.
    bool SetBitmap(const QImage& bitmap, int width, int height, QRgb transparent);
    bool SetBitmap(const QString& resource, int width, int height, QRgb transparent);
    // Both return the previous position.
    QPoint SetImagePos(int x, int y);
    QPoint SetTextPos(int x, int y);

    bool AutoLayout() const { return m_autoLayout; }
    const QPixmap& NormalBitmap() const { return m_normal; }
    const QPixmap& DisabledBitmap() const { return m_disabled; }
    // Where image and text were drawn last (before the press offset).
    QPoint LastImagePos() const { return m_lastImagePos; }
    QPoint LastTextPos() const { return m_lastTextPos; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_autoLayout = true;
    QPoint m_imagePos { -1, -1 };
    QPoint m_textPos { -1, -1 };
    int m_margin = 4;
    int m_gap = 8;
    QPixmap m_normal;
    QPixmap m_disabled;
    QSize m_imageSize;
    QPoint m_lastImagePos;
    QPoint m_lastTextPos;
};
