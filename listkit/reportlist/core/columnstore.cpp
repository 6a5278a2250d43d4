/*
 * Keeps each column's alignment, and its title once any column has one, in vectors by position
 * that Insert and Remove grow and shrink in step. Ids stay implied by positions until an insert or
 * removal away from the end, or an id off that sequence, makes KeepIds write them out; Clear
 * resets every member, so ids are implied again.
 */
#include "listkit/reportlist/core/columnstore.h"

#include <algorithm>
#include <numeric>

Qt::Alignment ColumnTextAlignment(ColumnAlign align)
{
    switch (align) {
    case ColumnAlign::Right:
        return Qt::AlignRight;
    case ColumnAlign::Center:
        return Qt::AlignHCenter;
    case ColumnAlign::Left:
        break;
    }
    // Left and any other value end here.
    return Qt::AlignLeft;
}

int ReportColumnStore::Id(int position) const
{
    if (position < 0 || position >= m_count)
        return -1;
    return IdsFollowPositions() ? position : m_ids[std::size_t(position)];
}

ColumnAlign ReportColumnStore::Align(int position) const
{
    if (position < 0 || position >= m_count)
        return ColumnAlign::Left;
    return static_cast<ColumnAlign>(m_aligns[std::size_t(position)]);
}

std::optional<QString> ReportColumnStore::OwnTitle(int position) const
{
    if (position < 0 || position >= m_count || m_titles.empty())
        return std::nullopt;
    return m_titles[std::size_t(position)];
}

void ReportColumnStore::SetOwnTitle(int position, const QString& title)
{
    if (position < 0 || position >= m_count)
        return;
    if (m_titles.empty())
        m_titles.resize(std::size_t(m_count));
    m_titles[std::size_t(position)] = title;
}

void ReportColumnStore::KeepIds()
{
    if (!IdsFollowPositions())
        return;
    m_ids.resize(std::size_t(m_count));
    // Writes out 0, 1, 2, ...; the flag then stays set until Clear.
    std::iota(m_ids.begin(), m_ids.end(), 0);
    m_idsKept = true;
}

int ReportColumnStore::Insert(int position, int count, int firstId, ColumnAlign align)
{
    position = std::clamp(position, 0, m_count);
    count = std::max(0, count);
    if (firstId < 0)
        firstId = NextId();
    if (count == 0)
        return firstId;
    // Ids stay implied only while the new ones, too, equal their positions.
    if (IdsFollowPositions() && !(position == m_count && firstId == position))
        KeepIds();
    // E.g. with three implied columns, Insert(1, 2, -1) takes firstId 3 and turns [0, 1, 2] into
    // [0, 3, 4, 1, 2]; Insert(3, 2, -1) keeps them implied.
    if (!IdsFollowPositions()) {
        std::vector<std::int32_t> ids(static_cast<std::size_t>(count));
        std::iota(ids.begin(), ids.end(), firstId);
        m_ids.insert(m_ids.begin() + position, ids.begin(), ids.end());
    }
    m_aligns.insert(m_aligns.begin() + position, std::size_t(count), static_cast<std::uint8_t>(align));
    if (!m_titles.empty())
        m_titles.insert(m_titles.begin() + position, std::size_t(count), std::nullopt);
    m_count += count;
    return firstId;
}

void ReportColumnStore::Remove(int position)
{
    if (position < 0 || position >= m_count)
        return;
    // Only dropping the last column keeps ids equal to positions; removing position 1 of [0, 1, 2]
    // leaves [0, 2].
    if (IdsFollowPositions() && position != m_count - 1)
        KeepIds();
    if (!IdsFollowPositions())
        m_ids.erase(m_ids.begin() + position);
    m_aligns.erase(m_aligns.begin() + position);
    if (!m_titles.empty())
        m_titles.erase(m_titles.begin() + position);
    --m_count;
}

void ReportColumnStore::Clear()
{
    *this = ReportColumnStore();
}

int ReportColumnStore::Find(int id) const
{
    if (id < 0)
        return -1;
    if (IdsFollowPositions())
        return id < m_count ? id : -1;
    // Linear; with repeated ids the lowest position wins.
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : int(it - m_ids.begin());
}

int ReportColumnStore::NextId() const
{
    if (IdsFollowPositions())
        return m_count;
    return m_ids.empty() ? 0 : std::max(0, *std::max_element(m_ids.begin(), m_ids.end()) + 1);
}
