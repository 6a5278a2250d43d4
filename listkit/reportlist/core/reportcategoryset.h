#pragma once
// Categories of a report list: the rows grouped under collapsible header
// rows titled "Categoria: <name> (<n> elemento|elementi)". The set keeps a
// cache of the rows' item data and the categories the owner's classification
// callbacks fill; Rebuild and Flatten give the rows the list must show.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct ReportCategory {
    QString name;
    std::vector<std::uint32_t> members; // item data of the member rows
    bool expanded = true;
};

// One row the list shows: a category header row (category >= 0) or an
// ordinary row with its item data (category -1).
struct ReportCategoryRow {
    int category = -1;
    std::uint32_t itemData = 0;
};

class CReportCategorySet {
public:
    // Called once per cached row with that row's item data; may file the
    // row into categories.
    using RowCallback = std::function<void(void* user, CReportCategorySet& set, std::uint32_t* itemData)>;
    // Called once for the whole list; the cache then holds row indices.
    using ListCallback = std::function<void(void* user, CReportCategorySet& set)>;

    CReportCategorySet() = default;
    CReportCategorySet(RowCallback rowCallback, ListCallback listCallback, void* user);
    virtual ~CReportCategorySet() = default;

    int AddCategory(const QString& name, bool expanded = true);
    void AddMember(int category, std::uint32_t itemData);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    const ReportCategory& Category(int index) const { return m_categories[static_cast<std::size_t>(index)]; }
    ReportCategory& Category(int index) { return m_categories[static_cast<std::size_t>(index)]; }
    const std::vector<std::uint32_t>& Cache() const { return m_cache; }

    // "Categoria: A (1 elemento)", "Categoria: A (3 elementi)".
    static QString HeaderText(const ReportCategory& category);

    // Replaces the cache by the given rows' item data and runs the
    // classification (members of every category are emptied first); then
    // returns Rebuild().
    std::vector<ReportCategoryRow> Classify(const std::vector<std::uint32_t>& rowItemData);
    // Files one more row's item data: it joins the cached rows and the row
    // callback may file it into categories (or add one). A set with only a
    // whole-list callback files nothing here. Returns the categories whose
    // member count changed, new ones included, in index order.
    std::vector<int> AddItem(std::uint32_t itemData);
    // Header rows in category order, each followed by its members when
    // expanded.
    std::vector<ReportCategoryRow> Rebuild() const;
    // The classified rows with their item data, in their order; every
    // category loses its members.
    std::vector<ReportCategoryRow> Flatten();
    // Member rows to insert after the category's header row.
    std::vector<ReportCategoryRow> MemberRows(int category) const;
    // How many rows after the header row at `headerRow` belong to it: up to
    // the next header row or the end of the rows.
    static int CollapseCount(const std::vector<int>& rowCategories, int headerRow);

private:
    RowCallback m_rowCallback;
    ListCallback m_listCallback;
    void* m_user = nullptr;
    std::vector<std::uint32_t> m_cache;
    std::vector<std::uint32_t> m_rowData; // the classified rows' item data
    std::vector<ReportCategory> m_categories;
};
