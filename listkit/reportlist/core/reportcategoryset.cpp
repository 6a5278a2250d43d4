/*
 * Sorts rows into named categories and lays them out as header and member rows. Classify resets
 * the members and has the row callback, the whole-list callback or neither fill them, keeping the
 * rows' item data and a per-row cache; AddItem extends that state by one row, and Rebuild, Flatten
 * and MemberRows read it.
 */
#include "listkit/reportlist/core/reportcategoryset.h"

CReportCategorySet::CReportCategorySet(RowCallback rowCallback, ListCallback listCallback, void* user)
    : m_rowCallback(std::move(rowCallback))
    , m_listCallback(std::move(listCallback))
    , m_user(user)
{
}

int CReportCategorySet::AddCategory(const QString& name, bool expanded)
{
    ReportCategory c;
    c.name = name;
    c.expanded = expanded;
    m_categories.push_back(std::move(c));
    return GetCategoryCount() - 1;
}

void CReportCategorySet::AddMember(int category, std::uint32_t itemData)
{
    if (category < 0 || category >= GetCategoryCount())
        return;
    Category(category).members.push_back(itemData);
}

QString CReportCategorySet::HeaderText(const ReportCategory& category)
{
    const int n = static_cast<int>(category.members.size());
    // One member gives "(1 elemento)", any other count "(n elementi)".
    return QStringLiteral("Categoria: %1 (%2 element%3)").arg(category.name).arg(n).arg(n == 1 ? QChar('o') : QChar('i'));
}

std::vector<ReportCategoryRow> CReportCategorySet::Classify(const std::vector<std::uint32_t>& rowItemData)
{
    for (ReportCategory& c : m_categories)
        c.members.clear();
    m_cache.clear();
    m_rowData = rowItemData;
    if (m_rowCallback) {
        // The row callback gets the set and a pointer to each cache entry, in row order.
        m_cache = rowItemData;
        for (std::uint32_t& entry : m_cache)
            m_rowCallback(m_user, *this, &entry);
    } else if (m_listCallback) {
        m_cache.resize(rowItemData.size());
        // Here the cache holds row indices, and the callback runs once for the whole list.
        for (std::size_t i = 0; i < m_cache.size(); ++i)
            m_cache[i] = static_cast<std::uint32_t>(i);
        m_listCallback(m_user, *this);
    } else {
        // Without a callback no category gains members.
        m_cache = rowItemData;
    }
    return Rebuild();
}

std::vector<int> CReportCategorySet::AddItem(std::uint32_t itemData)
{
    // Member counts before the row, to tell which categories the callback adds to.
    std::vector<std::size_t> before;
    before.reserve(m_categories.size());
    for (const ReportCategory& c : m_categories)
        before.push_back(c.members.size());
    m_rowData.push_back(itemData);
    if (m_rowCallback) {
        m_cache.push_back(itemData);
        std::uint32_t entry = itemData;
        m_rowCallback(m_user, *this, &entry);
    } else if (m_listCallback) {
        // The whole-list callback does not run for one row; the cache gets the row's index.
        m_cache.push_back(static_cast<std::uint32_t>(m_rowData.size() - 1));
    } else {
        m_cache.push_back(itemData);
    }
    std::vector<int> changed;
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        if (i >= before.size() || m_categories[i].members.size() != before[i])
            changed.push_back(static_cast<int>(i));
    return changed;
}

std::vector<ReportCategoryRow> CReportCategorySet::Rebuild() const
{
    std::vector<ReportCategoryRow> rows;
    for (int i = 0; i < GetCategoryCount(); ++i) {
        // E.g. A expanded with members a1, a2 and B collapsed give {0, 0}, {-1, a1}, {-1, a2}, {1,
        // 0}.
        rows.push_back({ i, 0 });
        if (Category(i).expanded)
            for (std::uint32_t m : Category(i).members)
                rows.push_back({ -1, m });
    }
    return rows;
}

std::vector<ReportCategoryRow> CReportCategorySet::Flatten()
{
    std::vector<ReportCategoryRow> rows;
    // The rows' own item data come back, also when the cache holds row
    // indices for a whole-list callback.
    rows.reserve(m_rowData.size());
    for (std::uint32_t entry : m_rowData)
        rows.push_back({ -1, entry });
    // Categories and cache stay; only the members go.
    for (ReportCategory& c : m_categories)
        c.members.clear();
    return rows;
}

std::vector<ReportCategoryRow> CReportCategorySet::MemberRows(int category) const
{
    std::vector<ReportCategoryRow> rows;
    if (category < 0 || category >= GetCategoryCount())
        return rows;
    for (std::uint32_t m : Category(category).members)
        rows.push_back({ -1, m });
    return rows;
}

int CReportCategorySet::CollapseCount(const std::vector<int>& rowCategories, int headerRow)
{
    const int count = static_cast<int>(rowCategories.size());
    int n = 0;
    // Counts rows of category -1 after the header until the next header or the end; [0, -1, -1, 1]
    // with header 0 gives 2.
    for (int row = headerRow + 1; row < count && rowCategories[static_cast<std::size_t>(row)] < 0; ++row)
        ++n;
    return n;
}
