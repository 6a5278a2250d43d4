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
#include "listkit/reportlist/listprintout.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QPrinter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

bool g_usDate = false;

// A text's width in a font as the sum of its characters' advances, each
// measured once (a list may have millions of cells to measure): as wide as
// the text drawn, a kerned pair a little wider.
class TextWidths {
public:
    explicit TextWidths(const QFont& font)
        : m_metrics(font)
    {
        m_advances.fill(-1);
    }
    int operator()(const QString& text)
    {
        double width = 0;
        for (const QChar c : text) {
            if (c.unicode() >= m_advances.size()) {
                width += m_metrics.horizontalAdvance(c);
                continue;
            }
            double& advance = m_advances[c.unicode()];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            width += advance;
        }
        return int(std::ceil(width));
    }

private:
    QFontMetricsF m_metrics;
    std::array<double, 256> m_advances;
};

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
    // Records can change without a word to the tools (a download's come
    // one by one), and another may recalculate the values: while shown,
    // the list looks at its store and paints anew, following it, when it
    // lags. A look costs a few calls, whatever the number of records.
    m_lookAtStore = new QTimer(this);
    m_lookAtStore->setObjectName(QStringLiteral("Engineering Data Follower"));
    m_lookAtStore->setInterval(LookAtStoreMs);
    connect(m_lookAtStore, &QTimer::timeout, this, [this] {
        if (LagsStore())
            viewport()->update();
    });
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

bool CEngdataListView::RecalculateLaggingValues()
{
    BOOL dirty = FALSE;
    if (!m_engdata || m_engdata->IsDirty(&dirty) != S_OK || !dirty)
        return false;
    m_recalculationFailed = !RecalculateToolEngdata(this, m_engdata);
    return true;
}

bool CEngdataListView::LagsStore() const
{
    if (!m_engdata)
        return false;
    // Values that could not be recalculated are not tried again at every
    // look: the user was told, and the list shows the last ones.
    BOOL dirty = FALSE;
    if (!m_recalculationFailed && m_engdata->IsDirty(&dirty) == S_OK && dirty)
        return true;
    return PlanEngListFollowUp({ GetItemCount(), m_filledChannels }, EngListShapeOf(m_engdata)) != EngListFollowUp::None;
}

void CEngdataListView::showEvent(QShowEvent* event)
{
    CReportListView::showEvent(event);
    m_lookAtStore->start();
}

void CEngdataListView::hideEvent(QHideEvent* event)
{
    m_lookAtStore->stop();
    CReportListView::hideEvent(event);
}

void CEngdataListView::FillEngdataList()
{
    // The counts of a store that lags are those of its last calculation:
    // the rows are those of the records as they stand.
    RecalculateLaggingValues();
    FillFromStore();
}

bool CEngdataListView::FollowEngdata(bool repaint)
{
    if (!m_engdata)
        return false;
    const bool recalculated = RecalculateLaggingValues();
    // The counts and the station alone: nothing of the fill's titles or
    // formula checks while only the number of records changed.
    const EngListShape wanted = EngListShapeOf(m_engdata);
    switch (PlanEngListFollowUp({ GetItemCount(), m_filledChannels }, wanted)) {
    case EngListFollowUp::None:
        return recalculated;
    case EngListFollowUp::Rows:
        ResizeItemCount(wanted.rows, repaint);
        return true;
    case EngListFollowUp::Refill:
        FillFromStore();
        return true;
    }
    return true;
}

void CEngdataListView::FillFromStore()
{
    DeleteAllItems();
    const EngListFill plan = PlanEngListFill(m_engdata);
    m_filledChannels = plan.fill ? plan.channels : 0;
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
    // The rows cost nothing each (their texts are asked for when painted):
    // there is no redraw to hold back while they are made.
    ToolWaitCursor wait;
    SetItemCount(plan.rows);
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
    // Before anything is painted: the values recalculated where they lag
    // (the rows ask for their texts when painted, so they show the new
    // values), and the rows and columns made to follow the counts of any
    // recalculation since the last paint, this one's or another's. This
    // paint shows what that changed; a paint of a part of the list (a
    // scroll's strip) asks for one more of the whole, but that one asks
    // for none, however many records came meanwhile: records that keep
    // coming (a download's) never keep the list painting.
    const bool followed = FollowEngdata(false);
    const bool whole = viewport()->visibleRegion().subtracted(event->region()).isEmpty();
    if (followed && !whole && !std::exchange(m_repaintAsked, true))
        viewport()->update();
    else
        m_repaintAsked = false;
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
    // The records as they stand; the rows selected that still exist.
    FollowEngdata();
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
    // The records as they stand, whether or not the list was painted since
    // they changed.
    FollowEngdata();
    const int rows = GetItemCount();
    if (rows <= 0 || !m_engdata)
        return 0;
    ITLVWorkSession* session = nullptr;
    if (m_rawdata && m_rawdata->GetWorkSession(&session) != S_OK)
        session = nullptr;
    m_headerLines = EngListHeaderLines(session);

    const QFontMetrics metrics(m_listFont);
    m_nCharWidth = metrics.averageCharWidth();
    m_nRowHeight = GetRowHeight();
    TextWidths widthOf(m_listFont);
    auto measure = [&widthOf](const QString& text) { return widthOf(text); };

    // Every column prints as wide as the list shows it, or wider where its
    // title or its widest text needs more (a column the user narrowed, a
    // value longer than its title), so that each text prints whole within
    // its column.
    const int columns = GetColumnCount();
    const EngListTextExtents extents = MeasureEngListTexts(m_engdata, rows, columns, g_usDate, m_invalidFormula, measure);
    const int xWidth = metrics.horizontalAdvance(QLatin1Char('X'));
    ListPrintout out;
    out.header = m_headerLines;
    out.font = m_listFont;
    out.charWidth = m_nCharWidth;
    out.rowHeight = m_nRowHeight;
    out.screenDpiX = logicalDpiX();
    out.screenDpiY = logicalDpiY();
    for (int p = 0; p < columns; ++p) {
        const int indents = 2 * ListPrintCellIndent(p, xWidth);
        out.widths.push_back(std::max({ GetColumnWidth(p), widthOf(GetColumnTitle(p)) + indents,
            extents.widest[std::size_t(p)] + indents }));
    }
    // The texts are the list's by position; column 1 shows the times.
    out.idOf = [](int p) { return p; };
    out.timeId = 1;
    out.rows = rows;
    out.rowAt = [&extents](int row) {
        const std::size_t r = std::size_t(row);
        return RecordPrintLayout::Row { extents.lengths[r], bool(extents.timed[r]) };
    };
    out.titleOf = [this](int c) { return GetColumnTitle(c); };
    out.textOf = [this](int row, int c) { return GetCellText(row, c); };
    out.alignOf = [this](int c) { return ColumnTextAlignment(GetColumnAlign(c)); };
    out.indent = xWidth;
    // Titles on the header's face; the list at its screen size, squeezed
    // down to a legible size where too wide for the page, and past that
    // in bands of channels; rows per page rounded up.
    out.titles = ListPrintout::Titles::Framed;
    out.fit = RecordPrintLayout::Fit { 1.0, false };
    PrintSteps counted = steps;
    counted.begin = [this, &steps](int pages, int chosen) {
        m_pageCount = pages;
        if (steps.begin)
            steps.begin(pages, chosen);
    };
    return PrintListPages(*printer, out, counted);
}

PrintoutFunction CEngdataListView::printout()
{
    const QPointer<CEngdataListView> list(this);
    return [list](QPrinter& printer, const PrintSteps& steps) { return list ? list->PrintList(&printer, steps) : 0; };
}

bool CEngdataListView::DropStationText(const QString& text)
{
    if (!ApplyDroppedStation(m_engdata, text))
        return false;
    // Values that could not be recalculated for the new station lag: the
    // user is told.
    BOOL dirty = FALSE;
    if (m_engdata->IsDirty(&dirty) == S_OK && dirty)
        RecalculateToolEngdata(this, m_engdata);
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
