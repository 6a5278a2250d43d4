#pragma once
// The selected rows of a report list as sorted, disjoint ranges, so that
// selecting a million rows costs one range and a lookup is a binary search.
#include <vector>

class RowSelection {
public:
    struct Range {
        int first;
        int last; // inclusive
        friend bool operator==(const Range&, const Range&) = default;
    };

    void Clear() { m_ranges.clear(); }
    void Select(int row) { SelectRange(row, row); }
    void SelectRange(int first, int last);
    void Deselect(int row);
    void Toggle(int row);
    bool IsSelected(int row) const;
    bool IsEmpty() const { return m_ranges.empty(); }
    long long Count() const;
    // First selected row, or -1.
    int First() const;
    // First selected row after `row` (-1 starts from the beginning), or -1.
    int Next(int row) const;
    std::vector<int> Rows() const;
    const std::vector<Range>& Ranges() const { return m_ranges; }

    // Keeps the selection on the same rows when rows are inserted or removed.
    void RowsInserted(int at, int count);
    void RowsRemoved(int at, int count);

private:
    std::vector<Range> m_ranges;
};

// Keyboard movement of the focused row.
enum class RowStep { Up, Down, PageUp, PageDown, Home, End };

// The row that gets the focus after a step from `focus` (-1: none yet),
// given the top row and the rows per page; -1 for an empty list.
int StepRow(RowStep step, int focus, int topRow, int pageRows, int rowCount);
