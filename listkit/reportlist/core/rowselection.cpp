/*
 * Keeps the selected rows as sorted, disjoint ranges that never touch. SelectRange merges
 * neighbours and Deselect splits a range in place, so a binary search over each range's last row
 * stays valid. RowsInserted and RowsRemoved shift the ranges when the list's rows move; StepRow
 * computes focus moves apart from the selection.
 */
#include "listkit/reportlist/core/rowselection.h"

#include <algorithm>

namespace {
template <typename Ranges>
auto FirstEndingAtOrAfter(Ranges& ranges, int row)
{
    return std::lower_bound(ranges.begin(), ranges.end(), row,
        [](const RowSelection::Range& r, int value) { return r.last < value; });
}
}

void RowSelection::SelectRange(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    if (last < 0)
        return;
    first = std::max(first, 0);
    // Merge with every range that overlaps or touches [first, last].
    auto begin = std::lower_bound(m_ranges.begin(), m_ranges.end(), first,
        [](const Range& r, int value) { return r.last < value - 1; });
    // begin is the first range ending at first - 1 or later, so a range that just touches on the
    // left is merged as well: ranges [2,4], [6,8], [12,14] with SelectRange(5, 9) become [2,9] and
    // [12,14].
    auto end = begin;
    while (end != m_ranges.end() && end->first <= last + 1) {
        first = std::min(first, end->first);
        last = std::max(last, end->last);
        ++end;
    }
    begin = m_ranges.erase(begin, end);
    m_ranges.insert(begin, Range { first, last });
}

void RowSelection::Deselect(int row)
{
    auto it = FirstEndingAtOrAfter(m_ranges, row);
    if (it == m_ranges.end() || it->first > row)
        return;
    if (it->first == row && it->last == row) {
        m_ranges.erase(it);
    } else if (it->first == row) {
        it->first = row + 1;
    } else if (it->last == row) {
        it->last = row - 1;
    } else {
        // A row inside a range splits it: deselecting 5 from [3,7] leaves [3,4] and [6,7].
        const Range tail { row + 1, it->last };
        it->last = row - 1;
        m_ranges.insert(it + 1, tail);
    }
}

void RowSelection::Toggle(int row)
{
    if (IsSelected(row))
        Deselect(row);
    else
        Select(row);
}

bool RowSelection::IsSelected(int row) const
{
    auto it = FirstEndingAtOrAfter(m_ranges, row);
    return it != m_ranges.end() && it->first <= row;
}

long long RowSelection::Count() const
{
    long long n = 0;
    for (const auto& r : m_ranges)
        n += static_cast<long long>(r.last) - r.first + 1;
    return n;
}

int RowSelection::First() const
{
    return m_ranges.empty() ? -1 : m_ranges.front().first;
}

int RowSelection::Next(int row) const
{
    const int from = row + 1;
    auto it = FirstEndingAtOrAfter(m_ranges, from);
    if (it == m_ranges.end())
        return -1;
    // Next(-1) searches from row 0; when the row after `row` lies inside a range, that row itself
    // is the answer.
    return std::max(it->first, from);
}

std::vector<int> RowSelection::Rows() const
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(Count()));
    for (const auto& r : m_ranges)
        for (int i = r.first; i <= r.last; ++i)
            rows.push_back(i);
    return rows;
}

void RowSelection::RowsInserted(int at, int count)
{
    if (count <= 0)
        return;
    std::vector<Range> out;
    out.reserve(m_ranges.size() + 1);
    for (const auto& r : m_ranges) {
        if (r.last < at) {
            out.push_back(r);
        } else if (r.first >= at) {
            out.push_back(Range { r.first + count, r.last + count });
        } else {
            // A range that spans the insertion point is split, and the new rows stay unselected:
            // inserting 2 rows at 5 into [3,7] gives [3,4] and [7,9].
            out.push_back(Range { r.first, at - 1 });
            out.push_back(Range { at + count, r.last + count });
        }
    }
    m_ranges = std::move(out);
}

void RowSelection::RowsRemoved(int at, int count)
{
    if (count <= 0)
        return;
    const int gone = at + count - 1;
    std::vector<Range> out;
    out.reserve(m_ranges.size());
    for (const auto& r : m_ranges) {
        if (r.last < at) {
            out.push_back(r);
        } else if (r.first > gone) {
            out.push_back(Range { r.first - count, r.last - count });
        } else {
            // The part before and the part after the removed rows.
            const int first = r.first < at ? r.first : at;
            // A range that reaches into the removed rows keeps its outside parts, joined: removing
            // 3 rows at 5 from [3,9] gives [3,6]. A range wholly inside gives first > last and is
            // dropped.
            const int last = r.last > gone ? r.last - count : at - 1;
            if (first <= last)
                out.push_back(Range { first, last });
        }
    }
    // Shifting can bring two ranges together: [1,4] and [8,9] become [1,4] and [5,6] after rows 5
    // to 7 go. Re-adding through SelectRange merges them.
    m_ranges.clear();
    for (const auto& r : out)
        SelectRange(r.first, r.last);
}

int StepRow(RowStep step, int focus, int topRow, int pageRows, int rowCount)
{
    if (rowCount <= 0)
        return -1;
    pageRows = std::max(1, pageRows);
    const int last = rowCount - 1;
    if (focus < 0)
        return step == RowStep::End ? last : std::clamp(topRow, 0, last);
    int row = focus;
    switch (step) {
    case RowStep::Up:
        row = focus - 1;
        break;
    case RowStep::Down:
        row = focus + 1;
        break;
    case RowStep::PageUp:
        // First to the top of the page, then a page further up.
        row = focus > topRow ? topRow : focus - (pageRows - 1);
        break;
    case RowStep::PageDown: {
        const int bottom = topRow + pageRows - 1;
        // Mirrors PageUp: focus 12 goes to the page's bottom row 14, and focus 14 goes to 18; the
        // clamp below stops at the last row.
        row = focus < bottom ? bottom : focus + (pageRows - 1);
        break;
    }
    case RowStep::Home:
        row = 0;
        break;
    case RowStep::End:
        row = last;
        break;
    }
    return std::clamp(row, 0, last);
}
