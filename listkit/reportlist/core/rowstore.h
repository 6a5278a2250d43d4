#pragma once
// The rows a report list knows: their count, 32-bit item data and, for
// lists that keep texts themselves, a text per row and column id. Nothing
// is stored per row until a row gets item data or a text, so a list of a
// million rows whose texts come from its owner costs no memory per row.
// Item data is a plain 32-bit value; it never holds an address.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class ReportRowStore {
public:
    int Count() const { return m_count; }
    // Makes `count` rows with item data 0 and callback texts.
    void Reset(int count);
    void Clear() { Reset(0); }
    // Inserts a row before `row` (clamped to the count); returns its index.
    int Insert(int row, std::uint32_t itemData);
    bool Remove(int row);
    // Inserts one row per item data before `row` (clamped to the count) in
    // one pass; returns the index of the first.
    int InsertRows(int row, const std::vector<std::uint32_t>& itemData);
    // Removes `count` rows from `row` on in one pass; false when the span
    // is not wholly inside the rows.
    bool RemoveRows(int row, int count);

    std::uint32_t ItemData(int row) const;
    bool SetItemData(int row, std::uint32_t itemData);

    // A row's own text for a column id; a null string when the text comes
    // from the owner (the callback marker).
    QString Text(int row, int columnId) const;
    bool HasText(int row, int columnId) const { return !Text(row, columnId).isNull(); }
    bool SetText(int row, int columnId, const QString& text);
    // Gives the cell back to the owner's text callback.
    bool SetCallbackText(int row, int columnId) { return SetText(row, columnId, QString()); }

    // A row's image (index into the list's small images; -1 none) and
    // state image (1-based index into the state images; 0 none).
    int Image(int row) const;
    bool SetImage(int row, int image);
    int StateImage(int row) const;
    bool SetStateImage(int row, int stateImage);
    // A row marked as cut (to the clipboard): its image is drawn faded.
    bool Cut(int row) const;
    bool SetCut(int row, bool cut);

    // Reorders the rows: new row i is old row order[i]. Order must be a
    // permutation of 0 .. Count() - 1.
    bool Permute(const std::vector<int>& order);

private:
    bool Valid(int row) const { return row >= 0 && row < m_count; }
    int m_count = 0;
    std::vector<std::uint32_t> m_itemData; // empty while every row has 0
    std::vector<QStringList> m_texts;      // empty while no row has a text
    std::vector<int> m_images;             // empty while no row has an image
    std::vector<int> m_stateImages;        // empty while no row has a state image
    std::vector<int> m_cut;                // empty while no row is cut
};
