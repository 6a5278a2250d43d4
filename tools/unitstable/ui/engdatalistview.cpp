#include "engdatalistview.h"

#include "copyclipboarddialog.h"
#include "unitstableids.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "listkit/reportlist/reportheader.h"
#include "platform/ui/messagebox.h"
#include "tools/common/recordtimes.h"
#include "tools/common/ui/toolcontrol.h"
#include "tools/common/ui/toolprinting.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/unitstable/core/englist.h"
#include "listkit/reportlist/core/screenpagemap.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

namespace {

bool g_usDate = false;

} // namespace

CEngdataListView::CEngdataListView(QWidget* parent)
    : CReportListView(parent)
    , m_listFont(QStringLiteral("MS Sans Serif"), 8)
{
    setFont(m_listFont);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    // A plain list: its columns stay where the fill put them (the texts
    // are given by position), and its rows stay in record order, row i
    // being record i for the copy of selected rows and the printout; a
    // header click sorts nothing and marks no column as sorted.
    GetHeader()->SetDragEnabled(false);
    ModifyReportStyle(RPTS_SORTONCLICK, 0);
    SetOwnerTextCallback([this](QWidget*, int row, int position, int, std::uint32_t, QString& text) {
        text = EngListCellText(m_engdata, row, position, g_usDate, m_invalidFormula);
    });
    InsertColumn(0, QStringLiteral("Record "), ColumnAlign::Center,
        QFontMetrics(m_listFont).horizontalAdvance(QStringLiteral("Record ")));
    InsertColumn(1, QStringLiteral("Measurements"), ColumnAlign::Center, 400);
}

void CEngdataListView::resizeEvent(QResizeEvent* event)
{
    CReportListView::resizeEvent(event);
    // Before the first fill "Measurements" takes the rest of the width.
    if (GetColumnCount() == 2 && GetColumnTitle(1) == QStringLiteral("Measurements"))
        SetColumnWidth(1, std::max(1, viewport()->width() - GetColumnWidth(0)));
}

bool CEngdataListView::UsDateFormat()
{
    return g_usDate;
}

void CEngdataListView::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    m_rawdata = rawdata;
    m_engdata = engdata;
}

void CEngdataListView::FillEngdataList()
{
    DeleteAllItems();
    const EngListFill plan = PlanEngListFill(m_engdata);
    if (!plan.fill)
        return;
    ReadUsDateFormat(&g_usDate);
    m_invalidFormula = plan.invalidFormula;
    DeleteAllColumns();
    const QFontMetrics metrics(m_listFont);
    const QString now = TimeTag::now().format(QString::fromLatin1(kDisplayDatePattern));
    for (int i = 0; i < plan.titles.size(); ++i) {
        const QString& title = plan.titles[i];
        const int width = (i == 1 ? metrics.horizontalAdvance(now) : metrics.horizontalAdvance(title)) + 15;
        InsertColumn(i, title, ColumnAlign::Left, width);
    }
    ToolWaitCursor wait;
    setUpdatesEnabled(false);
    SetItemCount(plan.rows);
    setUpdatesEnabled(true);
    viewport()->update();
}

QString CEngdataListView::ExplanationText()
{
    return QStringLiteral("Engineering values not defined!\r\n\r\n"
                          " * If station is not defined, define station.\r\n"
                          " * All channels for which there are binary data must be defined.\r\n"
                          " * To update, press \"Recalculate engineering values\"");
}

bool CEngdataListView::ShowsExplanation() const
{
    std::int32_t records = 0;
    return !m_engdata || m_engdata->GetRecordCount(&records) != S_OK || records < 1;
}

void CEngdataListView::paintEvent(QPaintEvent* event)
{
    if (ShowsExplanation()) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), Qt::white);
        painter.setFont(QFont(QStringLiteral("Arial"), 14));
        painter.setPen(QColor(128, 128, 128));
        QString text = ExplanationText();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        painter.drawText(viewport()->rect(), Qt::AlignLeft | Qt::AlignTop, text);
        return;
    }
    BOOL dirty = FALSE;
    if (m_engdata->IsDirty(&dirty) == S_OK && dirty) {
        // The rows ask for their texts when painted: they show the new
        // values without a refill.
        ToolWaitCursor wait;
        m_engdata->Recalculate();
    }
    CReportListView::paintEvent(event);
}

QMenu* CEngdataListView::MakeContextMenu()
{
    auto* menu = new QMenu(this);
    auto add = [this, menu](int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] {
            // As from the toolbar: through the control when there is one.
            CToolControl* control = nullptr;
            for (QWidget* w = parentWidget(); w && !control; w = w->parentWidget())
                control = qobject_cast<CToolControl*>(w);
            if (control)
                control->RunCommand(id);
            else
                OnCommand(id);
        });
        return action;
    };
    add(ID_REBUILD_LIST, QStringLiteral("Rebuild list"));
    add(ID_RECALC_ENGDATA, QStringLiteral("Recalculate Engineering Values"));
    add(ID_COPY_ENGDATA, QStringLiteral("Copy selected or all values to clipboard"))->setEnabled(GetSelectedCount() > 0);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* control = qobject_cast<CToolControl*>(w)) {
            menu->addSeparator();
            control->AddPropertiesItem(menu);
            break;
        }
    return menu;
}

void CEngdataListView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = MakeContextMenu();
    menu->exec(event->globalPos());
    delete menu;
}

void CEngdataListView::CopyEngdataToClipboard()
{
    if (!m_engdata)
        return;
    std::int32_t count = 0;
    if (m_engdata->GetRecordCount(&count) != S_OK || count <= 0) {
        ToolRuntimeMessage(this, QStringLiteral("No data to copy!"), MB_OK | MB_ICONSTOP);
        return;
    }
    CCopyClipboardDialog dialog(GetSelectedCount() > 0, this);
    if (RunToolDialog(dialog) != QDialog::Accepted)
        return;
    std::vector<int> rows;
    if (dialog.AllRecords()) {
        rows.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            rows.push_back(i);
    } else {
        rows = GetSelectedRows();
    }
    if (rows.empty())
        return;
    const QString text = EngListClipboardText(m_engdata, rows, dialog.IncludeTimeTag());
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(text);
}

int CEngdataListView::PrintList(QPrinter* printer, const PrintSteps& steps)
{
    const int rows = GetItemCount();
    if (rows <= 0 || !m_engdata)
        return 0;
    ITLVWorkSession* session = nullptr;
    if (m_rawdata && m_rawdata->GetWorkSession(&session) != S_OK)
        session = nullptr;
    m_headerLines = EngListHeaderLines(session);

    m_nCharWidth = QFontMetrics(m_listFont).averageCharWidth();
    m_nRowHeight = GetRowHeight();

    // One screen pixel becomes the printer's pixels by the two devices'
    // pixels per inch, so the list prints at its screen size; the fonts
    // keep their point sizes, which the printer turns into its own pixels.
    const int screenDpi = std::max(1, logicalDpiY());
    const double scale = printer->logicalDpiY() / double(screenDpi);
    const ScreenPageMap map(printer->logicalDpiX() / double(std::max(1, logicalDpiX())), scale,
        printer->logicalDpiY(), screenDpi);
    // The page as a painter on the printer sees it, asked before one is
    // begun: a print of no page begins no file.
    const QRect page(0, 0, printer->width(), printer->height());
    m_nRowsPerPage = EngListRowsPerPage(page.height(), int(m_nRowHeight * scale + 0.5));
    m_pageCount = EngListPageCount(rows, m_nRowsPerPage);
    const QRect area(0, 0, int(page.width() / map.ScaleX()), int(page.height() / map.ScaleY()));
    const std::vector<int> toPrint = PagesToPrint(*printer, m_pageCount);
    if (steps.begin)
        steps.begin(m_pageCount, int(toPrint.size()));
    QPainter painter;
    if (toPrint.empty() || !painter.begin(printer))
        return 0;
    const int printed = DrawPageSequence(*printer, toPrint, steps, [&](int p) {
        painter.save();
        printPage(painter, map, area, p);
        painter.restore();
    });
    painter.end();
    return printed;
}

PrintoutFunction CEngdataListView::printout()
{
    const QPointer<CEngdataListView> list(this);
    return [list](QPrinter& printer, const PrintSteps& steps) { return list ? list->PrintList(&printer, steps) : 0; };
}

void CEngdataListView::printPage(QPainter& painter, const ScreenPageMap& map, const QRect& area, int page)
{
    QFont font = m_listFont;
    font.setPointSizeF(map.PointSize(m_listFont.pointSizeF()));
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setBackgroundMode(Qt::TransparentMode);
    QRect line(area.left() + 2 * m_nCharWidth, area.top(), area.width() - 4 * m_nCharWidth, m_nRowHeight);
    QStringList lines = m_headerLines;
    lines << QStringLiteral("Page %1 of %2").arg(page).arg(m_pageCount);
    for (const QString& text : lines) {
        painter.drawText(map.Map(line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        line.translate(0, m_nRowHeight);
    }

    painter.setFont(font);
    const int left = area.left() + 2 * m_nCharWidth;
    int top = area.top() + 5 * m_nRowHeight;
    const int xWidth = QFontMetrics(m_listFont).horizontalAdvance(QLatin1Char('X'));
    auto drawRow = [&](const std::function<QString(int)>& textOf, bool header) {
        int x = left;
        for (int c = 0; c < GetColumnCount(); ++c) {
            const QRect cell(x, top, GetColumnWidth(c), m_nRowHeight);
            if (header) {
                painter.fillRect(map.Map(cell), palette().button());
                painter.setPen(palette().mid().color());
                painter.drawRect(map.Map(cell).adjusted(0, 0, -1, -1));
            }
            painter.setPen(palette().text().color());
            const QString text = textOf(c);
            if (!text.isEmpty()) {
                Qt::Alignment align = Qt::AlignLeft;
                if (GetColumnAlign(c) == ColumnAlign::Right)
                    align = Qt::AlignRight;
                else if (GetColumnAlign(c) == ColumnAlign::Center)
                    align = Qt::AlignHCenter;
                const int indent = c == 0 ? xWidth / 2 : xWidth;
                painter.drawText(map.Map(cell.adjusted(indent, 0, -xWidth, 0)),
                    align | Qt::AlignVCenter | Qt::TextSingleLine, text);
            }
            x += GetColumnWidth(c);
        }
        top += m_nRowHeight;
    };
    drawRow([this](int c) { return GetColumnTitle(c); }, true);
    const int first = m_nRowsPerPage * (page - 1);
    const int last = std::min(GetItemCount(), m_nRowsPerPage * page);
    for (int row = first; row < last; ++row)
        drawRow([this, row](int c) { return GetCellText(row, c); }, false);
}

bool CEngdataListView::DropStationText(const QString& text)
{
    if (!ApplyDroppedStation(m_engdata, text))
        return false;
    emit StationDropped();
    return true;
}

void CEngdataListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText() && IsStationTransferText(event->mimeData()->text())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CEngdataListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText() && IsStationTransferText(event->mimeData()->text())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CEngdataListView::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasText() && DropStationText(event->mimeData()->text())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool CEngdataListView::OnCommand(int id)
{
    switch (id) {
    case ID_COPY_ENGDATA:
        CopyEngdataToClipboard();
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        ToolPrint(this, id == ID_FILE_PRINT, printout());
        return true;
    case ID_FILE_PRINT_PREVIEW:
        ToolPrintPreview(this, printout());
        return true;
    default:
        return false;
    }
}

bool CEngdataListView::OnUpdateCommand(int id, bool* enabled)
{
    return false;
}
