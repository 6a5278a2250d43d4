// The report list's columns: the header model is the one record of them.
// Columns are inserted in runs, one pass over the columns for a run, so a
// list of a million columns is built in linear time.
// A column's position is its index in the header model, which is also the
// header's logical index; the header never reorders sections visually on
// its own, so visual and logical indices stay equal and every move goes
// through MoveColumn. Also the column set the list keeps and the header
// menu's column commands.
#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistview.h"

#include <QSignalBlocker>

#include "listkit/reportlist/core/columnmodel.h"
#include "listkit/reportlist/core/rowgeometry.h"

int CReportListView::LogicalOf(int position) const
{
    return m_header->logicalIndex(position);
}

int CReportListView::InsertColumn(int position, const QString& title, ColumnAlign align, int width, int id)
{
    position = InsertColumns(position, 1, align, [width](int) { return width; }, id);
    m_columnModel->SetTitle(position, title);
    return position;
}

int CReportListView::InsertColumns(int position, int count, ColumnAlign align, const ColumnWidthOf& widthOf, int firstId)
{
    position = std::clamp(position, 0, GetColumnCount());
    if (count <= 0)
        return position;
    // The widths wanted, scaled down evenly when they would take the row
    // past the widest row the list can scroll.
    const long long before = m_header->length();
    long long wanted = 0;
    for (int k = 0; k < count; ++k)
        wanted += std::max(0, widthOf(k));
    const long long room = std::max(0LL, reportgeometry::kMaxRowWidth - before);
    m_columnModel->InsertColumns(position, count, firstId, align);
    firstId = m_columnModel->Store().Id(LogicalOf(position));
    // The new columns get their widths, the others keep theirs.
    SizeColumnsInOnePass([&](int p) {
        if (p < position || p >= position + count)
            return m_header->sectionSize(LogicalOf(p));
        return reportgeometry::ScaledColumnWidth(widthOf(p - position), room, wanted);
    });
    for (int k = 0; k < count; ++k)
        if (m_columnFlags.Has(firstId + k, RPTC_FIXEDWIDTH))
            m_header->setSectionResizeMode(LogicalOf(position + k), QHeaderView::Fixed);
    if (m_focusColumn >= position)
        m_focusColumn += count;
    UpdateScrollBars();
    UpdateHeaderGeometry();
    viewport()->update();
    return position;
}

void CReportListView::SetColumnWidths(const std::function<int(int position)>& widthOf)
{
    const int count = GetColumnCount();
    long long wanted = 0;
    for (int p = 0; p < count; ++p)
        wanted += std::max(0, widthOf(p));
    SizeColumnsInOnePass([&](int p) {
        return reportgeometry::ScaledColumnWidth(widthOf(p), reportgeometry::kMaxRowWidth, wanted);
    });
    UpdateScrollBars();
    viewport()->update();
}

void CReportListView::SizeColumnsInOnePass(const std::function<int(int position)>& widthOf)
{
    // The header asks every column its width once and sizes them all in
    // one pass; the list takes no notice of the single resizes.
    // Its resize signal, once a column, is held back meanwhile.
    m_batchColumns = true;
    m_columnModel->SetSizingWidths([&](int logical) { return widthOf(m_header->visualIndex(logical)); });
    {
        const QSignalBlocker quiet(m_header);
        m_header->resizeSections(QHeaderView::ResizeToContents);
    }
    m_columnModel->SetSizingWidths({});
    m_batchColumns = false;
    m_header->viewport()->update();
}

void CReportListView::SetColumnTitleSource(std::function<QString(int id)> source)
{
    m_columnModel->SetTitleSource(std::move(source));
    m_header->viewport()->update();
}

void CReportListView::TakeTitlesFromSource()
{
    m_columnModel->ForgetOwnTitles();
    m_header->viewport()->update();
}

bool CReportListView::DeleteColumn(int position)
{
    if (position < 0 || position >= GetColumnCount())
        return false;
    m_columnModel->RemoveColumnAt(LogicalOf(position));
    if (m_focusColumn == position)
        m_focusColumn = -1;
    else if (m_focusColumn > position)
        --m_focusColumn;
    UpdateScrollBars();
    viewport()->update();
    return true;
}

void CReportListView::DeleteAllColumns()
{
    m_columnModel->RemoveAllColumns();
    m_focusColumn = -1;
    UpdateScrollBars();
    viewport()->update();
}

int CReportListView::GetColumnCount() const
{
    return m_header ? m_header->count() : 0;
}

int CReportListView::GetColumnId(int position) const
{
    if (position < 0 || position >= GetColumnCount())
        return -1;
    return m_columnModel->Store().Id(LogicalOf(position));
}

int CReportListView::FindColumnPosition(int id) const
{
    const int logical = m_columnModel->Store().Find(id);
    return logical < 0 ? -1 : m_header->visualIndex(logical);
}

int CReportListView::GetColumnWidth(int position) const
{
    if (position < 0 || position >= GetColumnCount())
        return 0;
    return m_header->sectionSize(LogicalOf(position));
}

bool CReportListView::SetColumnWidth(int position, int width)
{
    if (position < 0 || position >= GetColumnCount())
        return false;
    width = std::max(0, width);
    m_header->resizeSection(LogicalOf(position), width);
    return GetColumnWidth(position) == width;
}

QString CReportListView::GetColumnTitle(int position) const
{
    if (position < 0 || position >= GetColumnCount())
        return QString();
    return m_columnModel->Title(LogicalOf(position));
}

bool CReportListView::SetColumnTitle(int position, const QString& title)
{
    if (position < 0 || position >= GetColumnCount())
        return false;
    m_columnModel->SetTitle(LogicalOf(position), title);
    return true;
}

ColumnAlign CReportListView::GetColumnAlign(int position) const
{
    if (position < 0 || position >= GetColumnCount())
        return ColumnAlign::Left;
    return m_columnModel->Store().Align(LogicalOf(position));
}

bool CReportListView::MoveColumn(int from, int to)
{
    setFocus();
    const int count = GetColumnCount();
    if (from <= 0 || from >= count)
        return false;
    to = std::clamp(to, 1, count);
    if (to == from || to == from + 1)
        return false;
    // A title of the column's own moves with it; one from the owner stays
    // the owner's.
    const std::optional<QString> title = m_columnModel->Store().OwnTitle(LogicalOf(from));
    const ColumnAlign align = GetColumnAlign(from);
    const int width = GetColumnWidth(from);
    const int id = GetColumnId(from);
    const int sorted = m_header->GetSortColumn();
    const bool ascending = m_header->IsSortAscending(sorted);
    const int focused = m_focusColumn;
    const int finalPosition = to > from ? to - 1 : to;

    m_columnModel->RemoveColumnAt(LogicalOf(from));
    InsertColumns(finalPosition, 1, align, [width](int) { return width; }, id);
    if (title)
        m_columnModel->SetTitle(LogicalOf(finalPosition), *title);

    // Positions between the old and the new place shift by one; the sort
    // arrow and the focused cell stay on their columns.
    auto follow = [&](int p) {
        if (p < 0)
            return p;
        if (p == from)
            return finalPosition;
        if (from < finalPosition && p > from && p <= finalPosition)
            return p - 1;
        if (finalPosition < from && p >= finalPosition && p < from)
            return p + 1;
        return p;
    };
    if (sorted >= 0)
        m_header->SetSortColumn(follow(sorted), ascending);
    m_focusColumn = follow(focused);
    viewport()->update();
    return true;
}

void CReportListView::SetColumnFlags(int id, std::uint32_t flags)
{
    m_columnFlags.Set(id, flags);
    SyncColumnFlagsToHeader(id);
    viewport()->update();
}

void CReportListView::SyncColumnFlagsToHeader(int id)
{
    const int position = FindColumnPosition(id);
    if (position < 0)
        return;
    const bool fixed = m_columnFlags.Has(id, RPTC_FIXEDWIDTH);
    m_header->setSectionResizeMode(LogicalOf(position), fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    m_header->viewport()->update();
}

void CReportListView::ClearColumnFlags(std::uint32_t flags)
{
    m_columnFlags.ClearFlags(flags);
    viewport()->update();
}

void CReportListView::SetColumnSet(std::unique_ptr<CReportColumnSet> set)
{
    m_columnSet = std::move(set);
}

bool CReportListView::HasColumnSet() const
{
    return m_columnSet != nullptr;
}

namespace {
// Runs one of the column dialogs on the list's column set and applies the
// set to the list on OK.
template <typename Dialog>
void EditColumnSet(CReportListView* list, CReportColumnSet* set)
{
    if (!set)
        return;
    set->CaptureFromList(list);
    Dialog dialog(list);
    dialog.SetColumnSet(set);
    if (dialog.exec() == QDialog::Accepted)
        set->ApplyToList(list);
}
}

void CReportListView::OnCustomizeHeader()
{
    EditColumnSet<CReportColumnsDlg>(this, m_columnSet.get());
}

void CReportListView::OnHeaderFormat()
{
    EditColumnSet<CReportColumnFormatDlg>(this, m_columnSet.get());
}
