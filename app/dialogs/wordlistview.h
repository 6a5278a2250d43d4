#pragma once
// The word list of the split dialog: one row per word of a record, with
// the columns "Channel" and "Reading". Each row on screen asks its word
// when it is drawn, so a record of millions of words costs nothing per row.
#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>

class QHeaderView;
class QStandardItemModel;

class CWordListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CWordListView(QWidget* parent = nullptr);

    // `count` rows; `word` gives the word of a row.
    using WordSource = std::function<std::int32_t(int row)>;
    void SetWords(int count, WordSource word);
    int RowCount() const { return m_count; }
    // The text of a cell: the channel number (from 1) or the reading.
    QString CellText(int row, int column) const;
    int SelectedRow() const { return m_selected; }
    // The row's rectangle in the viewport (empty when not on screen).
    QRect RowRect(int row) const;
    QHeaderView* Header() const { return m_header; }
    void SetColumnWidth(int column, int width);

signals:
    // A click on a row, which is now the selected one.
    void RowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int RowHeight() const;
    int VisibleRows() const;
    void Select(int row);
    void UpdateScrollBars();

    int m_count = 0;
    WordSource m_word;
    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_titles = nullptr;
    int m_selected = -1;
};
