#include "clipboard/recordprinter.h"

#include "clipboard/recordclipboardtext.h"
#include "document/marlogdoc.h"
#include "rawdataview/marlogview.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {
QString TimeText(const TimeTag& time)
{
    if (!time.valid)
        return QString();
    return QLocale().toString(time.toDateTime(), QLocale::ShortFormat);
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
    const QRect page = painter.viewport();
    const double sx = double(page.width()) / double(rowWidth + 4 * w);
    const double sy = double(printer.resolution()) / double(std::max(1, view->logicalDpiY()));
    const int scaledRow = std::max(1, int(std::lround(h * sy)));
    const int perPage = std::max(1, page.height() / scaledRow - 8);
    const int pages = RecordPrintPageCount(rows, perPage);

    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            printer.newPage();
        painter.save();
        painter.scale(sx, sy);
        // Header lines and the page number, one row height apart.
        painter.setFont(PrintFont(true));
        painter.setPen(Qt::black);
        int y = 0;
        const int textWidth = rowWidth;
        for (const QString& line : header + QStringList { RecordPrintPageText(p, pages) }) {
            painter.drawText(QRect(2 * w, y, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += h;
        }
        // Column titles five rows below the top, then the page's rows.
        painter.setFont(PrintFont(false));
        y = std::max(y, 5 * h);
        int x = 2 * w;
        for (int c = 0; c < columns; ++c) {
            const int cw = view->GetColumnWidth(c);
            painter.drawText(QRect(x + w, y, std::max(0, cw - 2 * w), h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                view->GetColumnTitle(c));
            x += cw;
        }
        y += h;
        const int last = std::min(rows, perPage * p);
        for (int row = perPage * (p - 1); row < last; ++row) {
            x = 2 * w;
            for (int c = 0; c < columns; ++c) {
                const int cw = view->GetColumnWidth(c);
                QString text;
                view->CellTextCallback(row, view->GetColumnId(c), text);
                const int indent = c == 0 ? w / 2 : w;
                painter.drawText(QRect(x + indent, y, std::max(0, cw - 2 * indent), h),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
                x += cw;
            }
            y += h;
        }
        painter.restore();
    }
    painter.end();
    return pages;
}
