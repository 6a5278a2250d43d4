// Draws every picture of the program's picture table into PNG files, at the
// table's size and at twice that size. Run through scripts/draw-pictures;
// the files it writes are kept in the repository.
//
// Style: the main toolbar's and the Control Center's: flat fills, dark
// one-pixel outlines, a 16-unit grid for small pictures, no text except
// where a picture shows writing.
#include "platform/ui/picturetable.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <map>
#include <string>

using marlog::ui::kPictureTable;
using marlog::ui::PictureEntry;

namespace {

using Draw = std::function<void(QPainter&, int frame)>;

// kInk is the default outline colour of every picture; Hot compares against it to tell a plain ink
// picture from a coloured one.
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kNavy(30, 60, 140);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kRed(192, 0, 0);

// Every stroke uses round caps and joins, so lines meet without notches at both the 1x and the 2x
// size. The defaults give a one-unit dark outline.
QPen Ink(qreal width = 1, QColor colour = kInk)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A line drawing: the path in the colour, nothing filled.
void Stroke(QPainter& p, const QPainterPath& path, qreal width, QColor colour)
{
    // The brush is cleared because the caller may still have a fill set from an earlier shape, and
    // that fill would otherwise fill the area the curve encloses.
    p.setPen(Ink(width, colour));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The default rectangle lies on half units, so a one-unit outline covers whole pixels at 1x. The
// path cuts a 3-unit corner off the top right, and the two extra lines draw the folded-down flap.
void Page(QPainter& p, QRectF r = QRectF(3.5, 1.5, 9, 13))
{
    p.setPen(Ink());
    p.setBrush(kPaper);
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// Draws n horizontal rules from x0 to x1, the first at y0 and each next one step lower. For
// example, Lines(p, 3, 9, 5, 4, 2) draws rules at y 5, 7, 9 and 11.
void Lines(QPainter& p, qreal x0, qreal x1, qreal y0, int n, qreal step, QColor colour = QColor(120, 120, 120))
{
    p.setPen(Ink(1, colour));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x0, y0 + i * step), QPointF(x1, y0 + i * step));
}

// A disk filling the 16-unit grid: a navy rounded body, a label area at the top in the given
// colour, and a grey rectangle at the bottom.
void Disk(QPainter& p, const QColor& label)
{
    p.setPen(Ink());
    p.setBrush(kNavy);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
    p.setBrush(label);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
}

// The two axes meet at (2.5, 13.5), the lower-left corner above which Curve and the chart glyphs
// draw.
void Axes(QPainter& p)
{
    p.setPen(Ink());
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 13.5));
    p.drawLine(QPointF(2.5, 13.5), QPointF(14.5, 13.5));
}

// The curve runs from (4, 11) to (14, 4), inside the area that Axes frames.
void Curve(QPainter& p, QColor colour)
{
    QPainterPath path(QPointF(4, 11));
    path.cubicTo(QPointF(6, 3), QPointF(9, 13), QPointF(14, 4));
    Stroke(p, path, 1.5, colour);
}

// Builds the head from the unit direction u and its normal n. The tip sits at `to`, and the two
// back corners lie 3.5 units back along u and 2.5 units to each side. For an arrow from (4, 3) to
// (14, 3), u is (1, 0), n is (0, 1), and the corners fall at (10.5, 5.5) and (10.5, 0.5). The
// shaft takes the given width and the head a one-unit outline.
void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, qreal width = 1.5)
{
    p.setPen(Ink(width, colour));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head { to, to - u * 3.5 + n * 2.5, to - u * 3.5 - n * 2.5 };
    p.setBrush(colour);
    p.setPen(Ink(1, colour));
    p.drawPolygon(head);
}

// A green turning arrow: an arc with its head.
void TurnArrow(QPainter& p, const QRectF& circle, int startDegrees, int spanDegrees, const QPolygonF& head)
{
    // QPainter takes arc angles in sixteenths of a degree, counted counter-clockwise from three
    // o'clock, hence the factor 16. The head is a separate polygon that the caller places at the
    // arc's end.
    p.setPen(Ink(1.7, kGreen));
    p.setBrush(Qt::NoBrush);
    p.drawArc(circle, startDegrees * 16, spanDegrees * 16);
    p.setBrush(kGreen);
    p.setPen(Ink(1, kGreen));
    p.drawPolygon(head);
}

// A mooring in the 16-unit grid: the sea surface, a buoy, its line and an
// instrument on it.
void Mooring(QPainter& p)
{
    // The sea line lies at y 6.5, so the buoy centred at y 5 floats across it. The line hangs from
    // y 8 to the grid's bottom edge and carries the instrument body between y 9.5 and 13.5.
    p.setPen(Ink(1, QColor(40, 90, 160)));
    p.drawLine(QPointF(0.5, 6.5), QPointF(15.5, 6.5));
    p.setPen(Ink());
    p.setBrush(QColor(240, 120, 30));
    p.drawEllipse(QPointF(8, 5), 3.5, 2.8);
    p.setPen(Ink(1, QColor(90, 90, 90)));
    p.drawLine(QPointF(8, 8), QPointF(8, 15));
    p.setPen(Ink());
    p.setBrush(QColor(240, 210, 60));
    p.drawRoundedRect(QRectF(6.5, 9.5, 3, 4), 1, 1);
}

// A white sheet at the top, the grey body drawn over its lower edge, a white sheet at the front,
// and a green point on the body.
void Printer(QPainter& p)
{
    p.setPen(Ink());
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(190, 190, 190));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Ink(1, kGreen));
    p.drawPoint(QPointF(12.5, 8.5));
}

// The handle starts at about 45 degrees on the rim (0.7 times the radius along each axis) and ends
// at 1.7 times the radius. It is drawn first, so the lens covers its inner end.
void Magnifier(QPainter& p, QPointF c, qreal r)
{
    p.setPen(Ink(1.5, QColor(90, 60, 20)));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.7, r * 1.7));
    p.setPen(Ink(1.2));
    p.setBrush(QColor(210, 235, 255));
    p.drawEllipse(c, r, r);
}

// Two crossing blades, each ending in an unfilled ring of radius 2.2 at the bottom.
void Scissors(QPainter& p, QColor colour)
{
    p.setPen(Ink(1.3, colour));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(5, 2), QPointF(10.5, 10));
    p.drawLine(QPointF(11, 2), QPointF(5.5, 10));
    p.drawEllipse(QPointF(4.5, 12), 2.2, 2.2);
    p.drawEllipse(QPointF(11.5, 12), 2.2, 2.2);
}

// The page and its rules overlap the board's lower right and are drawn after the board and its
// clip, so they sit in front. Only the rules take the given colour.
void Clipboard(QPainter& p, QColor colour)
{
    p.setPen(Ink());
    p.setBrush(QColor(170, 120, 60));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 1.5, 4, 2));
    Page(p, QRectF(6.5, 5.5, 8, 9.5));
    Lines(p, 8, 13, 9, 3, 2, colour);
}

// The second page is drawn later and lower right, so it covers part of the first. The rules on
// each page take the given colour.
void Copies(QPainter& p, QColor colour)
{
    Page(p, QRectF(1.5, 1.5, 8, 10));
    Lines(p, 3, 7, 5, 3, 2, colour);
    Page(p, QRectF(6.5, 4.5, 8, 10));
    Lines(p, 8, 12, 8, 3, 2, colour);
}

// The curve bends from the lower right up and over to the left. The filled triangular head is
// drawn after the stroke, at the left end, in the same colour.
void Undo(QPainter& p, QColor colour)
{
    QPainterPath path(QPointF(13, 13));
    path.cubicTo(QPointF(15, 6), QPointF(9, 3), QPointF(4, 6));
    Stroke(p, path, 1.8, colour);
    p.setBrush(colour);
    p.setPen(Ink(1, colour));
    p.drawPolygon(QPolygonF { QPointF(1.5, 7.5), QPointF(6.5, 2.5), QPointF(7, 9) });
}

// Two diagonals through c, each reaching r units from the centre along both axes, so the cross
// spans 2r by 2r.
void Cross(QPainter& p, QPointF c, qreal r, QColor colour, qreal width = 2)
{
    p.setPen(Ink(width, colour));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
}

// A door frame, an opened leaf drawn as a brown quadrilateral along its left side, and an arrow
// leaving to the right in the given colour.
void Door(QPainter& p, QColor colour)
{
    p.setPen(Ink());
    p.setBrush(QColor(230, 220, 200));
    p.drawRect(QRectF(2.5, 1.5, 8, 13));
    p.setBrush(QColor(150, 90, 40));
    p.drawPolygon(QPolygonF { QPointF(2.5, 1.5), QPointF(7.5, 3.5), QPointF(7.5, 15.5), QPointF(2.5, 14.5) });
    Arrow(p, QPointF(9, 8), QPointF(15, 8), colour);
}

// The last stroke is drawn thinner than the others, at 1.2 units against 1.8.
void Sigma(QPainter& p, QColor colour)
{
    // The operators: a plus over a minus, drawn.
    p.setPen(Ink(1.8, colour));
    p.drawLine(QPointF(5, 2.5), QPointF(5, 9.5));
    p.drawLine(QPointF(1.5, 6), QPointF(8.5, 6));
    p.drawLine(QPointF(8.5, 12.5), QPointF(14.5, 12.5));
    p.setPen(Ink(1.2, colour));
    p.drawLine(QPointF(14, 2), QPointF(9, 10));
}

// Draws a disk with a white label, then a thick tick whose long stroke runs past the disk's right
// edge to x 15.
void Tick(QPainter& p, QColor colour)
{
    Disk(p, kPaper);
    p.setPen(Ink(2, colour));
    p.drawLine(QPointF(6, 10), QPointF(9, 13));
    p.drawLine(QPointF(9, 13), QPointF(15, 5));
}

// The storage unit's reader as a chip with its pins, for the serial
// server's small windows.
void Chip(QPainter& p, qreal size, const QColor& colour)
{
    // Everything scales with size. The body fills the middle 70 percent, and three pins stick out
    // on each side at 30, 50 and 70 percent of the height; at size 32 they lie at y 9.6, 16 and
    // 22.4.
    p.setBrush(colour);
    p.setPen(Ink(1, Qt::black));
    p.drawRoundedRect(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7), 2, 2);
    for (int i = 0; i < 3; ++i) {
        const qreal y = size * (0.3 + 0.2 * i);
        p.drawLine(QPointF(0, y), QPointF(size * 0.15, y));
        p.drawLine(QPointF(size * 0.85, y), QPointF(size, y));
    }
    // The notch that tells pin 1.
    p.setBrush(colour.darker(150));
    // The notch is centred at 30 percent of size on both axes, near the body's upper-left corner,
    // with a radius of 5 percent of size.
    p.drawEllipse(QPointF(size * 0.3, size * 0.3), size * 0.05, size * 0.05);
}

// Draws a 95 by 119 card starting half a unit in. With used false it draws the grey card with an
// unplugged connector crossed out and returns. Otherwise ids 106 and 107, 100 and 101, and 113 and
// 226 pick the three drawn units, and every other id gets the circuit board.
void Device(QPainter& p, int id, bool used)
{
    // A panel with the instrument drawn on it, like a product photo card.
    QLinearGradient back(0, 0, 0, 120);
    // The gradient spans y 0 to 120, the card's height, so the colour runs from its top to its
    // bottom.
    back.setColorAt(0, used ? QColor(70, 110, 160) : QColor(215, 215, 215));
    back.setColorAt(1, used ? QColor(25, 50, 90) : QColor(170, 170, 170));
    p.setPen(Ink(1, QColor(20, 20, 20)));
    p.setBrush(back);
    p.drawRect(QRectF(0.5, 0.5, 95, 119));
    if (!used) {
        // A serial plug with nothing on it.
        p.setBrush(QColor(120, 120, 120));
        p.drawRoundedRect(QRectF(30.5, 40.5, 36, 18), 4, 4);
        p.setBrush(QColor(60, 60, 60));
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(37 + i * 5.5, 47), 1.3, 1.3);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(39.5 + i * 5.5, 52), 1.3, 1.3);
        p.setPen(Ink(2, QColor(90, 90, 90)));
        p.drawLine(QPointF(48, 58), QPointF(48, 75));
        p.setPen(Ink(3, QColor(160, 40, 40)));
        // A thick red ring with a diagonal bar across the plug and its lead.
        p.drawEllipse(QPointF(48, 50), 30, 30);
        p.drawLine(QPointF(27, 29), QPointF(69, 71));
        return;
    }
    // Paired ids share a picture and differ in one detail. 107 gets an orange insert and 106 a
    // yellow one; 100 gets a blue panel and 101 a green one; only 113 gets a second unit behind;
    // and 228 alone gets a grey bar across the top of the board.
    const bool reader = id == 106 || id == 107;
    const bool logger = id == 100 || id == 101;
    const bool deck = id == 113 || id == 226;
    // Cable along the bottom.
    p.setPen(Ink(3, QColor(20, 20, 20)));
    p.setBrush(Qt::NoBrush);
    // The cable leaves the unit's bottom centre and curves down to the card's lower-left edge.
    QPainterPath cable(QPointF(48, 96));
    cable.cubicTo(QPointF(48, 110), QPointF(20, 104), QPointF(12, 119));
    p.drawPath(cable);
    p.setPen(Ink());
    if (reader) {
        // The storage unit standing in the reader's slot.
        p.setBrush(QColor(200, 200, 190));
        p.drawRoundedRect(QRectF(16.5, 50.5, 63, 46), 4, 4);
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(QRectF(30.5, 46.5, 35, 8));
        p.setBrush(id == 107 ? QColor(230, 160, 40) : QColor(240, 220, 80));
        p.drawRect(QRectF(36.5, 14.5, 23, 36));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(40.5, 20.5, 15, 6));
        p.setBrush(QColor(40, 200, 60));
        p.drawEllipse(QPointF(26, 84), 3, 3);
        p.setBrush(QColor(220, 40, 40));
        p.drawEllipse(QPointF(36, 84), 3, 3);
    } else if (logger) {
        // A bench printer unit with paper coming out.
        p.setBrush(QColor(225, 225, 215));
        p.drawRoundedRect(QRectF(12.5, 44.5, 71, 52), 5, 5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(26.5, 16.5, 43, 32));
        Lines(p, 31, 65, 23, 5, 5, QColor(60, 60, 60));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(22.5, 46.5, 51, 5));
        p.setBrush(id == 100 ? QColor(40, 120, 220) : QColor(40, 170, 120));
        p.drawRect(QRectF(20.5, 62.5, 24, 14));
        p.setBrush(QColor(40, 200, 60));
        p.drawEllipse(QPointF(70, 84), 3, 3);
    } else if (deck) {
        // A deck unit with a display and keys.
        p.setBrush(QColor(90, 90, 95));
        p.drawRoundedRect(QRectF(10.5, 22.5, 75, 74), 5, 5);
        p.setBrush(QColor(150, 210, 150));
        p.drawRect(QRectF(18.5, 30.5, 59, 20));
        p.setBrush(QColor(220, 220, 220));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.drawRect(QRectF(19.5 + c * 15, 57.5 + r * 11, 10, 7));
        if (id == 113) {
            // Cascade: a second unit behind.
            p.setBrush(QColor(130, 130, 135));
            p.drawRoundedRect(QRectF(60.5, 8.5, 30, 16), 3, 3);
        }
    } else {
        // A scanning unit / plug-in board: a circuit board with chips.
        p.setBrush(QColor(30, 120, 60));
        p.drawRect(QRectF(12.5, 20.5, 71, 76));
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(22.5, 32.5, 22, 16));
        p.drawRect(QRectF(52.5, 32.5, 22, 16));
        p.drawRect(QRectF(22.5, 60.5, 52, 12));
        p.setPen(Ink(1, QColor(220, 190, 80)));
        for (int i = 0; i < 8; ++i)
            p.drawLine(QPointF(16 + i * 9, 96), QPointF(16 + i * 9, 80));
        if (id == 228) {
            p.setPen(Ink());
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(4.5, 12.5, 87, 10));
        }
    }
}

// Hover colour for the editor buttons. Plain ink turns blue, and any other colour becomes 40
// percent brighter through QColor::lighter(140). A picture drawn in kInk therefore turns blue on
// hover, not pale grey.
QColor Hot(QColor colour) { return colour == kInk ? kBlue : colour.lighter(140); }

// Maps each picture name in the table to the code that draws it. main looks each table entry up
// here and stops the run when a name has no drawer. Drawers work in the picture's own units and
// get the frame number, which most of them ignore.
std::map<std::string, Draw> Drawers()
{
    std::map<std::string, Draw> d;
    // Tool toolbars.
    d["tool-save-jpeg"] = [](QPainter& p, int) {
        // The two save pictures differ only in the label colour and the colour of the short line
        // drawn across it.
        Disk(p, QColor(250, 200, 60));
        p.setPen(Ink(1, kRed));
        p.drawLine(QPointF(6, 4), QPointF(10, 4));
    };
    d["tool-save-bitmap"] = [](QPainter& p, int) {
        Disk(p, kPaper);
        p.setPen(Ink(1, kBlue));
        p.drawLine(QPointF(6, 4), QPointF(10, 4));
    };
    d["tool-copy"] = [](QPainter& p, int) { Copies(p, QColor(120, 120, 120)); };
    d["tool-page-setup"] = [](QPainter& p, int) {
        Page(p);
        // A dotted blue frame inside the page.
        p.setPen(QPen(kBlue, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5.5, 4.5, 5, 8));
    };
    d["tool-print-preview"] = [](QPainter& p, int) {
        Page(p, QRectF(1.5, 1.5, 10, 13));
        Lines(p, 3, 9, 5, 4, 2);
        // The lens centre at (9, 8) lies on the page's right half, so the magnifier covers the
        // ends of the lines.
        Magnifier(p, QPointF(9, 8), 3.2);
    };
    d["tool-print"] = [](QPainter& p, int) { Printer(p); };
    d["tool-print-direct"] = [](QPainter& p, int) {
        Printer(p);
        Arrow(p, QPointF(14, 1), QPointF(14, 6), kGreen, 1.2);
    };
    d["tool-zoom-out"] = [](QPainter& p, int) {
        Magnifier(p, QPointF(6.5, 6.5), 5);
        p.setPen(Ink(1.5));
        // A minus across the lens, reaching 2.5 units to each side of the centre.
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    };
    d["tool-chart-editor"] = [](QPainter& p, int) {
        Axes(p);
        Curve(p, kGreen);
        p.setPen(Ink(1, QColor(150, 100, 30)));
        p.setBrush(QColor(250, 220, 120));
        // A yellow pencil lying diagonally across the chart's lower right.
        p.drawPolygon(QPolygonF { QPointF(9, 12), QPointF(15, 6), QPointF(16, 7), QPointF(10, 13) });
    };
    d["tool-chart-wizard"] = [](QPainter& p, int) {
        Axes(p);
        p.setBrush(QColor(120, 160, 220));
        p.setPen(Ink());
        // Three bars, each 3 units right of the last, with heights 3, 6 and 9 and tops at 10.5,
        // 7.5 and 4.5. All of them end at 13.5 on the x axis.
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(4.5 + i * 3, 10.5 - i * 3, 2, 3 + i * 3));
        // A yellow plus at the upper right.
        p.setPen(Ink(1, QColor(200, 160, 0)));
        p.drawLine(QPointF(13, 1), QPointF(13, 5));
        p.drawLine(QPointF(11, 3), QPointF(15, 3));
    };
    d["tool-setup"] = [](QPainter& p, int) {
        // A dialog with a check box and a slider.
        p.setPen(Ink());
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(kNavy);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 7.5, 3, 3));
        p.setPen(Ink(1, kGreen));
        p.drawLine(QPointF(4, 9), QPointF(5, 10));
        p.drawLine(QPointF(5, 10), QPointF(7, 7));
        p.setPen(Ink());
        p.drawLine(QPointF(8.5, 9.5), QPointF(12.5, 9.5));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(9.5, 8, 1.5, 3));
    };
    d["tool-refresh"] = [](QPainter& p, int) {
        // The arc starts at 100 degrees, near the top, and turns 250 degrees counter-clockwise,
        // leaving a gap at the upper right. The head between x 7 and 11 sits at the arc's start
        // and points right.
        TurnArrow(p, QRectF(2.5, 2.5, 11, 11), 100, 250, QPolygonF {QPointF(7, 0.5), QPointF(11, 3), QPointF(7, 5.5)});
    };
    d["tool-recalculate"] = [](QPainter& p, int) {
        // A calculator.
        p.setPen(Ink());
        p.setBrush(QColor(200, 200, 205));
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1, 1);
        p.setBrush(QColor(170, 220, 170));
        p.drawRect(QRectF(4.5, 3.5, 7, 3));
        p.setBrush(kInk);
        // A 3 by 3 keypad of one-unit keys, 2.5 units apart across and 2 down.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(4.5 + c * 2.5, 8 + r * 2, 1, 1));
    };
    // Both names draw the same calculator: the map stores a copy of the same function object.
    d["tool-recalculate-values"] = d["tool-recalculate"];
    // A distribution cell: arrows outward make cells wider, inward narrower.
    const auto cells = [](bool wider) {
        return [wider](QPainter& p, int) {
            Axes(p);
            p.setPen(Ink());
            p.setBrush(QColor(120, 160, 220));
            p.drawRect(wider ? QRectF(5.5, 7.5, 6, 6) : QRectF(7.5, 7.5, 2, 6));
            const QColor colour = wider ? kGreen : kRed;
            Arrow(p, wider ? QPointF(8, 4) : QPointF(3.5, 4), wider ? QPointF(15, 4) : QPointF(7.5, 4), colour, 1.2);
            Arrow(p, wider ? QPointF(8, 4) : QPointF(14.5, 4), wider ? QPointF(3.5, 4) : QPointF(10, 4), colour, 1.2);
        };
    };
    d["tool-cells-wider"] = cells(true);
    d["tool-cells-narrower"] = cells(false);
    d["tool-date-back"] = [](QPainter& p, int) {
        Axes(p);
        Curve(p, kBlue);
        // The same chart as date-forward; only the arrow's direction differs.
        Arrow(p, QPointF(14, 3), QPointF(4, 3), kRed, 1.5);
    };
    d["tool-date-forward"] = [](QPainter& p, int) {
        Axes(p);
        Curve(p, kBlue);
        Arrow(p, QPointF(4, 3), QPointF(14, 3), kRed, 1.5);
    };
    d["tool-copy-values"] = [](QPainter& p, int) {
        Page(p, QRectF(1.5, 1.5, 9, 12));
        p.setPen(Ink(1, kBlue));
        p.drawLine(QPointF(3, 5), QPointF(8, 5));
        p.drawLine(QPointF(3, 7), QPointF(8, 7));
        Clipboard(p, kBlue);
    };
    d["tool-clear-list"] = [](QPainter& p, int) {
        Lines(p, 2, 10, 3, 4, 3);
        // clear-list and its hot variant differ only in the colour of the rules and of the cross.
        Cross(p, QPointF(11.5, 10.5), 2.5, QColor(90, 90, 90));
    };
    d["tool-clear-list-hot"] = [](QPainter& p, int) {
        Lines(p, 2, 10, 3, 4, 3, QColor(60, 60, 60));
        Cross(p, QPointF(11.5, 10.5), 2.5, QColor(210, 0, 0));
    };
    d["tool-page"] = [](QPainter& p, int) {
        Page(p, QRectF(2.5, 1.5, 10, 13));
        Lines(p, 4.5, 10, 6, 4, 2);
    };
    // The tools' own icons: a small chart in the tool's colour.
    enum class Glyph { Lines, Bars, Scatter, Sticks, List, Spiral };
    // Each tool icon is a white framed square with axes and one glyph in the tool's colour. Pen
    // and brush are both set to that colour first, so the filled glyphs need nothing more; the
    // path glyphs clear the brush so their paths stay unfilled.
    const auto toolIcon = [](Glyph glyph, QColor colour) {
        return [glyph, colour](QPainter& p, int) {
            p.setPen(Ink());
            p.setBrush(kPaper);
            p.drawRect(QRectF(0.5, 0.5, 15, 15));
            Axes(p);
            p.setPen(Ink(1.5, colour));
            p.setBrush(colour);
            switch (glyph) {
            case Glyph::Lines: {
                QPainterPath path(QPointF(4, 11));
                path.lineTo(6.5, 6);
                path.lineTo(9, 9);
                path.lineTo(13.5, 3.5);
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
                break;
            }
            case Glyph::Bars:
                p.setPen(Ink(1, colour.darker(130)));
                // Four bars 2.7 units apart. Each top rises by 2.3 while each height grows by 2.3,
                // so every bar ends at y 13.
                for (int i = 0; i < 4; ++i)
                    p.drawRect(QRectF(4 + i * 2.7, 11.5 - i * 2.3, 1.8, 1.5 + i * 2.3));
                break;
            case Glyph::Scatter:
                for (QPointF pt : {QPointF(5, 9), QPointF(8, 5), QPointF(11, 8), QPointF(13, 4), QPointF(7, 11)})
                    p.drawEllipse(pt, 0.9, 0.9);
                break;
            case Glyph::Sticks:
                p.setPen(Ink(1, colour));
                p.drawLine(QPointF(3.5, 8), QPointF(14.5, 8));
                for (int i = 0; i < 4; ++i)
                    p.drawLine(QPointF(4.5 + i * 3, 8), QPointF(5.5 + i * 3 + (i % 2), 3 + i * 1.5));
                break;
            case Glyph::List:
                p.setPen(Ink(1, colour));
                for (int i = 0; i < 4; ++i)
                    p.drawLine(QPointF(4.5, 3.5 + i * 2.5), QPointF(13.5, 3.5 + i * 2.5));
                break;
            case Glyph::Spiral: {
                QPainterPath path(QPointF(5, 11));
                path.cubicTo(QPointF(6, 4), QPointF(12, 4), QPointF(12, 8));
                path.cubicTo(QPointF(12, 11), QPointF(8, 11), QPointF(9, 7));
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
                break;
            }
            }
        };
    };
    d["tool-icon-unitsplot"] = toolIcon(Glyph::Lines, QColor(0, 0, 200));
    d["tool-icon-countsplot"] = toolIcon(Glyph::Lines, QColor(160, 0, 0));
    d["tool-icon-pairplot"] = toolIcon(Glyph::Scatter, QColor(0, 120, 0));
    d["tool-icon-unitstable"] = toolIcon(Glyph::List, QColor(0, 0, 128));
    d["tool-icon-featherplot"] = toolIcon(Glyph::Sticks, QColor(0, 140, 140));
    d["tool-icon-velocitycloud"] = toolIcon(Glyph::Scatter, QColor(0, 110, 190));
    d["tool-icon-quiverchart"] = toolIcon(Glyph::Spiral, QColor(160, 0, 120));
    d["tool-icon-spectrumplot"] = toolIcon(Glyph::Lines, QColor(160, 0, 160));
    d["tool-icon-summaryplot"] = toolIcon(Glyph::Bars, QColor(0, 128, 0));
    // Wizards: sea, a mooring line and a current meter; the water in the
    // wizard's colour.
    const auto wizardPicture = [](QColor accent) {
        return [accent](QPainter& p, int) {
            // The size comes from the image, not from fixed numbers. The device size is divided by
            // the painter's scale, so w and h come out in picture units at both 1x and 2x; a 2x
            // image 300 pixels wide, scaled by 2, gives w 150.
            const qreal w = p.device()->width() / p.transform().m11();
            const qreal h = p.device()->height() / p.transform().m22();
            p.fillRect(QRectF(0, 0, w, h), Qt::white);
            // The sea surface lies at 30 percent of the height. The wave path makes four humps,
            // each a quarter of the width and peaking 6 units above the surface, then closes along
            // the bottom so it fills the water.
            const qreal sea = h * 0.3;
            QLinearGradient sky(0, 0, 0, sea);
            sky.setColorAt(0, QColor(225, 240, 250));
            sky.setColorAt(1, Qt::white);
            p.fillRect(QRectF(0, 0, w, sea), sky);
            QLinearGradient water(0, sea, 0, h);
            water.setColorAt(0, accent.lighter(170));
            water.setColorAt(1, accent.darker(160));
            QPainterPath waves;
            waves.moveTo(0, sea);
            for (qreal x = 0; x < w; x += w / 4)
                waves.quadTo(x + w / 8, sea - 6, x + w / 4, sea);
            waves.lineTo(w, h);
            waves.lineTo(0, h);
            waves.closeSubpath();
            p.fillPath(waves, water);
            p.setPen(Ink(1.5, QColor(60, 60, 60)));
            // Line, buoy and meter sit on the vertical centre line. The buoy is 12 units above the
            // surface, the meter spans 55 to 73 percent of the height, and the brown block rests 2
            // units above the bottom.
            p.drawLine(QPointF(w / 2, sea - 10), QPointF(w / 2, h - 8));
            p.setBrush(QColor(250, 200, 40));
            p.drawEllipse(QPointF(w / 2, sea - 12), 6, 6);
            p.setBrush(QColor(230, 230, 235));
            p.drawRoundedRect(QRectF(w / 2 - 7, h * 0.55, 14, h * 0.18), 4, 4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(90, 70, 50));
            p.drawRect(QRectF(w / 2 - 10, h - 10, 20, 8));
        };
    };
    d["wizard-export"] = wizardPicture(QColor(0, 70, 140));
    d["wizard-import"] = wizardPicture(QColor(40, 110, 70));
    d["wizard-icon"] = [](QPainter& p, int) {
        const QColor accent(0, 96, 128);
        p.setPen(Ink(1, accent.darker(150)));
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 9.5), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int row = 0; row < 3; ++row)
            p.drawRect(QRectF(3, 7 + row * 2.5, 10, 1.2));
        p.setPen(Ink(1, QColor(170, 120, 0)));
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QPointF(12.5, 3.2), 2.5, 2.5);
    };
    // Station library tree items: books for libraries, drawers for the
    // template groups, instruments for sensors, buoys for stations.
    d["library-items"] = [](QPainter& p, int frame) {
        // The local painters capture p by reference and share the 16-unit grid. Each sets its own
        // pen and brush before drawing, so they can be combined in one frame.
        const auto book = [&p](QColor cover) {
            p.setPen(Ink());
            p.setBrush(cover);
            p.drawRect(QRectF(2.5, 1.5, 10, 13));
            p.setBrush(kPaper);
            p.drawRect(QRectF(10.5, 2.5, 2, 11));
            p.setPen(Ink(1, QColor(250, 220, 60)));
            p.drawLine(QPointF(4.5, 5), QPointF(8.5, 5));
        };
        const auto drawer = [&p](QColor front) {
            p.setPen(Ink());
            p.setBrush(front.lighter(150));
            p.drawRect(QRectF(1.5, 3.5, 13, 10));
            p.setBrush(front);
            p.drawRect(QRectF(1.5, 8.5, 13, 5));
            p.setBrush(QColor(230, 230, 230));
            p.drawRect(QRectF(6.5, 10.5, 3, 1.5));
        };
        const auto sensor = [&p](QColor body, bool dashed) {
            p.setPen(dashed ? QPen(body.darker(170), 1, Qt::DashLine) : Ink());
            p.setBrush(dashed ? body.lighter(170) : body);
            p.drawRoundedRect(QRectF(5.5, 1.5, 5, 11), 2, 2);
            p.setPen(Ink(1, QColor(90, 90, 90)));
            p.drawLine(QPointF(8, 12.5), QPointF(8, 15));
        };
        const auto buoy = [&p](QColor colour) {
            p.setPen(Ink(1, QColor(40, 90, 160)));
            p.drawLine(QPointF(0.5, 8.5), QPointF(15.5, 8.5));
            p.setPen(Ink());
            p.setBrush(colour);
            p.drawEllipse(QPointF(8, 7), 4.5, 3.5);
            p.setPen(Ink(1, QColor(90, 90, 90)));
            p.drawLine(QPointF(8, 3.5), QPointF(8, 0.5));
            p.drawLine(QPointF(8, 10.5), QPointF(8, 15.5));
        };
        // The frame number selects the tree item. Every frame past 13 falls to the default and
        // draws the custom virtual sensor.
        switch (frame) {
        case 0: book(QColor(0, 0, 128)); break;                // template library
        // The sensor is drawn after the drawer, so it shows in front of it.
        case 1: drawer(QColor(0, 128, 128)); sensor(QColor(240, 210, 60), false); break; // sensor templates
        case 2: book(QColor(130, 130, 130)); break;
        case 3: drawer(QColor(128, 0, 128)); break;            // station templates
        case 4: drawer(QColor(130, 130, 130)); break;
        case 5: sensor(QColor(0, 150, 0), false); break;       // sensor template
        case 6:                                                // real channel
            sensor(QColor(240, 210, 60), false);
            p.setPen(Ink(1, kInk));
            p.drawLine(QPointF(6.5, 5), QPointF(9.5, 5));
            break;
        case 7: buoy(QColor(150, 0, 0)); break;                // station template
        case 8: buoy(QColor(240, 120, 30)); break;             // custom station
        case 9:                                                // custom library
            book(QColor(0, 0, 200));
            p.setPen(Ink(1, QColor(150, 100, 30)));
            p.setBrush(QColor(250, 220, 120));
            p.drawPolygon(QPolygonF {QPointF(8, 14), QPointF(14.5, 7.5), QPointF(15.5, 8.5), QPointF(9, 15)});
            break;
        case 10:                                               // systems database
            p.setPen(Ink());
            p.setBrush(QColor(150, 150, 160));
            p.drawRect(QRectF(2.5, 3.5, 11, 10));
            p.setBrush(QColor(190, 190, 200));
            p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
            // Only the lower half of an ellipse, from 180 degrees through 180 more, drawn as a
            // seam across the middle of the stack.
            p.drawArc(QRectF(2.5, 6.5, 11, 4), 180 * 16, 180 * 16);
            p.drawEllipse(QRectF(2.5, 11.5, 11, 4));
            break;
        case 11:                                               // folder, closed
            p.setPen(Ink(1, QColor(150, 110, 0)));
            p.setBrush(QColor(240, 200, 70));
            p.drawRect(QRectF(1.5, 2.5, 6, 2));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            break;
        case 12:                                               // folder, open
            p.setPen(Ink(1, QColor(150, 110, 0)));
            p.setBrush(QColor(220, 180, 50));
            p.drawRect(QRectF(1.5, 2.5, 6, 2));
            p.drawRect(QRectF(1.5, 4.5, 12, 9));
            p.setBrush(QColor(250, 220, 110));
            p.drawPolygon(QPolygonF {QPointF(1.5, 13.5), QPointF(4.5, 7.5), QPointF(15.5, 7.5), QPointF(12.5, 13.5)});
            break;
        case 13: sensor(QColor(128, 0, 160), true); break;     // virtual sensor template
        default: sensor(QColor(200, 60, 200), true); break;    // custom virtual sensor
        }
    };
    // The start menu.
    d["start-picture"] = [](QPainter& p, int) {
        // The coordinates are fixed: sky from y 0 to 120, sea from 120 to 200, both 250 units
        // wide, whatever the entry's size.
        QLinearGradient sky(0, 0, 0, 120);
        sky.setColorAt(0, QColor(200, 225, 245));
        sky.setColorAt(1, Qt::white);
        p.fillRect(QRectF(0, 0, 250, 120), sky);
        QLinearGradient sea(0, 120, 0, 200);
        sea.setColorAt(0, QColor(0, 90, 160));
        sea.setColorAt(1, QColor(0, 40, 90));
        p.fillRect(QRectF(0, 120, 250, 80), sea);
        p.setPen(Ink(1, QColor(150, 190, 230)));
        // Four short wave lines, each 55 units right of and 14 lower than the last.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(20 + i * 55, 135 + i * 14), QPointF(60 + i * 55, 135 + i * 14));
        p.setPen(Ink(2, QColor(64, 64, 64)));
        p.drawLine(QPointF(125, 70), QPointF(125, 110));
        p.setPen(Ink());
        p.setBrush(QColor(255, 128, 0));
        p.drawEllipse(QPointF(125, 118), 18, 14);
        p.setBrush(QColor(250, 220, 60));
        p.drawEllipse(QPointF(125, 66), 5, 5);
    };
    d["start-entries"] = [](QPainter& p, int frame) {
        switch (frame) {
        case 0: // how to start: a signpost
            p.setPen(Ink(1.5, QColor(90, 60, 20)));
            p.drawLine(QPointF(5, 3), QPointF(5, 15));
            p.setPen(Ink());
            p.setBrush(QColor(0, 150, 0));
            p.drawPolygon(QPolygonF {QPointF(5, 2.5), QPointF(12.5, 2.5), QPointF(15, 5), QPointF(12.5, 7.5), QPointF(5, 7.5)});
            break;
        case 1: // the program's help: a book
            p.setPen(Ink());
            p.setBrush(QColor(0, 0, 160));
            p.drawRect(QRectF(3.5, 1.5, 10, 13));
            p.setBrush(kPaper);
            p.drawRect(QRectF(11.5, 2.5, 2, 11));
            p.setPen(Ink(1, QColor(250, 220, 60)));
            p.drawLine(QPointF(5.5, 5), QPointF(9.5, 5));
            break;
        default: // support: a life ring
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(200, 0, 0), 3.5));
            p.drawEllipse(QPointF(8, 8), 5, 5);
            // White flat-capped arcs cut four bands into the red ring. Each arc starts 200/16 =
            // 12.5 degrees before its angle and spans 400/16 = 25 degrees, so the bands are
            // centred on 45, 135, 225 and 315 degrees.
            p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::FlatCap));
            for (int a : {45, 135, 225, 315})
                p.drawArc(QRectF(3, 3, 10, 10), a * 16 - 200, 400);
            break;
        }
    };
    // The raw data view's toolbar.
    d["view-undo"] = [](QPainter& p, int) { Undo(p, kNavy); };
    d["view-copy"] = [](QPainter& p, int) { Copies(p, kBlue); };
    d["view-rebuild"] = [](QPainter& p, int) {
        Lines(p, 2, 9, 3, 4, 3);
        // A small turning arrow over the right end of the rules. Its head is at the arc's start,
        // at 90 degrees.
        TurnArrow(p, QRectF(7.5, 6.5, 7, 7), 90, 270, QPolygonF {QPointF(10, 4.5), QPointF(13, 6.5), QPointF(10, 8.5)});
    };
    d["view-appearance"] = [](QPainter& p, int) {
        p.setPen(Ink());
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.drawLine(QPointF(6.5, 2.5), QPointF(6.5, 13.5));
        p.setPen(Ink(1, QColor(200, 0, 0)));
        p.drawLine(QPointF(8.5, 8), QPointF(13, 8));
        p.setPen(Ink(1, kBlue));
        p.drawLine(QPointF(8.5, 11), QPointF(13, 11));
    };
    d["view-incoming"] = [](QPainter& p, int) {
        p.setPen(Ink());
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 9, 13));
        Lines(p, 3, 9, 4, 4, 2.5);
        Arrow(p, QPointF(15, 8), QPointF(8, 8), kGreen);
    };
    d["view-download-start"] = [](QPainter& p, int) {
        p.setPen(Ink());
        p.setBrush(QColor(240, 220, 80));
        p.drawRect(QRectF(4.5, 1.5, 7, 6));
        Arrow(p, QPointF(8, 6), QPointF(8, 13), kNavy, 2);
        p.setPen(Ink(1.5));
        p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
    };
    d["view-resume"] = [](QPainter& p, int) {
        p.setPen(Ink(1, QColor(0, 90, 0)));
        p.setBrush(QColor(0, 170, 0));
        p.drawPolygon(QPolygonF {QPointF(4.5, 2.5), QPointF(13.5, 8), QPointF(4.5, 13.5)});
    };
    d["view-pause"] = [](QPainter& p, int) {
        p.setPen(Ink(1, QColor(120, 90, 0)));
        p.setBrush(QColor(230, 170, 0));
        p.drawRect(QRectF(3.5, 2.5, 3.5, 11));
        p.drawRect(QRectF(9.5, 2.5, 3.5, 11));
    };
    d["view-reset"] = [](QPainter& p, int) {
        p.setPen(Ink(1, QColor(120, 0, 0)));
        p.setBrush(QColor(200, 0, 0));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
    };
    d["view-deployment"] = [](QPainter& p, int) {
        // Where and when the instrument was put out.
        Mooring(p);
    };
    // Devices.
    for (int id : {100, 101, 106, 107, 113, 114, 226, 228}) {
        // The name comes from the picture table itself. For each id, the last serial-scope entry
        // with that id gives the name its drawer is stored under.
        const PictureEntry* entry = nullptr;
        for (const PictureEntry& e : kPictureTable)
            if (e.id == id && std::string(e.scope) == marlog::ui::kSerialScope)
                entry = &e;
        // The id is captured, so Device picks that unit's picture when the drawer runs.
        d[entry->name] = [id](QPainter& p, int) { Device(p, id, true); };
    }
    // With used false, Device returns before it looks at the id.
    d["device-not-used"] = [](QPainter& p, int) { Device(p, 222, false); };
    // The serial server's erase-status, self-check and about windows.
    d["serial-erase"] = [](QPainter& p, int) { Chip(p, 32, QColor(200, 60, 60)); };
    d["serial-selfcheck"] = [](QPainter& p, int) { Chip(p, 32, QColor(60, 90, 200)); };
    d["serial-control"] = [](QPainter& p, int) { Chip(p, 32, QColor(60, 90, 200)); };
    d["serial-about"] = [](QPainter& p, int) { Chip(p, 48, QColor(90, 160, 90)); };
    d["serial-passed"] = [](QPainter& p, int) {
        p.setPen(QPen(QColor(0, 150, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A thick green tick drawn without the 16-unit grid, reaching x 27.
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)}));
    };
    // Formula editor.
    for (bool hot : {false, true}) {
        // Each editor button is registered twice, plain and with -hot appended. pick passes a
        // colour through Hot for the hot copy, while save and exit choose their own brighter green
        // and red instead.
        const std::string h = hot ? "-hot" : "";
        const auto pick = [hot](QColor c) { return hot ? Hot(c) : c; };
        d["editor-operators" + h] = [pick](QPainter& p, int) { Sigma(p, pick(kInk)); };
        d["editor-undo" + h] = [pick](QPainter& p, int) { Undo(p, pick(kInk)); };
        d["editor-save" + h] = [hot](QPainter& p, int) { Tick(p, hot ? QColor(0, 190, 0) : QColor(0, 110, 0)); };
        d["editor-exit" + h] = [hot](QPainter& p, int) { Door(p, hot ? QColor(255, 0, 0) : QColor(140, 0, 0)); };
        d["editor-paste" + h] = [pick](QPainter& p, int) { Clipboard(p, pick(kInk)); };
        d["editor-cut" + h] = [pick](QPainter& p, int) { Scissors(p, pick(kInk)); };
        d["editor-copy" + h] = [pick](QPainter& p, int) { Copies(p, pick(kInk)); };
    }
    d["editor-help"] = [](QPainter& p, int) {
        // A lamp and a rule: the help pane's heading picture.
        p.setPen(Ink());
        p.setBrush(QColor(255, 230, 90));
        p.drawEllipse(QPointF(8, 6.5), 5, 5);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(5.5, 11.5, 5, 3));
        p.setPen(Ink(1, QColor(0, 0, 128)));
        // The two rules start right of the lamp and run on to x 104.
        p.drawLine(QPointF(17, 8.5), QPointF(104, 8.5));
        p.setPen(Ink(1, QColor(160, 160, 200)));
        p.drawLine(QPointF(17, 10.5), QPointF(104, 10.5));
    };
    d["library-channels"] = [](QPainter& p, int) {
        // A plug: where a channel comes from.
        p.setPen(Ink());
        p.setBrush(QColor(90, 120, 230));
        p.drawRoundedRect(QRectF(2.5, 4.5, 8, 7), 1, 1);
        p.setPen(Ink(1.5));
        p.drawLine(QPointF(11, 6), QPointF(14.5, 6));
        p.drawLine(QPointF(11, 10), QPointF(14.5, 10));
        p.drawLine(QPointF(2.5, 8), QPointF(0.5, 8));
    };
    // The function-library pictures share one purple, captured by value in each drawer.
    const QColor purple(128, 0, 128);
    d["library-functions"] = [purple](QPainter& p, int) {
        Axes(p);
        p.setPen(Ink(1.5, purple));
        p.drawLine(QPointF(4, 12), QPointF(14, 3));
    };
    d["library-logarithms"] = [purple](QPainter& p, int) {
        Axes(p);
        QPainterPath path(QPointF(4, 13));
        path.cubicTo(QPointF(5, 5), QPointF(8, 4), QPointF(14, 3));
        Stroke(p, path, 1.5, purple);
    };
    d["library-trigonometry"] = [purple](QPainter& p, int) {
        QPainterPath path(QPointF(1, 8));
        // Two mirrored humps about the midline at y 8, one above and one below, making a wave.
        path.cubicTo(QPointF(4, 0), QPointF(5, 0), QPointF(8, 8));
        path.cubicTo(QPointF(11, 16), QPointF(12, 16), QPointF(15, 8));
        p.setPen(Ink(1, QColor(150, 150, 150)));
        p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
        Stroke(p, path, 1.5, purple);
    };
    d["library-hyperbolic"] = [purple](QPainter& p, int) {
        Axes(p);
        QPainterPath path(QPointF(3, 3));
        path.cubicTo(QPointF(6, 12), QPointF(10, 12), QPointF(14, 3));
        Stroke(p, path, 1.5, purple);
    };
    d["editor-question"] = [](QPainter& p, int) {
        // Scales by two on top of the scale main has already applied, so a drawing on the 16-unit
        // grid covers 32 units.
        p.scale(2, 2);
        p.setPen(Ink(1, QColor(150, 100, 0)));
        p.setBrush(QColor(250, 200, 60));
        p.drawEllipse(QPointF(8, 8), 7, 7);
        p.setPen(Ink(1.8, kInk));
        p.setBrush(Qt::NoBrush);
        QPainterPath path(QPointF(5.5, 6));
        path.cubicTo(QPointF(5.5, 2.5), QPointF(10.5, 2.5), QPointF(10.5, 5.5));
        path.cubicTo(QPointF(10.5, 7.5), QPointF(8, 7.5), QPointF(8, 9.5));
        p.drawPath(path);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(8, 12), 0.6, 0.6);
    };
    // Station configuration.
    d["station-group"] = [](QPainter& p, int) {
        // A station: the mooring and its anchor.
        p.scale(2, 2);
        Mooring(p);
        p.setPen(Ink(0.5));
        p.setBrush(QColor(60, 60, 60));
        // The dark block sits at the lower end of the instrument line, at y 14.75.
        p.drawRect(QRectF(6, 14.75, 4, 1));
    };
    d["station-animation"] = [](QPainter& p, int frame) {
        // A rotor current meter turning: the vanes go round once over the
        // frames.
        p.setPen(Ink());
        p.setBrush(QColor(240, 210, 60));
        p.drawRoundedRect(QRectF(12.5, 4.5, 7, 24), 3, 3);
        p.setPen(Ink(1, QColor(90, 90, 90)));
        p.drawLine(QPointF(16, 0), QPointF(16, 4.5));
        p.drawLine(QPointF(16, 28.5), QPointF(16, 32));
        // Each frame turns the rotor by 2π/12, that is 30 degrees, so twelve frames make a full
        // turn. The three vanes are 120 degrees apart.
        const double angle = frame * 2 * M_PI / 12;
        p.setPen(Ink());
        for (int v = 0; v < 3; ++v) {
            const double a = angle + v * 2 * M_PI / 3;
            // A vane is a bar from the axis whose width is its projection, 9 cos a, so it narrows
            // as it turns edge-on; a negative w extends it leftward. At a = 0 the bar spans 16 to
            // 25, at π it spans 7 to 16, and at π/2 it is the one-unit minimum. Vanes with sin a >
            // 0 count as in front and are drawn darker.
            const double w = 9 * std::cos(a);
            const bool front = std::sin(a) > 0;
            p.setBrush(front ? QColor(40, 90, 200) : QColor(120, 150, 210));
            p.drawRect(QRectF(std::min(16.0, 16 + w), 18, std::max(1.0, std::abs(w)), 4));
        }
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(QPointF(16, 20), 1.8, 1.8);
    };
    d["station-tabs"] = [](QPainter& p, int frame) {
        // General, real sensor, virtual sensor, 20-bit sensor, empty channel.
        p.setPen(Ink());
        // Frames 0 to 3 follow the order in the comment above. Any later frame draws the dotted
        // empty channel.
        switch (frame) {
        case 0:
            p.setBrush(kPaper);
            p.drawRect(QRectF(2.5, 0.5, 8, 11));
            Lines(p, 4, 9, 3.5, 3, 2.5);
            break;
        case 1:
            p.setBrush(QColor(240, 210, 60));
            p.drawRoundedRect(QRectF(4.5, 0.5, 4, 12), 1.5, 1.5);
            break;
        case 2:
            p.setPen(QPen(QColor(0, 0, 192), 1, Qt::DashLine));
            p.setBrush(QColor(200, 210, 255));
            p.drawRoundedRect(QRectF(4.5, 0.5, 4, 12), 1.5, 1.5);
            break;
        case 3:
            p.setBrush(QColor(240, 150, 40));
            p.drawRoundedRect(QRectF(4.5, 0.5, 4, 12), 1.5, 1.5);
            p.setPen(Ink(1, kInk));
            p.drawLine(QPointF(5.5, 4.5), QPointF(7.5, 4.5));
            p.drawLine(QPointF(5.5, 7.5), QPointF(7.5, 7.5));
            break;
        default:
            p.setPen(QPen(QColor(140, 140, 140), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(4.5, 0.5, 4, 12), 1.5, 1.5);
            break;
        }
    };
    for (bool hot : {false, true}) {
        const std::string h = hot ? "-hot" : "";
        d["station-range" + h] = [hot](QPainter& p, int) {
            // Calibration ranges: a scale with a marker.
            Lines(p, 2, 11, 3.5, 4, 3, hot ? kBlue : QColor(80, 80, 80));
            p.setPen(Ink(1.5, hot ? kBlue : kInk));
            p.drawLine(QPointF(13.5, 2), QPointF(13.5, 14));
            p.setBrush(hot ? kBlue : kInk);
            p.drawPolygon(QPolygonF { QPointF(11, 8), QPointF(15.5, 5.5), QPointF(15.5, 10.5) });
        };
        d["station-sensor" + h] = [hot](QPainter& p, int) {
            p.setPen(Ink());
            p.setBrush(QColor(240, 210, 60));
            p.drawRoundedRect(QRectF(2.5, 3.5, 5, 11), 2, 2);
            const QColor c = hot ? kBlue : QColor(0, 110, 0);
            p.setPen(Ink(2, c));
            // A plus beside the sensor: dark green when plain, blue when hot.
            p.drawLine(QPointF(12, 3), QPointF(12, 11));
            p.drawLine(QPointF(8, 7), QPointF(16, 7));
        };
    }
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is created first, so that painting into images works.
    QGuiApplication app(argc, argv);
    // Takes exactly one argument, the output folder, and exits with 2 otherwise.
    if (argc != 2) {
        QTextStream(stderr) << "usage: drawpictures <output folder>\n";
        return 2;
    }
    // The folder is not created; when it does not exist, the first save fails and the run ends
    // with 1.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Exits with 1 for a table entry without a drawer, an unwritable image, or a resource list
    // that cannot be opened, and with 0 once everything is written.
    const auto drawers = Drawers();
    QStringList files;
    for (const PictureEntry& entry : kPictureTable) {
        if (entry.file)
            continue; // kept as it is in its own module's resources
        const auto it = drawers.find(entry.name);
        if (it == drawers.end()) {
            QTextStream(stderr) << "no drawing for " << entry.name << "\n";
            return 1;
        }
        for (int frame = 0; frame < std::max(1, entry.frames); ++frame) {
            for (int scale : {1, 2}) {
                QString name = QString::fromLatin1(entry.name);
                if (entry.frames > 0)
                    name += QStringLiteral("-%1").arg(frame, 2, 10, QLatin1Char('0'));
                if (scale == 2)
                    name += QStringLiteral("@2x");
                name += QStringLiteral(".png");
                // A name already written is skipped, so entries that share a name and frame are
                // drawn once and listed once in the resource file; the first such entry's size
                // wins.
                if (files.contains(name))
                    continue;
                // Each image starts transparent, at the table's size times the scale. A 16 by 16
                // entry gives a 32 by 32 image at scale 2, and scaling the painter lets the drawer
                // use the same 16-unit coordinates for both.
                QImage image(entry.width * scale, entry.height * scale, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(scale, scale);
                // The drawer may change the painter's state as it likes. The painter is ended
                // before saving, so the finished drawing is what gets saved.
                it->second(p, frame);
                p.end();
                // QImage picks PNG from the name's suffix.
                if (!image.save(out.filePath(name))) {
                    QTextStream(stderr) << "cannot write " << out.filePath(name) << "\n";
                    return 1;
                }
                files << name;
            }
        }
    }
    // The resource list that goes with the files.
    QFile qrc(out.filePath(QStringLiteral("pictures.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream s(&qrc);
    // Lists every written file under the /pictures prefix, in the order they were written.
    s << "<RCC>\n  <qresource prefix=\"/pictures\">\n";
    for (const QString& f : files)
        s << "    <file>" << f << "</file>\n";
    s << "  </qresource>\n</RCC>\n";
    return 0;
}
