#include "clipboard/recordprinter.h"

#include "clipboard/recordclipboardtext.h"
#include "document/marlogdoc.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/rawlistcells.h"

#include "listkit/reportlist/core/columnstore.h"
#include "listkit/reportlist/listprintout.h"
#include "platform/timetag.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

namespace {
QString TimeText(const TimeTag& time)
{
    if (!time.valid)
        return QString();
    return time.localeText();
}

// The list's type, "MS Sans Serif" 8 point.
QFont ListFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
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
    const QFontMetrics screen(ListFont());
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
        const int text = characters > 0 ? textWidth(characters) + 2 * ListPrintCellIndent(p, charWidth) : 0;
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

    // Screen measures: character width and row height of the list.
    const QFontMetrics screen(ListFont());
    const int w = std::max(1, screen.averageCharWidth());
    const rawlist::RecordTextExtents extents = rawlist::MeasureRecordTexts(document->m_pRawdata.get(), rows);
    ListPrintout out;
    out.header = RecordPrintHeaderOf(view);
    out.font = ListFont();
    out.charWidth = w;
    out.rowHeight = std::max(1, view->GetRowHeight() > 0 ? view->GetRowHeight() : screen.height() + 4);
    out.screenDpiX = view->logicalDpiX();
    out.screenDpiY = view->logicalDpiY();
    out.widths = PrintedColumnWidths(view, extents, rows, w);
    out.idOf = [view](int p) { return view->GetColumnId(p); };
    out.timeId = rawlist::kTimeColumn;
    // A row fills the record number and its words, and the time column
    // where its time is valid.
    out.rows = rows;
    out.rowAt = [&extents](int row) {
        const std::size_t r = std::size_t(row);
        return RecordPrintLayout::Row { rawlist::kFirstWordColumn + extents.lengths[r], bool(extents.timed[r]) };
    };
    out.titleOf = [view](int c) { return view->GetColumnTitle(c); };
    out.textOf = [view](int row, int c) {
        QString text;
        view->CellTextCallback(row, view->GetColumnId(c), text);
        return text;
    };
    out.alignOf = [view](int c) { return ColumnTextAlignment(view->GetColumnAlign(c)); };
    out.indent = w;
    return PrintListPages(printer, out, steps);
}
