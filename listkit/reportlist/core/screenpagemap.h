#pragma once
// A layout measured in screen pixels, printed on a page. Positions across
// and down scale by their own factors, so a list row can fill the width of
// the paper while every row keeps its screen height in inches. Texts are
// never stretched: a font keeps its point size, which the printer already
// turns into its own pixels, and is made smaller, evenly, only where the
// layout came out narrower (or lower) on paper than on the screen.
#include <QRect>

class ScreenPageMap {
public:
    // sx, sy: printer pixels per screen pixel across and down;
    // printerDpi, screenDpi: the two devices' pixels per inch (the ratio at
    // which a text prints at its true size); origin: where the layout's 0, 0
    // lands on the page, in printer pixels.
    ScreenPageMap(double sx, double sy, int printerDpi, int screenDpi, QPoint origin = {});

    int X(int screenX) const;
    int Y(int screenY) const;
    QRect Map(const QRect& screen) const;

    // How much smaller than true size texts print: 1, or less where the
    // layout is squeezed on paper.
    double TextScale() const { return m_textScale; }
    double PointSize(double screenPoints) const { return screenPoints * m_textScale; }

    double ScaleX() const { return m_sx; }
    double ScaleY() const { return m_sy; }

private:
    double m_sx;
    double m_sy;
    double m_textScale;
    QPoint m_origin;
};
