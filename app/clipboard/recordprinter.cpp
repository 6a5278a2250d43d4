#include "clipboard/recordprinter.h"

#include "clipboard/recordclipboardtext.h"
#include "clipboard/recordprintlayout.h"
#include "document/marlogdoc.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/rawlistcells.h"

#include "listkit/reportlist/core/screenpagemap.h"
#include "listkit/reportlist/reportrowpainter.h"
#include "platform/timetag.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {
QString TimeText(const TimeTag& time)
{
    if (!time.valid)
        return QString();
    return time.localeText();
}

QFont PrintFont(bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

// A cell's text on one line, vertically centred and aligned across as
// `align` says, as drawText in a rectangle places it; placed here, since
// laying out a text in a rectangle costs several times more, and a record
// may have millions of cells to print. A text is not clipped: its column
// prints wide enough for it and for its title (PrintedColumnWidths).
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

// The space a cell's text is set in: its column less this on either side.
int CellIndent(int position, int charWidth)
{
    return position == 0 ? charWidth / 2 : charWidth;
}

// The printed width of every column by position: its width in the list, or
// more where its title or its longest text needs more (a column the user
// narrowed, a record number of many digits, a word beyond five digits), so
// that every title and text prints whole at the list's type size within
// its column and never over the next. Texts are measured in the list's
// screen font, as the list sizes its columns.
std::vector<int> PrintedColumnWidths(CMarlogView* view, const rawlist::RecordTextExtents& extents, int rows,
    int charWidth)
{
    const QFontMetrics screen(PrintFont(false));
    // The widest character of a number: its digits and its sign.
    QChar widest = QLatin1Char('0');
    for (const QChar c : QStringLiteral("0123456789-"))
        if (screen.horizontalAdvance(c) > screen.horizontalAdvance(widest))
            widest = c;
    std::vector<int> byLength;
    auto textWidth = [&](int characters) {
        if (std::size_t(characters) >= byLength.size())
            byLength.resize(std::size_t(characters) + 1, -1);
        int& width = byLength[std::size_t(characters)];
        if (width < 0)
            width = screen.horizontalAdvance(QString(characters, widest));
        return width;
    };
    // Titles, times and five-digit words as the list sizes them, with room
    // for the indents on both sides; a time with its digits at their
    // widest, or the title alone when no row shows a time.
    QString timeSample = view->ColumnTitles().Title(rawlist::kTimeColumn);
    if (std::find(extents.timed.begin(), extents.timed.end(), true) != extents.timed.end()) {
        timeSample = TimeTag::fromParts(2000, 1, 1).format(QString::fromLatin1(kDisplayDatePattern));
        for (QChar& c : timeSample)
            if (c.isDigit())
                c = widest;
    }
    rawlist::ColumnWidths least([&screen](const QString& text) { return screen.horizontalAdvance(text); },
        timeSample, 2 * charWidth);
    const int numberLength = int(QString::number(std::max(0, rows - 1)).size());
    std::vector<int> widths(std::size_t(view->GetColumnCount()));
    for (int p = 0; p < view->GetColumnCount(); ++p) {
        const int id = view->GetColumnId(p);
        int characters = 0;
        if (id == rawlist::kRecordColumn)
            characters = numberLength;
        else if (id >= rawlist::kFirstWordColumn && std::size_t(id - rawlist::kFirstWordColumn) < extents.longestWords.size())
            characters = extents.longestWords[std::size_t(id - rawlist::kFirstWordColumn)];
        const int text = characters > 0 ? textWidth(characters) + 2 * CellIndent(p, charWidth) : 0;
        const int titled = id >= 0 && id < view->ColumnTitles().Count() ? least.Of(view->ColumnTitles(), id) : 0;
        widths[std::size_t(p)] = std::max({ view->GetColumnWidth(p), text, titled });
    }
    return widths;
}
} // namespace

QStringList RecordPrintHeaderOf(CMarlogView* view)
{
    CMarlogDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return {};
    TimeTag deployment;
    TimeTag recovery;
    QString comment;
    if (document->m_pWorkSession) {
        BOOL gmt = FALSE;
        document->m_pWorkSession->GetDeploymentTimes(&deployment, &recovery, &gmt);
        document->m_pWorkSession->GetComment(&comment);
    }
    return RecordPrintHeader(document->GetTitle(), TimeText(deployment), TimeText(recovery), comment);
}

int PrintRecordPages(CMarlogView* view, QPrinter& printer, const PrintSteps& steps)
{
    CMarlogDoc* document = view ? view->GetDocument() : nullptr;
    const int rows = view ? view->GetItemCount() : 0;
    if (!document || !document->m_pRawdata || rows == 0)
        return 0;
    const QStringList header = RecordPrintHeaderOf(view);

    // Screen measures: character width and row height of the list.
    const QFontMetrics screen(PrintFont(false));
    const int w = std::max(1, screen.averageCharWidth());
    const int h = std::max(1, view->GetRowHeight() > 0 ? view->GetRowHeight() : screen.height() + 4);

    // One screen pixel at true size is this many printer pixels, across and
    // down. The header lines and the page number print at true size, 2
    // character widths in from the edges of the page; the list's rows fill
    // the line between them (see RecordPrintLayout), each row keeping its
    // screen height in inches. The fonts keep their point sizes, so texts
    // print upright, and at size wherever the list is not squeezed.
    // The page as a painter on the printer sees it, asked before one is
    // begun: a printout that prints no page begins no file.
    const QRect page(0, 0, printer.width(), printer.height());
    const int screenDpi = std::max(1, view->logicalDpiY());
    const double across = double(printer.logicalDpiX()) / double(std::max(1, view->logicalDpiX()));
    const double down = double(printer.logicalDpiY()) / double(screenDpi);
    const ScreenPageMap headerMap(across, down, printer.logicalDpiY(), screenDpi);
    const int lineWidth = std::max(1, int(page.width() / across) - 4 * w);
    const int scaledRow = std::max(1, int(std::lround(h * down)));
    const int perPage = std::max(1, page.height() / scaledRow - 8);
    const rawlist::RecordTextExtents extents = rawlist::MeasureRecordTexts(document->m_pRawdata.get(), rows);
    const std::vector<int> widths = PrintedColumnWidths(view, extents, rows, w);
    // A row fills the record number and its words, and the time column
    // where its time is valid.
    const RecordPrintLayout layout(
        int(widths.size()),
        [&](int p) {
            const int id = view->GetColumnId(p);
            return RecordPrintLayout::Column { widths[std::size_t(p)], id, id == rawlist::kTimeColumn };
        },
        lineWidth, rows,
        [&](int row) {
            const std::size_t r = std::size_t(row);
            return RecordPrintLayout::Row { rawlist::kFirstWordColumn + extents.lengths[r], bool(extents.timed[r]) };
        },
        perPage);
    const ScreenPageMap listMap(across * layout.Scale(), down, printer.logicalDpiY(), screenDpi,
        QPoint(headerMap.X(2 * w), 0));
    const int pages = layout.Pages();
    auto fontOf = [](const ScreenPageMap& map, bool bold) {
        QFont font = PrintFont(bold);
        font.setPointSizeF(map.PointSize(font.pointSizeF()));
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
        for (const QString& line : header + QStringList { RecordPrintPageText(p, pages) }) {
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
            auto drawRow = [&](const std::function<QString(int column)>& textOf) {
                int x = 0;
                auto drawCell = [&](int c) {
                    const int cw = widths[std::size_t(c)];
                    const int indent = CellIndent(c, w);
                    const QRect cell = listMap.Map(QRect(x + indent, y, std::max(0, cw - 2 * indent), h));
                    if (cell.width() > 0)
                        DrawCellText(painter, rowMetrics, cell, ColumnTextAlignment(view->GetColumnAlign(c)), textOf(c));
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
            drawRow([view](int c) { return view->GetColumnTitle(c); });
            painter.drawLine(listMap.X(0), listMap.Y(y) - 1, listMap.X(bandWidth), listMap.Y(y) - 1);
            for (const int row : block.rows)
                drawRow([view, row](int c) {
                    QString text;
                    view->CellTextCallback(row, view->GetColumnId(c), text);
                    return text;
                });
        }
        painter.restore();
    });
    painter.end();
    return printed;
}
