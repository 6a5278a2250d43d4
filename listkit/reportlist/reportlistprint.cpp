// Printing a plain report list: a bold header line, one line per row with
// the owner's fonts and colours, grid lines and a footer with title, page
// number and date.
#include "listkit/reportlist/core/printlayout.h"
#include "listkit/reportlist/reportlistview.h"

#include "platform/ui/applicationprinter.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pictures.h"
#include "platform/ui/printjob.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrinter>

#include <memory>

namespace {
// Millimetres to device pixels: mm * dpi / 25.4, truncated. For example, a 15 mm margin at 600 dpi
// gives 15*600*10/254 = 354. The product is taken in long long so that mm * dpi * 10 cannot
// overflow int before the division.
int MmToPixels(int mm, int dpi)
{
    return static_cast<int>(static_cast<long long>(mm) * dpi * 10 / 254);
}

// The column's horizontal alignment, plus vertical centring and a single line, so that a cell
// never wraps onto the next printed row.
int TextFlags(ColumnAlign a)
{
    return int(ColumnTextAlignment(a) | Qt::AlignVCenter | Qt::TextSingleLine);
}

// The text is cut with a trailing ellipsis to fit the cell. When the cell's margins leave no
// width, nothing is drawn rather than a lone ellipsis.
void DrawElided(QPainter& p, const QRect& r, int flags, const QString& text)
{
    if (r.width() <= 0)
        return;
    p.drawText(r, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}
}

// Lays out the pages, tells steps.begin the total page count and the count to print, and paints
// each chosen page through OnPrint. It returns the count reported by DrawPageSequence, or 0 when
// no page is chosen or the painter cannot open the printer.
int CReportListView::PrintTo(QPrinter& printer, const PrintSteps& steps)
{
    // Laid out on the printer before a page is begun, so that a print of
    // no page begins no file.
    ReportPrintInfo info;
    OnBeginPrinting(printer, info);
    const std::vector<int> toPrint = PagesToPrint(printer, info.maxPage);
    if (steps.begin)
        steps.begin(info.maxPage, int(toPrint.size()));
    QPainter painter;
    if (toPrint.empty() || !painter.begin(&printer)) {
        // This early return never reaches OnEndPrinting, so the device-bound fonts set by
        // OnBeginPrinting are dropped here instead.
        m_printFonts = ReportPaintFonts();
        return 0;
    }
    // Each page sets info.page before OnPrint, because both the page's row range and the footer's
    // page number are read from it.
    const int printed = DrawPageSequence(printer, toPrint, steps, [&](int page) {
        info.page = page;
        OnPrint(painter, info);
    });
    // OnEndPrinting runs while the painter is still open; it only clears the print fonts.
    OnEndPrinting(painter, info);
    painter.end();
    return printed;
}

// The list is held by a QPointer. If the list is destroyed while the job runs, for instance while
// its dialog is open, the print callback returns 0 pages instead of touching it. The job takes its
// title from the window's title.
PrintOutcome CReportListView::PrintJob(QWidget* over, QPrinter& printer)
{
    const QPointer<CReportListView> list(this);
    return RunPrintJob(over, printer, window()->windowTitle(), QStringLiteral("Print"),
        [list](QPrinter& target, const PrintSteps& steps) { return list ? list->PrintTo(target, steps) : 0; });
}

void CReportListView::OnFilePrint()
{
    // The dialog's pages, copies and order hold for this print alone.
    QPrinter& printer = marlog::ui::ApplicationPrinter();
    // The choices are cleared before the dialog, so the dialog opens without the previous print's
    // pages, copies and order.
    ForgetPrintChoices(printer);
    const QPointer<CReportListView> list(this);
    QPrintDialog dialog(&printer, this);
    // The list can be destroyed while the modal dialog runs, so it is checked before printing.
    // Printing goes through OnFilePrintDirect, which uses the same application printer and so
    // takes the dialog's choices.
    if (dialog.exec() == QDialog::Accepted && list)
        OnFilePrintDirect();
}

void CReportListView::OnFilePrintDirect()
{
    QPrinter& printer = marlog::ui::ApplicationPrinter();
    // Printing goes ahead only when the shared printer can print. Otherwise the remembered choices
    // are cleared and the user is pointed to Print Setup.
    if (marlog::ui::CanPrintOn(printer)) {
        PrintJob(this, printer);
        return;
    }
    ForgetPrintChoices(printer);
    marlog::ui::ShowMessageBox(QStringLiteral("The list was not printed.\nChoose a printer or a file to print to in "
                                              "Print Setup."),
        QStringLiteral("Print"), MB_OK | MB_ICONEXCLAMATION, this);
}

void CReportListView::OnFilePrintPreview()
{
    // The preview uses the shared application printer, and PreviewAsPrintJobs renders it through
    // PrintJob, so preview and print lay out alike.
    QPrintPreviewDialog preview(&marlog::ui::ApplicationPrinter(), this);
    preview.setObjectName(QStringLiteral("ReportPrintPreview"));
    PreviewAsPrintJobs(preview, this, [this](QWidget* over, QPrinter& printer) { return PrintJob(over, printer); });
    preview.exec();
}

// Returns true only for the three print commands, so that a caller can route any other id
// elsewhere.
bool CReportListView::OnPrintCommand(int commandId)
{
    switch (commandId) {
    case ReportPrintCmd::Print:
        OnFilePrint();
        return true;
    case ReportPrintCmd::PrintDirect:
        OnFilePrintDirect();
        return true;
    case ReportPrintCmd::PrintPreview:
        OnFilePrintPreview();
        return true;
    default:
        return false;
    }
}

QMenu* CReportListView::MakePrintMenu()
{
    // The menu is parented to the list and is also returned to the caller; contextMenuEvent
    // deletes it after use.
    auto* menu = new QMenu(this);
    const struct {
        int id;
        const char* text;
    } commands[] = {
        { ReportPrintCmd::Print, "&Print..." },
        { ReportPrintCmd::PrintDirect, "&Quick Print" },
        { ReportPrintCmd::PrintPreview, "Print Pre&view" },
    };
    for (const auto& command : commands) {
        // Each icon is looked up by the command id in the tools scope.
        QAction* action = menu->addAction(marlog::ui::PictureIcon(marlog::ui::kToolsScope, command.id),
            QString::fromLatin1(command.text));
        const int id = command.id;
        const QPointer<CReportListView> list(this);
        // The id is copied per action. The QPointer guard keeps a late trigger from reaching a
        // destroyed list.
        connect(action, &QAction::triggered, this, [list, id] {
            if (list)
                list->OnPrintCommand(id);
        });
    }
    return menu;
}

void CReportListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The unique_ptr deletes the menu once exec returns, so a menu is not left among the list's
    // children after each right click.
    std::unique_ptr<QMenu> menu(MakePrintMenu());
    menu->exec(event->globalPos());
    event->accept();
}

void CReportListView::OnBeginPrinting(QPaintDevice& printing, ReportPrintInfo& info)
{
    // The view form, whose control flag is false, resets its flags, title and margins on every
    // print. Margins are in millimetres: 15 on the left, 10 elsewhere.
    if (!m_form.control) {
        m_printFlags = kDefaultPrintFlags;
        m_printTitle = QStringLiteral("here's the data name");
        m_printMargins = QMargins(15, 10, 10, 10);
    }
    QPaintDevice* device = &printing;
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    // The page rectangle is inset by the margins, each converted with the axis's own dpi. For
    // example, the 15 mm left margin at 600 dpi moves the left edge to x = 354.
    info.drawRect = QRect(0, 0, device->width(), device->height())
                        .adjusted(MmToPixels(m_printMargins.left(), dpiX), MmToPixels(m_printMargins.top(), dpiY),
                            -MmToPixels(m_printMargins.right(), dpiX), -MmToPixels(m_printMargins.bottom(), dpiY));
    QFont normal(QStringLiteral("Arial"));
    normal.setPointSize(9);
    // The 9 pt font is built for the printer, so point sizes follow the printer's resolution
    // rather than the screen's.
    m_printFonts = ReportPaintFonts::From(QFont(normal, device));
    const int rowHeight = QFontMetrics(m_printFonts.normal, device).boundingRect(QStringLiteral("XX")).height();
    const int headerHeight = QFontMetrics(m_printFonts.bold, device).boundingRect(QStringLiteral("XX")).height();
    // Row and header heights are the heights of "XX" in the normal and bold fonts. They give the
    // lines per page, and that with the row count gives info.maxPage.
    m_linesPerPage = PrintLinesPerPage(info.drawRect.height(), rowHeight, headerHeight, m_printFlags);
    info.maxPage = PrintPageCount(m_rows.Count(), m_linesPerPage);
}

void CReportListView::OnEndPrinting(QPainter&, ReportPrintInfo&)
{
    // Clears the printer-bound fonts, so none are held between prints.
    m_printFonts = ReportPaintFonts();
}

void CReportListView::OnPrint(QPainter& p, ReportPrintInfo& info)
{
    QPaintDevice* device = p.device();
    const QRect area = info.drawRect;
    // The page's rows are the half-open range [first, end) for info.page.
    const PrintRowRange rows = PrintPageRows(info.page, m_linesPerPage, m_rows.Count());
    const QFontMetrics fm(m_printFonts.normal, device);
    // One 'X' advance is kept clear inside each side of every cell.
    const int margin = fm.horizontalAdvance(QChar('X'));
    const int line = fm.boundingRect(QChar('X')).height();
    const int headerLine = QFontMetrics(m_printFonts.bold, device).boundingRect(QStringLiteral("XX")).height();

    const int count = GetColumnCount();
    std::vector<int> screen;
    for (int c = 0; c < count; ++c)
        screen.push_back(GetColumnWidth(c));
    // On-screen widths are scaled to the page width against the first page row's width. A page
    // with no rows passes 0.
    const int rowWidth = rows.end > rows.first ? GetRowRect(rows.first).width() : 0;
    const std::vector<int> widths = ScalePrintColumns(screen, area.width(), rowWidth);

    // The pen, font and background changes stay inside this page; the painter is restored before
    // the next one.
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::black);

    // Header line.
    p.setFont(m_printFonts.bold);
    int y = area.top();
    p.drawLine(area.left(), y, area.right(), y);
    int x = area.left();
    for (int c = 0; c < count; ++c) {
        const QRect cell(x, y, widths[static_cast<std::size_t>(c)], headerLine);
        // Header titles are cut to 255 characters before elision. Each cell gets a divider on its
        // right edge.
        DrawElided(p, cell.adjusted(margin, 0, -margin, 0), TextFlags(GetColumnAlign(c)), GetColumnTitle(c).left(255));
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        x += cell.width();
    }
    y += headerLine;
    p.drawLine(area.left(), y, area.right(), y);

    // Rows.
    p.setFont(m_printFonts.normal);
    for (int row = rows.first; row < rows.end; ++row) {
        x = area.left();
        // The item data is read once per row and handed to GetCellText and to each format request.
        const std::uint32_t itemData = m_rows.ItemData(row);
        for (int c = 0; c < count; ++c) {
            const int id = GetColumnId(c);
            const QRect cell(x, y, widths[static_cast<std::size_t>(c)], line);
            const QString text = GetCellText(row, c, &itemData);
            // An image cell's text is an index into m_cellImages. Text that is not a number, or is
            // out of range, prints only the grid lines.
            if ((m_style & RPTS_IMAGECELLS) && m_columnFlags.Has(id, RPTC_IMAGE)) {
                bool ok = false;
                const int image = text.toInt(&ok);
                if (ok && image >= 0 && image < static_cast<int>(m_cellImages.size())) {
                    const QPixmap& pix = m_cellImages[static_cast<std::size_t>(image)];
                    if (!pix.isNull()) {
                        // The image is scaled by a whole factor, at least 1, that fits across and
                        // down. For example, a 16x16 image in a 300-wide cell with a 50-high line
                        // gets min(18, 3) = 3, so 48x48.
                        const int factor = std::max(1, std::min(cell.width() / pix.width(), line / pix.height()));
                        const QSize size = pix.size() * factor;
                        // The image is composited onto white and drawn centred across the cell, 1
                        // pixel below its top.
                        QPixmap white(size);
                        white.fill(Qt::white);
                        {
                            QPainter wp(&white);
                            wp.drawPixmap(white.rect(), pix);
                        }
                        p.drawPixmap(cell.left() + (cell.width() - size.width()) / 2, cell.top() + 1, white);
                    }
                }
            } else {
                // A cell asks the owner for its format only when cell requests are on. With
                // RPTS_ROWREQUESTONLY, only the first column asks.
                const bool ask = (m_style & RPTS_CELLREQUESTS) && !(c > 0 && (m_style & RPTS_ROWREQUESTONLY));
                QColor colour = Qt::black;
                QFont f = m_printFonts.normal;
                if (ask) {
                    CellDataRequest request;
                    request.kind = CellRequestKind::Format;
                    request.controlId = m_controlId;
                    request.row = row;
                    request.column = id;
                    request.itemData = itemData;
                    if (RequestCellData(request)) {
                        if (m_printFlags & RPTP_OWNFONTS) {
                            if (request.answerFlags & CELL_OWNFONT) {
                                // The owner's font again, sized for the paper.
                                const int h = request.font.pixelSize() > 0 ? request.font.pixelSize()
                                                                            : request.font.pointSize();
                                f = QFont(request.font, device);
                                f.setPointSizeF(std::max(1, std::abs(h)) * 0.8);
                            } else {
                                // Without an own font, the answer flags pick a face from the print
                                // fonts, falling back to the normal one.
                                f = m_printFonts.Pick(FontForAnswer(request.answerFlags), f);
                            }
                        }
                        if ((m_printFlags & RPTP_OWNCOLORS) && (request.answerFlags & CELL_OWNCOLOR))
                            colour = ColorRefToQColor(request.textColor);
                    }
                }
                p.setFont(f);
                p.setPen(colour);
                DrawElided(p, cell.adjusted(margin, 0, -margin, 0), TextFlags(GetColumnAlign(c)), text);
                // The pen and font are reset after each cell, so the next cell starts in black
                // normal text.
                p.setPen(Qt::black);
                p.setFont(m_printFonts.normal);
            }
            p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            x += cell.width();
        }
        y += line;
        // The row's rule sits on its last pixel line, y - 1, so the next row starts just below it.
        p.drawLine(area.left(), y - 1, area.right(), y - 1);
    }

    // Footer on the line after the last row.
    const PrintFooter footer = MakePrintFooter(m_printFlags, m_printTitle, info.page, QDate::currentDate());
    const QRect footerLine(area.left(), y, area.width(), line);
    if (!footer.left.isEmpty())
        p.drawText(footerLine, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, footer.left);
    if (!footer.centre.isEmpty())
        p.drawText(footerLine, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, footer.centre);
    if (!footer.right.isEmpty())
        p.drawText(footerLine, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, footer.right);
    p.restore();
}
