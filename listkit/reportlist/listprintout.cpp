#include "listkit/reportlist/listprintout.h"

#include "listkit/reportlist/core/screenpagemap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Paper colours, whatever the screen's: black type, titles on a light face.
const QColor kTitleFace(0xF0, 0xF0, 0xF0);
const QColor kTitleFrame(0xA0, 0xA0, 0xA0);

// A cell's text on one line, vertically centred and aligned across as
// `align` says, as drawText in a rectangle places it; placed here, since
// laying out a text in a rectangle costs several times more, and a list
// may have millions of cells to print. A text is not clipped: its column
// prints wide enough for it and for its title.
void DrawCellText(QPainter& painter, const QFontMetricsF& metrics, const QRect& cell, Qt::Alignment align,
    const QString& text)
{
    if (text.isEmpty())
        return;
    double x = cell.left();
    if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double free = cell.width() - metrics.horizontalAdvance(text);
        x += align & Qt::AlignRight ? free : free / 2;
    }
    const double baseline = cell.top() + (cell.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(x, baseline), text);
}

} // namespace

int ListPrintCellIndent(int position, int indent)
{
    return position == 0 ? indent / 2 : indent;
}

int PrintListPages(QPrinter& printer, const ListPrintout& out, const PrintSteps& steps)
{
    if (out.rows <= 0)
        return 0;
    const int w = std::max(1, out.charWidth);
    const int h = std::max(1, out.rowHeight);

    // One screen pixel at true size is this many printer pixels, across and
    // down. The header lines and the page number print at true size, 2
    // character widths in from the edges of the page; the list's rows take
    // the line between them (see RecordPrintLayout), each row keeping its
    // screen height in inches. The page as a painter on the printer sees
    // it, asked before one is begun: a printout that prints no page begins
    // no file.
    const QRect page(0, 0, printer.width(), printer.height());
    const int screenDpi = std::max(1, out.screenDpiY);
    const double across = double(printer.logicalDpiX()) / double(std::max(1, out.screenDpiX));
    const double down = double(printer.logicalDpiY()) / double(screenDpi);
    const ScreenPageMap headerMap(across, down, printer.logicalDpiY(), screenDpi);
    const int lineWidth = std::max(1, int(page.width() / across) - 4 * w);
    const int scaledRow = std::max(1, int(std::lround(h * down)));
    const int perPage = std::max(1, page.height() / scaledRow - 8);
    const std::vector<int>& widths = out.widths;
    const RecordPrintLayout layout(
        int(widths.size()),
        [&](int p) {
            const int id = out.idOf(p);
            return RecordPrintLayout::Column { widths[std::size_t(p)], id, id == out.timeId };
        },
        lineWidth, out.rows, out.rowAt, perPage, out.fit);
    const ScreenPageMap listMap(across * layout.Scale(), down, printer.logicalDpiY(), screenDpi,
        QPoint(headerMap.X(2 * w), 0));
    const int pages = layout.Pages();
    auto fontOf = [&out](const ScreenPageMap& map, bool bold) {
        QFont font = out.font;
        font.setBold(bold);
        font.setPointSizeF(map.PointSize(out.font.pointSizeF()));
        return font;
    };
    const QFont boldFont = fontOf(headerMap, true);
    const QFont rowFont = fontOf(listMap, false);
    constexpr int lineFlags = Qt::AlignVCenter | Qt::TextSingleLine;

    const std::vector<int> toPrint = PagesToPrint(printer, pages);
    if (steps.begin)
        steps.begin(pages, int(toPrint.size()));
    if (toPrint.empty())
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const int printed = DrawPageSequence(printer, toPrint, steps, [&](int p) {
        painter.save();
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setPen(Qt::black);
        // Header lines and the page number, one row height apart.
        painter.setFont(boldFont);
        int top = 0;
        for (const QString& line : out.header + QStringList { QStringLiteral("Page %1 of %2").arg(p).arg(pages) }) {
            painter.drawText(headerMap.Map(QRect(2 * w, top, lineWidth, h)), Qt::AlignLeft | lineFlags, line);
            top += h;
        }
        // Column titles five rows below the top, then the page's rows, each
        // cell's text within its column and aligned as the column; a band
        // of columns after the first begins again with the first column,
        // and a block may end with the times its rows show nowhere else.
        painter.setFont(rowFont);
        const QFontMetricsF rowMetrics = painter.fontMetrics();
        top = std::max(top, 5 * h);
        for (const RecordPrintLayout::Block& block : layout.PageBlocks(p)) {
            int y = top + block.line * h;
            const int first = layout.BandFirst(block.band);
            const int end = layout.BandEnd(block.band);
            int bandWidth = 0;
            auto drawRow = [&](bool titles, const std::function<QString(int column)>& textOf) {
                int x = 0;
                auto drawCell = [&](int c) {
                    const int cw = widths[std::size_t(c)];
                    if (titles && out.titles == ListPrintout::Titles::Framed) {
                        const QRect face = listMap.Map(QRect(x, y, cw, h));
                        painter.fillRect(face, kTitleFace);
                        painter.setPen(kTitleFrame);
                        painter.drawRect(face.adjusted(0, 0, -1, -1));
                        painter.setPen(Qt::black);
                    }
                    const int indent = ListPrintCellIndent(c, out.indent);
                    const QRect cell = listMap.Map(QRect(x + indent, y, std::max(0, cw - 2 * indent), h));
                    if (cell.width() > 0)
                        DrawCellText(painter, rowMetrics, cell, out.alignOf(c), textOf(c));
                    x += cw;
                };
                if (first > 0)
                    drawCell(0);
                for (int c = first; c < end; ++c)
                    drawCell(c);
                if (block.trailing >= 0)
                    drawCell(block.trailing);
                bandWidth = x;
                y += h;
            };
            drawRow(true, out.titleOf);
            if (out.titles == ListPrintout::Titles::Ruled)
                painter.drawLine(listMap.X(0), listMap.Y(y) - 1, listMap.X(bandWidth), listMap.Y(y) - 1);
            for (const int row : block.rows)
                drawRow(false, [&out, row](int c) { return out.textOf(row, c); });
        }
        painter.restore();
    });
    painter.end();
    return printed;
}
