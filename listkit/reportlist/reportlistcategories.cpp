// Categories of the report list: header rows that group the rows, their
// toggling and their painting.
#include "listkit/reportlist/core/reportcategoryset.h"
#include "listkit/reportlist/reportlistview.h"
#include "listkit/widgets/draw3drect.h"

#include <QPainter>

#include <algorithm>
#include <QScrollBar>

int CReportListView::RowHeightNow() const
{
    return m_categorySet ? m_categoryRowHeight : m_rowHeight;
}

void CReportListView::SetCategorySet(std::unique_ptr<CReportCategorySet> set)
{
    if (m_categorySet && !set)
        FlattenCategories();
    m_categorySet = std::move(set);
    m_rowCategory.assign(m_categorySet ? static_cast<std::size_t>(m_rows.Count()) : 0, -1);
    if (m_categorySet)
        ClassifyCategories();
    UpdateScrollBars();
    viewport()->update();
}

void CReportListView::ShowCategoryRows(const std::vector<ReportCategoryRow>& rows)
{
    HideTip();
    m_rows.Reset(static_cast<int>(rows.size()));
    m_rowCategory.assign(rows.size(), -1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m_rows.SetItemData(static_cast<int>(i), rows[i].itemData);
        m_rowCategory[i] = rows[i].category;
    }
    m_selection.Clear();
    m_focusRow = -1;
    m_anchorRow = -1;
    UpdateScrollBars();
    viewport()->update();
}

void CReportListView::ClassifyCategories()
{
    if (!m_categorySet)
        return;
    // Only ordinary rows are classified; header rows are made anew.
    std::vector<std::uint32_t> data;
    for (int row = 0; row < m_rows.Count(); ++row)
        if (FindCategory(row) < 0)
            data.push_back(m_rows.ItemData(row));
    ShowCategoryRows(m_categorySet->Classify(data));
}

void CReportListView::FlattenCategories()
{
    if (m_categorySet)
        ShowCategoryRows(m_categorySet->Flatten());
}

int CReportListView::FindCategory(int row) const
{
    if (!m_categorySet || row < 0 || row >= static_cast<int>(m_rowCategory.size()))
        return -1;
    return m_rowCategory[static_cast<std::size_t>(row)];
}

bool CReportListView::ToggleCategory(int row)
{
    const int category = FindCategory(row);
    if (category < 0)
        return false;
    HideTip();
    ReportCategory& c = m_categorySet->Category(category);
    // The member rows go in or out as one block, so that a category of any
    // size toggles in time linear in its size.
    const int first = row + 1;
    if (c.expanded) {
        const int n = CReportCategorySet::CollapseCount(m_rowCategory, row);
        m_rows.RemoveRows(first, n);
        m_rowCategory.erase(m_rowCategory.begin() + first, m_rowCategory.begin() + first + n);
        m_selection.RowsRemoved(first, n);
        if (m_focusRow >= first + n)
            m_focusRow -= n;
        else if (m_focusRow >= first)
            m_focusRow = -1;
        if (m_anchorRow >= first + n)
            m_anchorRow -= n;
        else if (m_anchorRow >= first)
            m_anchorRow = -1;
    } else {
        const std::vector<std::uint32_t>& members = c.members;
        const int n = static_cast<int>(members.size());
        m_rows.InsertRows(first, members);
        m_rowCategory.insert(m_rowCategory.begin() + first, members.size(), -1);
        m_selection.RowsInserted(first, n);
        if (m_focusRow >= first)
            m_focusRow += n;
        if (m_anchorRow >= first)
            m_anchorRow += n;
    }
    c.expanded = !c.expanded;
    UpdateScrollBars();
    if (m_style & RPTS_SCROLLBARS)
        ApplyOwnScrollBars();
    viewport()->update();
    return true;
}

int CReportListView::AddItemToCategories(std::uint32_t itemData)
{
    if (!m_categorySet)
        return InsertItem(m_rows.Count(), itemData);
    // Categories are kept by index, so nothing the callback does to them can
    // leave a header row pointing at a stale category.
    int inserted = -1;
    for (const int category : m_categorySet->AddItem(itemData)) {
        const ReportCategory& c = m_categorySet->Category(category);
        auto header = std::find(m_rowCategory.begin(), m_rowCategory.end(), category);
        int headerRow = static_cast<int>(header - m_rowCategory.begin());
        if (header == m_rowCategory.end()) {
            headerRow = InsertItem(m_rows.Count(), 0);
            m_rowCategory[static_cast<std::size_t>(headerRow)] = category;
        } else {
            InvalidateRow(headerRow); // its element count changed
        }
        // An expanded category shows its new member right below its header
        // (a new category too, so that "expanded" and the rows agree).
        if (c.expanded && !c.members.empty() && c.members.back() == itemData)
            inserted = InsertItem(headerRow + 1, itemData);
    }
    return inserted;
}

void CReportListView::ApplyOwnScrollBars()
{
    // Both bars stay in place; each is enabled only when there is
    // something to scroll to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setEnabled(m_rows.Count() >= GetCountPerPage());
    horizontalScrollBar()->setEnabled(TotalColumnWidth() >= m_minRowWidth);
}

void CReportListView::DrawCategoryItem(QPainter& p, int row, const QRect& rowRect, const QRect& clip)
{
    const QColor face = palette().color(QPalette::Button);
    const QColor dark(0x80, 0x80, 0x80);
    const bool selected = m_selection.IsSelected(row) && (hasFocus() || m_showSelectionAlways);
    const int category = FindCategory(row);
    const int x = rowRect.left();
    if (category >= 0) {
        p.save();
        p.fillRect(rowRect, selected ? PaintColors().highlight : face);
        const ReportCategory& c = m_categorySet->Category(category);
        const int top = rowRect.top() + (rowRect.height() - 12) / 2;
        const QRect box(x + 3, top, 12, 12);
        p.fillRect(box, QColor(0xC0, 0xC0, 0xC0));
        // Outer 3D frame white and black, inner one light and dark grey.
        Draw3dRect(p, box, Qt::white, Qt::black);
        Draw3dRect(p, box.adjusted(1, 1, -1, -1), QColor(0xC0, 0xC0, 0xC0), dark);
        p.setPen(Qt::black);
        p.drawLine(x + 5, top + 5, x + 11, top + 5);
        if (!c.expanded)
            p.drawLine(x + 8, top + 2, x + 8, top + 8);
        p.setPen(dark);
        p.drawLine(c.expanded ? x + 16 : x, rowRect.bottom(), rowRect.right() - 1, rowRect.bottom());
        p.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::ButtonText));
        p.setFont(font());
        p.drawText(QRect(x + 20, rowRect.top(), std::max(0, rowRect.right() - x - 20), rowRect.height()),
            int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), CReportCategorySet::HeaderText(c));
        p.restore();
        return;
    }
    DrawItem(p, row, rowRect, clip);
    // The first column is a gutter.
    QRect first;
    if (GetColumnCount() > 0 && GetSubItemRect(row, 0, first)) {
        p.save();
        p.fillRect(QRect(QPoint(0, rowRect.top()), QPoint(first.right(), rowRect.bottom())), face);
        p.setPen(dark);
        p.drawLine(first.right(), rowRect.top(), first.right(), rowRect.bottom());
        if (row == m_focusRow) {
            // The focused row is framed right of the gutter.
            QPen dotted(Qt::black, 1, Qt::DotLine);
            p.setPen(dotted);
            p.drawRect(QRect(QPoint(first.right() + 1, rowRect.top()), QPoint(rowRect.right() - 1, rowRect.bottom() - 1)));
        }
        p.restore();
    }
}
