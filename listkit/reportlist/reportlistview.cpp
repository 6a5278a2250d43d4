/*
 * A hand-painted report list on a Qt scroll area. Rows live in m_rows, whose texts are keyed by
 * column id, while a header view above the viewport holds column widths and order and follows the
 * horizontal scroll. Cell texts and formatting come from m_rows or from the owner, through a text
 * callback, a cell-data callback or a window message sent to the notify target. Geometry maps a
 * row index and a column position to viewport coordinates: the vertical scroll value counts rows
 * and the horizontal one counts pixels. Each row mutation keeps selection, focus, anchor and row
 * categories aligned, then refreshes the scroll ranges and repaints.
 */
#include "listkit/reportlist/reportlistview.h"

#include "listkit/reportlist/core/columnmodel.h"
#include "listkit/reportlist/core/reportcategoryset.h"
#include "listkit/reportlist/core/rowgeometry.h"
#include "listkit/reportlist/reportbitmapmenu.h"
#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reporttipwnd.h"

#include "platform/winmessages.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

// The default view form, with the fields in ReportListForm's declared order. Its control flag is
// false, so printing resets its defaults, the sort menu checks each column and the selection uses
// the palette's highlight.
const ReportListForm ReportListForm::View {
    WM_REQUEST_CELL_DATA,
    WM_CELL_SET_TEXT,
    WM_CELL_NAVIGATE,
    1086,
    ID_REPORT_SORT_ASCENDING,
    ID_REPORT_SORT_DESCENDING,
    ID_REPORT_CUSTOMIZE_HEADER,
    ID_REPORT_HEADER_FORMAT,
    kReportToolbarId,
    "There is no data in this document",
    false,
};

CReportListView::CReportListView(QWidget* parent)
    : CReportListView(ReportListForm::View, parent)
{
}

CReportListView::CReportListView(const ReportListForm& form, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_form(form)
{
    // The header shares the list's column-flag table and takes column ids from the list by visual
    // position.
    m_columnModel = new ReportColumnModel(this);
    m_header = new CReportHeader(this);
    m_header->setModel(m_columnModel);
    m_header->SetColumnFlagTable(&m_columnFlags);
    m_header->SetColumnIdLookup([this](int position) { return GetColumnId(position); });
    // The list moves columns itself (MoveColumn); the header never reorders
    // its sections on its own.
    m_header->setSectionsMovable(false);
    m_header->show();
    m_tip = std::make_unique<CReportTipWnd>();
    m_tip->Create(this);

    const QPalette pal = palette();
    // The cell and list backgrounds both start as the palette's Base colour; each can be changed
    // apart.
    m_cellBackground = pal.color(QPalette::Base);
    m_listBackground = pal.color(QPalette::Base);

    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills its whole clip rectangle itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int oldSize, int newSize) {
        // A run of new columns is sized in one pass, and takes the widths
        // it is given; the list follows once, at its end.
        if (m_batchColumns)
            return;
        const int position = m_header->visualIndex(logical);
        // No column but the first goes below the minimum: a dragged divider
        // stops there, and any other change of width below it (a program's)
        // is refused. Nor does a column grow the row past the widest row
        // the list can scroll.
        const bool tooWide = newSize > oldSize && m_header->length() > reportgeometry::kMaxRowWidth;
        // m_refusingWidth stops the resizeSection below from re-entering this check through its
        // own signal. For example, dragging the second column under the minimum snaps it to
        // kMinColumnWidth, while a program's narrower width restores oldSize.
        if (((position > 0 && newSize < CReportHeader::kMinColumnWidth) || tooWide) && !m_refusingWidth) {
            m_refusingWidth = true;
            m_header->resizeSection(logical, m_header->IsUserDragging() && !tooWide ? CReportHeader::kMinColumnWidth : oldSize);
            m_refusingWidth = false;
            return;
        }
        UpdateScrollBars();
        viewport()->update();
    });
    connect(m_header, &QHeaderView::sectionClicked, this,
        [this](int logical) { OnColumnClick(m_header->visualIndex(logical)); });
    connect(m_header, &CReportHeader::ColumnDropped, this, [this](int source, int target) { MoveColumn(source, target); });
    connect(m_header, &CReportHeader::DragFrameChanged, this, [this](const QRect& frame) {
        // The frame travels over the list's rows, in viewport coordinates.
        const QRect old = m_dragFrame;
        // The frame arrives in the header viewport's coordinates. It is shifted by the offset
        // between the two viewports' global origins.
        m_dragFrame = frame.isEmpty() ? QRect() : frame.translated(viewport()->mapFromGlobal(m_header->viewport()->mapToGlobal(QPoint(0, 0))));
        // The old and new frames are repainted with a pixel of slack, and the whole viewport is
        // repainted once the frame is cleared.
        viewport()->update(old.adjusted(-1, -2, 1, 1));
        viewport()->update(m_dragFrame.adjusted(-1, -1, 1, 1));
        if (frame.isEmpty())
            viewport()->update();
    });
    connect(m_header, &CReportHeader::HeaderRightClicked, this, &CReportListView::ShowHeaderMenu);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { HideTip(); });
    // Scrolling by the user takes the focus.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { setFocus(); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { setFocus(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { HideTip(); });
    // Places the header once here; resize and show events place it again.
    UpdateHeaderGeometry();
}

CReportListView::~CReportListView() = default;

// ---------------------------------------------------------------- style

void CReportListView::ModifyReportStyle(ReportStyle remove, ReportStyle add, unsigned positionFlags)
{
    // Only a non-zero positionFlags rebuilds the scroll ranges and the header's place; otherwise
    // the list only repaints.
    m_style = (m_style & ~remove) | add;
    if (positionFlags != 0) {
        UpdateScrollBars();
        UpdateHeaderGeometry();
    }
    viewport()->update();
}

void CReportListView::SetRowHeight(int height, bool categoryRows)
{
    // A row height is never below 1 pixel.
    height = std::max(1, height);
    if (categoryRows)
        m_categoryRowHeight = height;
    else
        m_rowHeight = height;
    UpdateScrollBars();
    viewport()->update();
}

void CReportListView::SetMinRowWidth(int width)
{
    // The minimum row width only counts while RPTS_MINROWWIDTH is set.
    m_minRowWidth = std::max(0, width);
    UpdateScrollBars();
    viewport()->update();
}

QWidget* CReportListView::GetNotifyTarget() const
{
    // The notify target is the list itself when so set, else the explicit target while it still
    // exists, else the parent.
    if (m_notifyIsSelf)
        return const_cast<CReportListView*>(this);
    return m_notifyTarget ? m_notifyTarget.data() : parentWidget();
}

void CReportListView::SetTextColor(ColorRef color)
{
    // The list's default text colour; cells are painted in the row colours
    // and the owner's answers, so it only reaches what Qt draws itself.
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ColorRefToQColor(color));
    setPalette(pal);
}

void CReportListView::SetTextBkColor(ColorRef color)
{
    m_cellBackground = ColorRefToQColor(color);
    viewport()->update();
}

void CReportListView::SetBkColor(ColorRef color)
{
    m_listBackground = ColorRefToQColor(color);
    viewport()->update();
}

void CReportListView::SetShowSelectionAlways(bool on)
{
    m_showSelectionAlways = on;
    viewport()->update();
}

void CReportListView::SetCellImages(std::vector<QPixmap> images)
{
    m_cellImages = std::move(images);
    viewport()->update();
}

void CReportListView::SetSmallImages(std::vector<QPixmap> images)
{
    m_smallImages = std::move(images);
    viewport()->update();
}

void CReportListView::SetStateImages(std::vector<QPixmap> images)
{
    m_stateImages = std::move(images);
    // The state image width is taken from the first image.
    m_stateImageWidth = m_stateImages.empty() ? 0 : m_stateImages.front().width();
    viewport()->update();
}

bool CReportListView::SetItemImage(int row, int image)
{
    // The row is repainted only when the row store accepts the row; these setters return the
    // store's answer.
    if (!m_rows.SetImage(row, image))
        return false;
    InvalidateRow(row);
    return true;
}

bool CReportListView::SetItemCut(int row, bool cut)
{
    if (!m_rows.SetCut(row, cut))
        return false;
    InvalidateRow(row);
    return true;
}

bool CReportListView::SetItemStateImage(int row, int stateImage)
{
    if (!m_rows.SetStateImage(row, stateImage))
        return false;
    InvalidateRow(row);
    return true;
}

// ---------------------------------------------------------------- rows

void CReportListView::SetItemCount(int count)
{
    HideTip();
    // The row store, categories, selection, focus and anchor are all reset. The category vector is
    // sized only when a category set exists, with every entry -1.
    m_rows.Reset(count);
    m_rowCategory.assign(m_categorySet ? static_cast<std::size_t>(std::max(0, count)) : 0, -1);
    m_selection.Clear();
    m_focusRow = -1;
    m_anchorRow = -1;
    UpdateScrollBars();
    viewport()->update();
}

void CReportListView::ResizeItemCount(int count, bool repaint)
{
    count = std::max(0, count);
    const int before = m_rows.Count();
    if (count == before)
        return;
    if (count > before) {
        // Growing appends rows with item data 0 and leaves the selection alone. Shrinking cuts
        // from the end: going from 10 rows to 7 clears a focus on row 8.
        m_rows.InsertRows(before, std::vector<std::uint32_t>(static_cast<std::size_t>(count - before), 0));
        if (m_categorySet)
            m_rowCategory.resize(static_cast<std::size_t>(count), -1);
    } else {
        HideTip();
        m_rows.RemoveRows(count, before - count);
        if (m_rowCategory.size() > static_cast<std::size_t>(count))
            m_rowCategory.resize(static_cast<std::size_t>(count));
        m_selection.RowsRemoved(count, before - count);
        if (m_focusRow >= count)
            m_focusRow = -1;
        if (m_anchorRow >= count)
            m_anchorRow = -1;
    }
    UpdateScrollBars();
    if (repaint)
        viewport()->update();
}

int CReportListView::InsertItem(int row, std::uint32_t itemData)
{
    // The store returns the row it actually used, and the categories and selection are shifted
    // from there. For example, with the focus on 4, an insert at 2 moves the focus to 5.
    row = m_rows.Insert(row, itemData);
    if (m_categorySet)
        m_rowCategory.insert(m_rowCategory.begin() + row, -1);
    m_selection.RowsInserted(row, 1);
    if (m_focusRow >= row)
        ++m_focusRow;
    UpdateScrollBars();
    viewport()->update();
    return row;
}

bool CReportListView::DeleteItem(int row)
{
    if (!m_rows.Remove(row))
        return false;
    if (row < static_cast<int>(m_rowCategory.size()))
        m_rowCategory.erase(m_rowCategory.begin() + row);
    m_selection.RowsRemoved(row, 1);
    // Deleting the focused row clears the focus; a focus below it moves up by one.
    if (m_focusRow == row)
        m_focusRow = -1;
    else if (m_focusRow > row)
        --m_focusRow;
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void CReportListView::DeleteAllItems()
{
    SetItemCount(0);
}

bool CReportListView::SetItemData(int row, std::uint32_t itemData)
{
    if (!m_rows.SetItemData(row, itemData))
        return false;
    InvalidateRow(row);
    return true;
}

bool CReportListView::SetItemText(int row, int position, const QString& text)
{
    const int id = GetColumnId(position);
    if (id < 0 || !m_rows.SetText(row, id, text))
        return false;
    InvalidateCell(row, position);
    return true;
}

// A negative id or an out-of-range row gives a null string. With a text callback, the callback's
// text is returned, even when empty, and stored texts are not read. A given itemData saves
// rereading it.
QString CReportListView::GetCellText(int row, int position, const std::uint32_t* itemData)
{
    const int id = GetColumnId(position);
    if (id < 0 || row < 0 || row >= m_rows.Count())
        return QString();
    if (m_textCallback) {
        QString text;
        QWidget* owner = m_notifyIsSelf ? this : GetNotifyTarget();
        m_textCallback(owner ? owner : parentWidget(), row, position, id,
            itemData ? *itemData : m_rows.ItemData(row), text);
        return text;
    }
    return m_rows.Text(row, id);
}

QString CReportListView::CellText(int row, int position, std::uint32_t itemData)
{
    return GetCellText(row, position, &itemData);
}

int CReportListView::RequestCellData(CellDataRequest& request)
{
    // The callback takes precedence. Without one, the request is sent as a message to the notify
    // target, and 0 comes back when there is none.
    if (m_cellDataCallback)
        return m_cellDataCallback(parentWidget(), &request);
    return static_cast<int>(SendCellDataRequest(GetNotifyTarget(), m_form.requestMessage, request));
}

qintptr SendCellDataRequest(QObject* target, int message, CellDataRequest& request)
{
    if (!target)
        return 0;
    // The request travels by address, so the receiver writes its answers into the caller's object.
    return SendWindowMessage(target, message, 0, 0, QVariant::fromValue(&request));
}

CellDataRequest* CellDataRequestOf(QEvent* event)
{
    // Returns null unless the event is a window message whose payload holds a CellDataRequest
    // pointer.
    const WindowMessageEvent* message = WindowMessageEvent::from(event);
    if (!message || message->payload().metaType() != QMetaType::fromType<CellDataRequest*>())
        return nullptr;
    return message->payload().value<CellDataRequest*>();
}

// ---------------------------------------------------------------- selection

void CReportListView::SetFocusedRow(int row)
{
    // A row past the end becomes the last row, which is -1 on an empty list. Both the old and new
    // focus rows are repainted.
    if (row >= m_rows.Count())
        row = m_rows.Count() - 1;
    if (row == m_focusRow)
        return;
    InvalidateRow(m_focusRow);
    m_focusRow = row < 0 ? -1 : row;
    InvalidateRow(m_focusRow);
}

void CReportListView::SetFocusedColumn(int position)
{
    // A position past the end becomes the last column. The focused cell is repainted before and
    // after the change.
    if (position >= GetColumnCount())
        position = GetColumnCount() - 1;
    if (position == m_focusColumn)
        return;
    InvalidateCell(m_focusRow, m_focusColumn);
    m_focusColumn = position < 0 ? -1 : position;
    InvalidateCell(m_focusRow, m_focusColumn);
}

void CReportListView::SetRowSelected(int row, bool selected)
{
    // Out-of-range rows and unchanged states neither repaint nor emit SelectionChanged.
    if (row < 0 || row >= m_rows.Count() || m_selection.IsSelected(row) == selected)
        return;
    if (selected)
        m_selection.Select(row);
    else
        m_selection.Deselect(row);
    InvalidateRow(row);
    emit SelectionChanged();
}

void CReportListView::SelectRange(int first, int last)
{
    if (m_rows.Count() == 0)
        return;
    // Both ends are clamped into the list; they are passed to SelectRange in the order given.
    first = std::clamp(first, 0, m_rows.Count() - 1);
    last = std::clamp(last, 0, m_rows.Count() - 1);
    m_selection.SelectRange(first, last);
    viewport()->update();
    emit SelectionChanged();
}

void CReportListView::ClearSelection()
{
    if (m_selection.IsEmpty())
        return;
    m_selection.Clear();
    viewport()->update();
    emit SelectionChanged();
}

// ---------------------------------------------------------------- geometry

int CReportListView::GetTopIndex() const
{
    // The vertical scroll value counts rows, not pixels.
    return verticalScrollBar()->value();
}

void CReportListView::SetTopIndex(int row)
{
    verticalScrollBar()->setValue(row);
}

int CReportListView::GetCountPerPage() const
{
    return reportgeometry::PageRows(RowHeightNow(), viewport()->height());
}

bool CReportListView::EnsureVisible(int row, bool partialOk)
{
    if (row < 0 || row >= m_rows.Count())
        return false;
    // With partialOk, a row already among the visible rows returns true without scrolling.
    // Otherwise the top row is moved so that the row shows.
    const int top = GetTopIndex();
    if (partialOk) {
        const auto visible = reportgeometry::VisibleRows(top, m_rows.Count(), RowHeightNow(), viewport()->height());
        if (row >= visible.first && row < visible.end())
            return true;
    }
    SetTopIndex(reportgeometry::TopRowToShow(row, top, GetCountPerPage()));
    return true;
}

bool CReportListView::EnsureColumnVisible(int position)
{
    // A column narrower than kMinCellWidth is not scrolled to. Its left edge is taken in viewport
    // coordinates, and the scroll moves by the computed dx.
    if (position < 0 || position >= GetColumnCount() || GetColumnWidth(position) < reportgeometry::kMinCellWidth)
        return false;
    const int left = ColumnLeftInRow(position) - horizontalScrollBar()->value();
    const int dx = reportgeometry::ScrollToShowColumn(left, left + GetColumnWidth(position), viewport()->width());
    if (dx != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    return true;
}

int CReportListView::TotalColumnWidth() const
{
    return GetColumnCount() > 0 ? m_header->length() : 0;
}

int CReportListView::ColumnLeftInRow(int position) const
{
    // Gives 0 for position 0 or below and the total width past the last column; otherwise the left
    // of that section.
    const int count = GetColumnCount();
    if (position <= 0 || count == 0)
        return 0;
    if (position >= count)
        return TotalColumnWidth();
    return m_header->sectionPosition(LogicalOf(position));
}

int CReportListView::ColumnAtRowX(int x) const
{
    const int count = GetColumnCount();
    if (count == 0 || x < 0 || x > TotalColumnWidth())
        return -1;
    // The header finds the column whose span [left, right) holds x in
    // logarithmic time; a point on right edges belongs to the first column
    // ending there.
    int position = x == TotalColumnWidth() ? count : m_header->visualIndexAt(x - m_header->offset());
    if (position < 0)
        return -1;
    while (position > 0 && ColumnLeftInRow(position) == x)
        --position;
    return position;
}

int CReportListView::RowTopY(int row) const
{
    // Rows above the top row get negative y.
    return (row - GetTopIndex()) * RowHeightNow();
}

QRect CReportListView::GetRowRect(int row) const
{
    int width = TotalColumnWidth();
    if (m_style & RPTS_MINROWWIDTH)
        width = std::max(width, m_minRowWidth);
    // The rectangle starts at minus the scroll, so it is in viewport coordinates, and is widened
    // to the minimum row width when that style is set.
    return QRect(-horizontalScrollBar()->value(), RowTopY(row), width, RowHeightNow());
}

std::vector<ReportColumnLayout> CReportListView::ColumnLayout() const
{
    // The first column (always: it carries the row's first request) and the
    // columns that reach into the viewport; a row paints nothing else.
    std::vector<ReportColumnLayout> columns;
    const int count = GetColumnCount();
    if (count == 0)
        return columns;
    const int origin = -horizontalScrollBar()->value();
    auto add = [&](int p) {
        ReportColumnLayout c;
        c.position = p;
        c.id = GetColumnId(p);
        c.left = origin + ColumnLeftInRow(p);
        c.width = GetColumnWidth(p);
        c.align = GetColumnAlign(p);
        c.image = m_columnFlags.Has(c.id, RPTC_IMAGE);
        columns.push_back(c);
    };
    add(0);
    // (Scrolled right of every column, as a row narrower than the minimum
    // row width can be, there is none.)
    const int at = ColumnAtRowX(std::max(0, -origin));
    const int first = at < 0 ? count : std::max(1, at);
    const int right = viewport()->width() - origin;
    for (int p = first; p < count && ColumnLeftInRow(p) < right; ++p)
        add(p);
    return columns;
}

int CReportListView::SubItemHitTest(const QPoint& point, int* position) const
{
    if (position)
        *position = -1;
    // Returns -1, and position -1, when no row lies under the point. The column is looked up at
    // the point's x in row coordinates.
    const int row = reportgeometry::RowAtY(point.y(), GetTopIndex(), m_rows.Count(), RowHeightNow(), viewport()->height());
    if (row < 0)
        return -1;
    if (position)
        *position = ColumnAtRowX(point.x() + horizontalScrollBar()->value());
    return row;
}

bool CReportListView::GetSubItemRect(int row, int position, QRect& rect) const
{
    if (row < 0 || row >= m_rows.Count() || position < 0 || position >= GetColumnCount())
        return false;
    const auto r = reportgeometry::CellRect(ColumnLeftInRow(position) - horizontalScrollBar()->value(),
        GetColumnWidth(position), RowTopY(row), RowHeightNow());
    // When CellRect gives no rectangle, the call fails and rect is left unchanged.
    if (!r)
        return false;
    rect = *r;
    return true;
}

void CReportListView::InvalidateRow(int row)
{
    if (row < 0 || row >= m_rows.Count())
        return;
    // Repaints the row's whole stripe across the viewport's width, whatever the row's own width.
    viewport()->update(QRect(0, RowTopY(row), viewport()->width(), RowHeightNow()));
}

void CReportListView::InvalidateCell(int row, int position)
{
    QRect r;
    // The cell is repainted with one extra pixel right and below. When there is no cell rectangle,
    // the whole row is repainted, and rows out of range are ignored.
    if (GetSubItemRect(row, position, r))
        viewport()->update(r.adjusted(0, 0, 1, 1));
    else
        InvalidateRow(row);
}

// ---------------------------------------------------------------- scrolling

void CReportListView::UpdateScrollBars()
{
    const int page = GetCountPerPage();
    QScrollBar* v = verticalScrollBar();
    // The vertical bar works in rows, with a page of rows. The horizontal bar works in pixels of
    // row width beyond the viewport: for example, a 900 width in a 600 viewport gives a range of 0
    // to 300.
    v->setRange(0, reportgeometry::MaxTopRow(m_rows.Count(), page));
    v->setPageStep(page);
    v->setSingleStep(1);
    int width = TotalColumnWidth();
    if (m_style & RPTS_MINROWWIDTH)
        width = std::max(width, m_minRowWidth);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, width - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    if (m_style & RPTS_SCROLLBARS) {
        // The control form governs its vertical bar alone, as the rows come
        // and go; its horizontal bar is the list's own, also when empty.
        if (m_form.control)
            ApplyOwnScrollBars();
        else
            h->setEnabled(m_rows.Count() > 0);
    }
    // The header offset is synced last, since the range changes above can clamp the horizontal
    // value.
    m_header->setOffset(h->value());
}

void CReportListView::UpdateHeaderGeometry()
{
    const int height = m_header->sizeHint().height();
    // The header's height is reserved as the top viewport margin, and the header is placed in that
    // band, as wide as the viewport.
    setViewportMargins(0, height, 0, 0);
    const QRect vg = viewport()->geometry();
    m_header->setGeometry(vg.left(), vg.top() - height, vg.width(), height);
}

void CReportListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateHeaderGeometry();
    UpdateScrollBars();
}

void CReportListView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    UpdateHeaderGeometry();
    UpdateScrollBars();
}

void CReportListView::scrollContentsBy(int dx, int dy)
{
    // The whole viewport is repainted rather than scrolled, and only a horizontal move shifts the
    // header.
    HideTip();
    if (dx != 0)
        m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

// ---------------------------------------------------------------- painting

ReportRowImages CReportListView::RowImages() const
{
    ReportRowImages images;
    // Empty image lists are passed as null pointers.
    images.small = m_smallImages.empty() ? nullptr : &m_smallImages;
    images.state = m_stateImages.empty() ? nullptr : &m_stateImages;
    images.stateWidth = m_stateImageWidth;
    images.background = m_listBackground;
    return images;
}

ReportPaintColors CReportListView::PaintColors() const
{
    const QPalette pal = palette();
    ReportPaintColors c;
    // The control form shows its selection light grey.
    c.highlight = m_form.control ? QColor(0xC0, 0xC0, 0xC0) : pal.color(QPalette::Active, QPalette::Highlight);
    c.highlightText = pal.color(QPalette::Active, QPalette::HighlightedText);
    c.buttonText = pal.color(QPalette::ButtonText);
    c.cellBackground = m_cellBackground;
    // Rows under categories draw their grid with the dark pen.
    if (m_categorySet)
        c.lightGrid = c.darkGrid;
    return c;
}

void CReportListView::paintEvent(QPaintEvent* event)
{
    // With no rows, only the grey empty-list text is painted, centred at the top.
    QPainter p(viewport());
    const QRect clip = event->rect();
    if (m_rows.Count() == 0) {
        p.fillRect(clip, m_cellBackground);
        // An empty list shows one line of grey text at its top and nothing else.
        p.setFont(font());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        const QRect area(0, 2, viewport()->width(), fontMetrics().height());
        p.drawText(area, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine),
            QString::fromLatin1(m_form.emptyText));
        return;
    }
    // Rows fill themselves in the cell background; the list's own
    // background shows below and right of them.
    p.fillRect(clip, m_listBackground);
    PaintContext context;
    context.columns = ColumnLayout();
    ReportRowSource& source = *this;
    context.painter = std::make_unique<ReportRowPainter>(
        source, m_style, m_controlId, PaintColors(), ReportPaintFonts::From(font()));
    context.painter->SetCellImages(&m_cellImages);
    context.painter->SetRowImages(RowImages());
    context.painter->SetAskSelectedRows(m_categorySet != nullptr || m_form.control);
    context.painter->SetControlForm(m_form.control);
    // m_paint points at this stack context only during the row loop. DrawItem calls made at other
    // times build their own painter and layout.
    m_paint = &context;
    const auto visible = reportgeometry::VisibleRows(GetTopIndex(), m_rows.Count(), RowHeightNow(), viewport()->height());
    for (int row = visible.first; row < visible.end(); ++row) {
        const QRect rowRect = GetRowRect(row);
        // Rows wholly outside the clip rectangle are skipped. The drag frame is drawn last, over
        // the rows.
        if (rowRect.bottom() < clip.top() || rowRect.top() > clip.bottom())
            continue;
        if (m_categorySet)
            DrawCategoryItem(p, row, rowRect, clip);
        else
            DrawItem(p, row, rowRect, clip);
    }
    m_paint = nullptr;
    if (!m_dragFrame.isEmpty()) {
        // The frame of a column being dragged on the header.
        p.setPen(QPen(palette().color(QPalette::Shadow), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_dragFrame.adjusted(1, 1, -1, -1));
    }
}

void CReportListView::DrawItem(QPainter& painter, int row, const QRect& rowRect, const QRect& clip)
{
    ReportRowState state;
    state.row = row;
    state.itemData = m_rows.ItemData(row);
    state.rect = rowRect;
    // A selected row shows as selected only while the list has focus or SetShowSelectionAlways is
    // on. The clip's right edge is passed as exclusive.
    state.selected = m_selection.IsSelected(row) && (hasFocus() || m_showSelectionAlways);
    state.focused = row == m_focusRow;
    state.focusedColumn = m_focusColumn;
    state.clipLeft = clip.left();
    state.clipRight = clip.right() + 1;
    state.image = m_rows.Image(row);
    state.stateImage = m_rows.StateImage(row);
    state.cut = m_rows.Cut(row);
    if (m_paint) {
        m_paint->painter->PaintRow(painter, m_paint->columns, state);
        return;
    }
    ReportRowPainter rowPainter(*this, m_style, m_controlId, PaintColors(), ReportPaintFonts::From(font()));
    rowPainter.SetCellImages(&m_cellImages);
    rowPainter.SetRowImages(RowImages());
    rowPainter.PaintRow(painter, ColumnLayout(), state);
}
