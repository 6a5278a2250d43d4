/*
 * Keeps the column catalogue and the shown order, and moves them between the set and a list
 * through ReportColumnHost. ReportColumnsChoice works on a copy of that state for the customize
 * dialog, holding name-sorted free entries and ordered shown entries until ResultOrder hands back
 * the new order. The width helpers convert between pixels and characters using 1/26 of a measuring
 * text's width.
 */
#include "listkit/reportlist/core/columnset.h"

#include <algorithm>

CReportColumnSet::CReportColumnSet(const CReportColumnSet& other)
    : m_defs(other.m_defs)
    , m_shown(other.m_shown)
{
}

int CReportColumnSet::AddColumn(int id, const QString& label, const QString& label2, int format, int width,
    std::uint32_t flags, int headerImage, const QString& imageLabel)
{
    ReportColumnDef d;
    d.id = id;
    d.format = format;
    d.width = width;
    d.headerImage = headerImage;
    d.flags = flags;
    d.label = label;
    d.label2 = label2;
    d.imageLabel = imageLabel;
    m_defs.push_back(std::move(d));
    // The new definition is last, so its index is the count minus one; for duplicate ids
    // FindColumn returns the first.
    return GetColumnCount() - 1;
}

int CReportColumnSet::FindColumn(int id) const
{
    for (int i = 0; i < GetColumnCount(); ++i)
        if (Column(i).id == id)
            return i;
    return -1;
}

bool CReportColumnSet::IsShown(int id) const
{
    return std::find(m_shown.begin(), m_shown.end(), id) != m_shown.end();
}

QString CReportColumnSet::DialogName(const ReportColumnDef& def)
{
    if ((def.flags & RPTC_IMAGE) && !def.imageLabel.isEmpty())
        return def.imageLabel;
    return def.label;
}

bool CReportColumnSet::ApplyTo(ReportColumnHost& host) const
{
    if (!host.HasColumnHeader())
        return false;
    // Masks are cleared first so that flags left over from the old columns do not carry into the
    // new ones.
    host.HostClearListMasks();
    const int n = host.HostColumnCount();
    int k = 0;
    constexpr std::uint32_t kListFlags = RPTC_DROPLIST | RPTC_DROPDOWN | RPTC_EDIT | RPTC_NUMERIC | RPTC_CURRENCY
        | RPTC_IMAGE | RPTC_SORTABLE | RPTC_NOSORTARROW | RPTC_FIXEDWIDTH;
    for (int id : m_shown) {
        const int index = FindColumn(id);
        // Ids in the shown order without a definition are skipped and take no position.
        if (index < 0)
            continue;
        const ReportColumnDef& d = Column(index);
        // New columns go after the n existing ones, so the old columns stay until all new ones
        // exist; e.g. 3 old columns and 2 shown ids: new columns at 3 and 4, then position 0 is
        // deleted three times.
        const int position = n + k++;
        host.HostInsertColumn(position, d);
        // Only the list-relevant bits are passed on; the header image is handled separately below.
        host.HostAddColumnFlags(id, d.flags & kListFlags);
        if (d.flags & RPTC_SORTABLE)
            host.HostSetSortBit(id);
        if (d.flags & RPTC_HEADERIMAGE)
            host.HostSetHeaderImageText(position, d.headerImage);
    }
    for (int i = 0; i < n; ++i)
        host.HostDeleteColumn(0);
    host.HostRefresh();
    return true;
}

bool CReportColumnSet::CaptureFrom(ReportColumnHost& host)
{
    if (!host.HasColumnHeader())
        return false;
    const int count = host.HostColumnCount();
    // The shown order becomes exactly the host's columns, one id per position; an id without a
    // definition stays in the order but has no width to store.
    m_shown.assign(static_cast<std::size_t>(count), 0);
    for (int position = count - 1; position >= 0; --position) {
        const int id = host.HostColumnId(position);
        m_shown[static_cast<std::size_t>(position)] = id;
        const int index = FindColumn(id);
        if (index >= 0)
            Column(index).width = host.HostColumnWidth(position);
    }
    return true;
}

// ---------------------------------------------------------------- dialog logic

ReportColumnsChoice::ReportColumnsChoice(const CReportColumnSet& set)
{
    // Free entries are the catalogue columns with a dialog name that are not shown, inserted in
    // name order.
    for (int i = 0; i < set.GetColumnCount(); ++i) {
        const ReportColumnDef& d = set.Column(i);
        const QString name = CReportColumnSet::DialogName(d);
        if (!name.isEmpty() && !set.IsShown(d.id))
            InsertFree({ name, d.id });
    }
    // Shown entries keep the shown order; a column without a dialog name is in neither list, so
    // ResultOrder leaves it out unless its id is 0.
    for (int id : set.ShownOrder()) {
        const int index = set.FindColumn(id);
        if (index < 0)
            continue;
        const QString name = CReportColumnSet::DialogName(set.Column(index));
        if (!name.isEmpty())
            m_shown.push_back({ name, id });
    }
}

void ReportColumnsChoice::InsertFree(Entry e)
{
    // upper_bound keeps names that are equal ignoring case in insertion order, a new entry after
    // the existing ones.
    auto at = std::upper_bound(m_free.begin(), m_free.end(), e,
        [](const Entry& a, const Entry& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    m_free.insert(at, std::move(e));
}

namespace {
std::vector<int> HighestFirst(std::vector<int> selected, std::size_t size)
{
    // Sorted descending, deduplicated and range-checked, so erasing one entry never shifts an
    // index still to come; e.g. {1, 3, 1, 9} with size 4 becomes {3, 1}.
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                       [size](int i) { return i < 0 || static_cast<std::size_t>(i) >= size; }),
        selected.end());
    return selected;
}
}

void ReportColumnsChoice::Add(std::vector<int> selected)
{
    // Because indices run highest first, the entries reach the shown list in reverse of their free
    // order: selecting free entries 0 and 2 appends entry 2, then entry 0.
    for (int i : HighestFirst(std::move(selected), m_free.size())) {
        m_shown.push_back(m_free[static_cast<std::size_t>(i)]);
        m_free.erase(m_free.begin() + i);
        m_modified = true;
    }
}

void ReportColumnsChoice::Remove(std::vector<int> selected)
{
    for (int i : HighestFirst(std::move(selected), m_shown.size())) {
        // InsertFree puts each returned entry at its sorted place, so the removal order does not
        // affect the free list.
        InsertFree(m_shown[static_cast<std::size_t>(i)]);
        m_shown.erase(m_shown.begin() + i);
        m_modified = true;
    }
}

bool ReportColumnsChoice::MoveUp(int index)
{
    // Index 0 cannot move up and an index past the end is refused; nothing changes and Modified
    // keeps its value.
    if (index <= 0 || index >= static_cast<int>(m_shown.size()))
        return false;
    std::swap(m_shown[static_cast<std::size_t>(index)], m_shown[static_cast<std::size_t>(index - 1)]);
    m_modified = true;
    return true;
}

bool ReportColumnsChoice::MoveDown(int index)
{
    if (index < 0 || index + 1 >= static_cast<int>(m_shown.size()))
        return false;
    std::swap(m_shown[static_cast<std::size_t>(index)], m_shown[static_cast<std::size_t>(index + 1)]);
    m_modified = true;
    return true;
}

std::vector<int> ReportColumnsChoice::ResultOrder() const
{
    // Column 0 always leads; listed once even when it stayed in the shown list.
    std::vector<int> order { 0 };
    for (const Entry& e : m_shown)
        if (e.id != 0)
            order.push_back(e.id);
    return order;
}

int ColumnWidthToChars(int pixels, int measure)
{
    // Pixels per character is a 26th of the measure, at least 1 so that a small or zero measure
    // never divides by zero; e.g. measure 182 gives 7, so 100 pixels are 14 characters.
    const int perChar = std::max(1, measure / 26);
    return pixels / perChar;
}

int ColumnCharsToWidth(int chars, int measure)
{
    const int perChar = std::max(1, measure / 26);
    // Characters are clamped to 0..kMaxColumnChars before scaling; with measure 182, 2000
    // characters give 7 * 1024 = 7168 pixels.
    return perChar * std::clamp(chars, 0, kMaxColumnChars);
}
