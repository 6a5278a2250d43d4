/*
 * Keeps each per-row attribute in its own vector, which stays empty until some row gets a value
 * other than the default. From then on the vector is filled to the row count with that default.
 * Insert, remove and permute touch only the vectors that exist. Inserted rows get the same default
 * the getters report for an empty vector: data 0, an empty text list, image -1, state image 0, not
 * cut.
 */
#include "listkit/reportlist/core/rowstore.h"

#include <algorithm>

void ReportRowStore::Reset(int count)
{
    // Shrinking as well as clearing frees the memory, so the store returns to costing nothing per
    // row.
    m_count = std::max(0, count);
    m_itemData.clear();
    m_itemData.shrink_to_fit();
    m_texts.clear();
    m_texts.shrink_to_fit();
    m_images.clear();
    m_images.shrink_to_fit();
    m_stateImages.clear();
    m_cut.clear();
    m_stateImages.shrink_to_fit();
    m_cut.shrink_to_fit();
}

int ReportRowStore::Insert(int row, std::uint32_t itemData)
{
    row = std::clamp(row, 0, m_count);
    // Item data is created only when a non-zero value arrives; the resize first gives the existing
    // rows 0, so the indices line up.
    if (!m_itemData.empty() || itemData != 0) {
        m_itemData.resize(static_cast<std::size_t>(m_count), 0);
        m_itemData.insert(m_itemData.begin() + row, itemData);
    }
    if (!m_texts.empty())
        m_texts.insert(m_texts.begin() + row, QStringList());
    if (!m_images.empty())
        m_images.insert(m_images.begin() + row, -1);
    if (!m_stateImages.empty())
        m_stateImages.insert(m_stateImages.begin() + row, 0);
    if (!m_cut.empty())
        m_cut.insert(m_cut.begin() + row, 0);
    ++m_count;
    return row;
}

bool ReportRowStore::Remove(int row)
{
    if (!Valid(row))
        return false;
    if (!m_itemData.empty())
        m_itemData.erase(m_itemData.begin() + row);
    if (!m_texts.empty())
        m_texts.erase(m_texts.begin() + row);
    if (!m_images.empty())
        m_images.erase(m_images.begin() + row);
    if (!m_stateImages.empty())
        m_stateImages.erase(m_stateImages.begin() + row);
    if (!m_cut.empty())
        m_cut.erase(m_cut.begin() + row);
    --m_count;
    return true;
}

int ReportRowStore::InsertRows(int row, const std::vector<std::uint32_t>& itemData)
{
    row = std::clamp(row, 0, m_count);
    const auto n = itemData.size();
    if (n == 0)
        return row;
    // One non-zero value anywhere in the batch is enough to create the item data vector for all
    // rows.
    const bool anyData = std::any_of(itemData.begin(), itemData.end(), [](std::uint32_t d) { return d != 0; });
    if (!m_itemData.empty() || anyData) {
        m_itemData.resize(static_cast<std::size_t>(m_count), 0);
        m_itemData.insert(m_itemData.begin() + row, itemData.begin(), itemData.end());
    }
    if (!m_texts.empty())
        m_texts.insert(m_texts.begin() + row, n, QStringList());
    if (!m_images.empty())
        m_images.insert(m_images.begin() + row, n, -1);
    if (!m_stateImages.empty())
        m_stateImages.insert(m_stateImages.begin() + row, n, 0);
    if (!m_cut.empty())
        m_cut.insert(m_cut.begin() + row, n, 0);
    m_count += static_cast<int>(n);
    return row;
}

bool ReportRowStore::RemoveRows(int row, int count)
{
    // Comparing row with m_count - count keeps the check free of overflow; an empty span at any
    // row up to the count succeeds without touching anything.
    if (count < 0 || row < 0 || row > m_count - count)
        return false;
    if (count == 0)
        return true;
    if (!m_itemData.empty())
        m_itemData.erase(m_itemData.begin() + row, m_itemData.begin() + row + count);
    if (!m_texts.empty())
        m_texts.erase(m_texts.begin() + row, m_texts.begin() + row + count);
    if (!m_images.empty())
        m_images.erase(m_images.begin() + row, m_images.begin() + row + count);
    if (!m_stateImages.empty())
        m_stateImages.erase(m_stateImages.begin() + row, m_stateImages.begin() + row + count);
    if (!m_cut.empty())
        m_cut.erase(m_cut.begin() + row, m_cut.begin() + row + count);
    m_count -= count;
    return true;
}

std::uint32_t ReportRowStore::ItemData(int row) const
{
    if (!Valid(row) || m_itemData.empty())
        return 0;
    return m_itemData[static_cast<std::size_t>(row)];
}

bool ReportRowStore::SetItemData(int row, std::uint32_t itemData)
{
    if (!Valid(row))
        return false;
    if (m_itemData.empty()) {
        if (itemData == 0)
            return true;
        m_itemData.resize(static_cast<std::size_t>(m_count), 0);
    }
    m_itemData[static_cast<std::size_t>(row)] = itemData;
    return true;
}

QString ReportRowStore::Text(int row, int columnId) const
{
    if (!Valid(row) || m_texts.empty() || columnId < 0)
        return QString();
    const QStringList& texts = m_texts[static_cast<std::size_t>(row)];
    // A row whose list is shorter than the column id has no text of its own there, so the result
    // is null and the owner supplies the text.
    return columnId < texts.size() ? texts[columnId] : QString();
}

bool ReportRowStore::SetText(int row, int columnId, const QString& text)
{
    // The cap on the column id limits how far one call can grow a row's list.
    if (!Valid(row) || columnId < 0 || columnId > 0xFFFF)
        return false;
    if (m_texts.empty()) {
        // A null text on a store without texts is already the callback state, so nothing is
        // allocated.
        if (text.isNull())
            return true;
        m_texts.resize(static_cast<std::size_t>(m_count));
    }
    QStringList& texts = m_texts[static_cast<std::size_t>(row)];
    // Padding uses null strings, so the skipped columns stay with the owner's callback; an empty
    // but non-null string is a row's own empty text.
    while (texts.size() <= columnId)
        texts.append(QString());
    texts[columnId] = text;
    return true;
}

bool ReportRowStore::Permute(const std::vector<int>& order)
{
    if (static_cast<int>(order.size()) != m_count)
        return false;
    // Each index must appear exactly once; a duplicate or out-of-range entry rejects the whole
    // order before anything moves.
    std::vector<char> seen(order.size(), 0);
    for (int i : order) {
        if (i < 0 || i >= m_count || seen[static_cast<std::size_t>(i)])
            return false;
        seen[static_cast<std::size_t>(i)] = 1;
    }
    if (!m_itemData.empty()) {
        std::vector<std::uint32_t> data(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            data[i] = m_itemData[static_cast<std::size_t>(order[i])];
        m_itemData.swap(data);
    }
    auto permuteInts = [&](std::vector<int>& values) {
        if (values.empty())
            return;
        std::vector<int> out(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            out[i] = values[static_cast<std::size_t>(order[i])];
        values.swap(out);
    };
    permuteInts(m_images);
    permuteInts(m_stateImages);
    permuteInts(m_cut);
    if (!m_texts.empty()) {
        std::vector<QStringList> texts(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            texts[i] = std::move(m_texts[static_cast<std::size_t>(order[i])]);
        m_texts.swap(texts);
    }
    return true;
}

namespace {
int ValueOf(const std::vector<int>& values, int row, int none)
{
    // Callers check the row first; an empty vector means every row has the default `none`.
    return values.empty() ? none : values[static_cast<std::size_t>(row)];
}

void StoreValue(std::vector<int>& values, int count, int row, int value, int none)
{
    if (values.empty()) {
        // Storing the default into an empty vector does nothing, so resetting a row that never had
        // a value never allocates.
        if (value == none)
            return;
        values.assign(static_cast<std::size_t>(count), none);
    }
    values[static_cast<std::size_t>(row)] = value;
}
}

int ReportRowStore::Image(int row) const
{
    return Valid(row) ? ValueOf(m_images, row, -1) : -1;
}

bool ReportRowStore::SetImage(int row, int image)
{
    if (!Valid(row))
        return false;
    // Every negative image is stored as -1, the single value meaning none.
    StoreValue(m_images, m_count, row, image < 0 ? -1 : image, -1);
    return true;
}

int ReportRowStore::StateImage(int row) const
{
    return Valid(row) ? ValueOf(m_stateImages, row, 0) : 0;
}

bool ReportRowStore::SetStateImage(int row, int stateImage)
{
    if (!Valid(row))
        return false;
    // Negative state images are stored as 0, meaning none.
    StoreValue(m_stateImages, m_count, row, std::max(0, stateImage), 0);
    return true;
}

bool ReportRowStore::Cut(int row) const
{
    return Valid(row) && ValueOf(m_cut, row, 0) != 0;
}

bool ReportRowStore::SetCut(int row, bool cut)
{
    if (!Valid(row))
        return false;
    // Cut is kept as an int 0 or 1, so it shares StoreValue and ValueOf with the image vectors.
    StoreValue(m_cut, m_count, row, cut ? 1 : 0, 0);
    return true;
}
