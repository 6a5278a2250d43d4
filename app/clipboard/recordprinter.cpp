#include "clipboard/recordprinter.h"

#include "clipboard/recordclipboardtext.h"
#include "document/marlogdoc.h"
#include "rawdataview/marlogview.h"

#include "listkit/reportlist/core/screenpagemap.h"
#include "listkit/reportlist/reportrowpainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <functional>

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

int PrintRecordPages(CMarlogView* view, QPrinter& printer)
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
    const int columns = view->GetColumnCount();
    int rowWidth = 0;
    for (int p = 0; p < columns; ++p)
        rowWidth += view->GetColumnWidth(p);

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // A list row plus 4 character widths fills the page across; down, a
    // screen row keeps its height in inches. The mapping places the layout;
    // the fonts keep their point sizes, so texts print upright and at size.
    const QRect page = painter.viewport();
    const int screenDpi = std::max(1, view->logicalDpiY());
    const ScreenPageMap map(double(page.width()) / double(rowWidth + 4 * w),
        double(printer.logicalDpiY()) / double(screenDpi), printer.logicalDpiY(), screenDpi);
    const int scaledRow = std::max(1, int(std::lround(h * map.ScaleY())));
    const int perPage = std::max(1, page.height() / scaledRow - 8);
    const int pages = RecordPrintPageCount(rows, perPage);
    auto fontOf = [&map](bool bold) {
        QFont font = PrintFont(bold);
        font.setPointSizeF(map.PointSize(font.pointSizeF()));
        return font;
    };
    const QFont boldFont = fontOf(true);
    const QFont rowFont = fontOf(false);
    constexpr int lineFlags = Qt::AlignVCenter | Qt::TextSingleLine;

    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            printer.newPage();
        painter.save();
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setPen(Qt::black);
        // Header lines and the page number, one row height apart, 2
        // character widths in from both edges.
        painter.setFont(boldFont);
        int y = 0;
        for (const QString& line : header + QStringList { RecordPrintPageText(p, pages) }) {
            painter.drawText(map.Map(QRect(2 * w, y, rowWidth, h)), Qt::AlignLeft | lineFlags, line);
            y += h;
        }
        // Column titles five rows below the top, then the page's rows, each
        // cell's text within its column and aligned as the column.
        painter.setFont(rowFont);
        y = std::max(y, 5 * h);
        auto drawRow = [&](const std::function<QString(int column)>& textOf) {
            int x = 2 * w;
            for (int c = 0; c < columns; ++c) {
                const int cw = view->GetColumnWidth(c);
                const int indent = c == 0 ? w / 2 : w;
                const QRect cell = map.Map(QRect(x + indent, y, std::max(0, cw - 2 * indent), h));
                // A cell narrower than a dot of the printer shows nothing
                // (a record of very many words squeezed onto the page): its
                // text is not even made.
                if (cell.width() > 0)
                    painter.drawText(cell, ColumnTextAlignment(view->GetColumnAlign(c)) | lineFlags, textOf(c));
                x += cw;
            }
            y += h;
        };
        drawRow([view](int c) { return view->GetColumnTitle(c); });
        painter.drawLine(map.X(2 * w), map.Y(y) - 1, map.X(2 * w + rowWidth), map.Y(y) - 1);
        const int last = std::min(rows, perPage * p);
        for (int row = perPage * (p - 1); row < last; ++row)
            drawRow([view, row](int c) {
                QString text;
                view->CellTextCallback(row, view->GetColumnId(c), text);
                return text;
            });
        painter.restore();
    }
    painter.end();
    return pages;
}
