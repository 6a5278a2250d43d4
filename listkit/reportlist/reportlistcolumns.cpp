// The report list's columns: the header model is the one record of them.
// A column's position is its index in the header model, which is also the
// header's logical index; the header never reorders sections visually on
// its own, so visual and logical indices stay equal and every move goes
// through MoveColumn. Also the column set the list keeps and the header
// menu's column commands.
#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistview.h"

#include <QStandardItemModel>

namespace {
constexpr int kColumnIdRole = Qt::UserRole + 1;
constexpr int kColumnAlignRole = Qt::UserRole + 2;
}

int CReportListView::LogicalOf(int position) const
{
    return m_header->logicalIndex(position);
}

int CReportListView::InsertColumn(int position, const QString& title, ColumnAlign align, int width, int id)
{
    const int count = GetColumnCount();
    position = std::clamp(position, 0, count);
    if (id < 0) {
        id = 0;
        for (int p = 0; p < count; ++p)
            id = std::max(id, GetColumnId(p) + 1);
    }
    auto* item = new QStandardItem(title);
    item->setData(id, kColumnIdRole);
    item->setData(static_cast<int>(align), kColumnAlignRole);
    item->setData(QVariant::fromValue(int(ColumnTextAlignment(align) | Qt::AlignVCenter)), Qt::TextAlignmentRole);
    m_headerModel->insertColumn(position);
    m_headerModel->setHorizontalHeaderItem(position, item);
    m_insertingColumn = true;
    m_header->resizeSection(LogicalOf(position), std::max(0, width));
    m_insertingColumn = false;
    SyncColumnFlagsToHeader(id);
    if (m_focusColumn >= position)
        ++m_focusColumn;
    UpdateScrollBars();
    UpdateHeaderGeometry();
    viewport()->update();
    return position;
}

bool CReportListView::DeleteColumn(int position)
{
    if (position < 0 || position >= GetColumnCount())
        return false;
    m_headerModel->removeColumn(LogicalOf(position));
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
    m_headerModel->setColumnCount(0);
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
    const QStandardItem* item = m_headerModel->horizontalHeaderItem(LogicalOf(position));
    return item ? item->data(kColumnIdRole).toInt() : -1;
}

int CReportListView::FindColumnPosition(int id) const
{
    for (int p = 0; p < GetColumnCount(); ++p)
        if (GetColumnId(p) == id)
            return p;
    return -1;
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
    const QStandardItem* item = m_headerModel->horizontalHeaderItem(LogicalOf(position));
    return item ? item->text() : QString();
}

bool CReportListView::SetColumnTitle(int position, const QString& title)
{
    if (position < 0 || position >= GetColumnCount())
        return false;
    if (QStandardItem* item = m_headerModel->horizontalHeaderItem(LogicalOf(position)))
        item->setText(title);
    return true;
}

ColumnAlign CReportListView::GetColumnAlign(int position) const
{
    if (position < 0 || position >= GetColumnCount())
        return ColumnAlign::Left;
    const QStandardItem* item = m_headerModel->horizontalHeaderItem(LogicalOf(position));
    return item ? static_cast<ColumnAlign>(item->data(kColumnAlignRole).toInt()) : ColumnAlign::Left;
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
    const QString title = GetColumnTitle(from);
    const ColumnAlign align = GetColumnAlign(from);
    const int width = GetColumnWidth(from);
    const int id = GetColumnId(from);
    const int sorted = m_header->GetSortColumn();
    const bool ascending = m_header->IsSortAscending(sorted);
    const int focused = m_focusColumn;
    const int finalPosition = to > from ? to - 1 : to;

    m_headerModel->removeColumn(LogicalOf(from));
    InsertColumn(finalPosition, title, align, width, id);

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
