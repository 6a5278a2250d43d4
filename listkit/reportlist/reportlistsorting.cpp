// Sorting the report list: header clicks, the header menu's sort and
// column commands, and the sort itself.
#include "listkit/reportlist/reportlistview.h"

#include "listkit/reportlist/core/sortkeys.h"
#include "listkit/reportlist/reportbitmapmenu.h"
#include "listkit/reportlist/reportcolumnset.h"
#include "listkit/reportlist/reportheader.h"

#include <QApplication>

// The third case applies when a column set is reported but no m_columnSet object exists; the
// list's own column flags then decide.
bool CReportListView::IsColumnSortable(int position) const
{
    // Without a column set every column sorts; with one, only those flagged
    // and those the set does not define.
    if (!HasColumnSet())
        return true;
    if (m_columnSet) {
        const int index = m_columnSet->FindColumn(GetColumnId(position));
        return index < 0 || (m_columnSet->Column(index).flags & RPTC_SORTABLE) != 0;
    }
    return m_columnFlags.Has(GetColumnId(position), RPTC_SORTABLE);
}

void CReportListView::OnColumnClick(int position)
{
    // A click sorts the opposite way to the header's current direction for that column. For
    // example, a column shown ascending sorts descending.
    if (!(m_style & RPTS_SORTONCLICK) || position < 0 || !IsColumnSortable(position))
        return;
    SortItems(position, !m_header->IsSortAscending(position));
}

void CReportListView::OnSortCommand(bool ascending)
{
    // The column is the one ShowHeaderMenu remembered. It is checked again because the columns may
    // have changed while the menu was open.
    const int position = m_headerClickColumn;
    if (!(m_style & RPTS_SORTONCLICK) || position < 0 || position >= GetColumnCount() || !IsColumnSortable(position))
        return;
    SortItems(position, ascending);
}

void CReportListView::SortItems(int position, bool ascending)
{
    const int id = GetColumnId(position);
    if (id < 0)
        return;
    // Category rows are flattened first, so the permutation runs over plain rows only.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_categorySet)
        FlattenCategories();
    m_header->SetSortColumn(position, ascending);
    // Texts are gathered by column id for each current row. With categories, the null ones are
    // filled from the owner.
    std::vector<QString> texts(static_cast<std::size_t>(m_rows.Count()));
    for (int row = 0; row < m_rows.Count(); ++row)
        texts[static_cast<std::size_t>(row)] = m_rows.Text(row, id);
    if (m_categorySet)
        FillSortTextsFromOwner(texts, id);
    // A currency flag takes precedence over a numeric flag; a column with neither sorts as text.
    const SortKeyKind kind = m_columnFlags.Has(id, RPTC_CURRENCY) ? SortKeyKind::Currency
        : m_columnFlags.Has(id, RPTC_NUMERIC)                     ? SortKeyKind::Numeric
                                                                  : SortKeyKind::Text;
    const std::vector<int> order = SortedRowOrder(texts, kind, ascending);
    m_rows.Permute(order);
    // Selection and focus stay on the rows they were on.
    RowSelection moved;
    int focus = -1;
    // order[i] is the old index of the row now at i. For example, a selected old row 5 that moves
    // to 0 leaves row 0 selected; the anchor then follows the focus.
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        if (m_selection.IsSelected(order[static_cast<std::size_t>(i)]))
            moved.Select(i);
        if (order[static_cast<std::size_t>(i)] == m_focusRow)
            focus = i;
    }
    m_selection = moved;
    m_focusRow = focus;
    m_anchorRow = focus;
    // Categories are rebuilt from the new order. Otherwise the first selected row is scrolled into
    // view, and nothing moves when no row is selected.
    if (m_categorySet)
        ClassifyCategories();
    else
        EnsureVisible(GetFirstSelected(), true);
    viewport()->update();
    QApplication::restoreOverrideCursor();
}

void CReportListView::ShowHeaderMenu(int position, const QPoint& globalPos)
{
    // Remembered for OnSortCommand, which runs after this menu's action fires.
    m_headerClickColumn = position;
    CReportBitmapMenu menu(this);
    menu.setObjectName(QStringLiteral("ReportHeaderMenu"));
    const ReportListForm& form = m_form;
    QAction* ascending = menu.AppendCommand(form.sortAscending, QStringLiteral("Sort ascending"));
    QAction* descending = menu.AppendCommand(form.sortDescending, QStringLiteral("Sort descending"));
    menu.addSeparator();
    QAction* customize = menu.AppendCommand(form.customizeHeader, QStringLiteral("Customize header"));
    QAction* format = menu.AppendCommand(form.headerFormat, QStringLiteral("Header format"));
    menu.LoadToolBarImages(form.toolbarId);
    menu.MakeOwnerDraw(&menu);
    // The callback returns true for commands it decides and false for others. Customize and format
    // need a column set. form refers to m_form, which lives as long as the list.
    menu.UpdateMenuUI(&menu, [this, position, &form](int command, bool& enabled) {
        if (command == form.sortAscending || command == form.sortDescending) {
            enabled = (m_style & RPTS_SORTONCLICK) != 0;
            // The control form goes by the style bit alone.
            if (enabled && !form.control && position >= 0 && position < GetColumnCount())
                enabled = IsColumnSortable(position);
            return true;
        }
        if (command == form.customizeHeader || command == form.headerFormat) {
            enabled = HasColumnSet();
            return true;
        }
        return false;
    });
    connect(ascending, &QAction::triggered, this, [this] { OnSortCommand(true); });
    connect(descending, &QAction::triggered, this, [this] { OnSortCommand(false); });
    connect(customize, &QAction::triggered, this, [this] { OnCustomizeHeader(); });
    connect(format, &QAction::triggered, this, [this] { OnHeaderFormat(); });
    menu.exec(globalPos);
}

void CReportListView::FillSortTextsFromOwner(std::vector<QString>& texts, int id)
{
    // Category lists take their texts from the owner: sort by what shows.
    const int position = FindColumnPosition(id);
    // Only null texts are replaced, so stored texts still win. An id with no position gives a null
    // text from GetCellText.
    for (int row = 0; row < m_rows.Count(); ++row)
        if (texts[static_cast<std::size_t>(row)].isNull())
            texts[static_cast<std::size_t>(row)] = GetCellText(row, position);
}
