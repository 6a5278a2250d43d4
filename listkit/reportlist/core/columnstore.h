#pragma once
// The report list's columns by position: each column's id and alignment,
// and the titles the list holds itself. A column costs a few bytes, so a
// list of millions of columns (a record of millions of words) stays light:
// ids are kept only once one differs from its position, titles only once a
// column has one of its own (the others come from the owner, by id), and
// inserting a run of columns is one step, linear in the columns.
#include "listkit/reportlist/core/reportstyle.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The horizontal alignment of a column's texts (screen, printer, editors).
Qt::Alignment ColumnTextAlignment(ColumnAlign align);

class ReportColumnStore {
public:
    int Count() const { return m_count; }
    // -1 outside the columns.
    int Id(int position) const;
    ColumnAlign Align(int position) const;
    // The column's own title; none when the owner gives it.
    std::optional<QString> OwnTitle(int position) const;
    void SetOwnTitle(int position, const QString& title);
    void ForgetOwnTitles() { m_titles = {}; }

    // Inserts `count` columns at `position` (clamped to 0..Count()), with
    // the ids firstId, firstId + 1, ... (firstId -1: the next unused ids)
    // and no titles of their own. Returns the first id.
    int Insert(int position, int count, int firstId, ColumnAlign align);
    void Remove(int position);
    void Clear();

    // The position of the first column with that id, -1 when none.
    // Constant time while ids follow positions.
    int Find(int id) const;
    // One more than the largest id of the columns (0 without columns).
    int NextId() const;

private:
    bool IdsFollowPositions() const { return !m_idsKept; }
    void KeepIds();

    int m_count = 0;
    bool m_idsKept = false;          // else every id is its position
    std::vector<std::int32_t> m_ids; // by position, once kept
    std::vector<std::uint8_t> m_aligns;
    std::vector<std::optional<QString>> m_titles; // empty while no column has its own
};
