#pragma once
// The report list's column header: paints its items itself with a sort
// arrow on the sorted column, keeps a sort direction per position, keeps
// fixed-width columns from being resized and other columns but the first
// from going below 16 pixels, and offers its right click to the list.
#include "listkit/reportlist/core/columnflags.h"
#include "listkit/reportlist/core/reportstyle.h"

#include <QHeaderView>
#include <QPixmap>

#include <functional>
#include <vector>

class QStandardItemModel;

class CReportHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CReportHeader(QWidget* parent = nullptr);

    // Records the sorted column and its direction; the position's direction
    // bit follows. Returns the previously sorted position (-1 none).
    int SetSortColumn(int position, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending(int position) const;
    void SetSortAscendingBit(int position, bool ascending);

    // Flags of the columns by id (no sort arrow, fixed width); kept by the list.
    void SetColumnFlagTable(const ColumnFlagTable* flags) { m_flags = flags; }
    // Maps a position to its column id; set by the list.
    void SetColumnIdLookup(std::function<int(int)> lookup) { m_idOf = std::move(lookup); }

    // Images of header items whose text is "<image number>_".
    void SetImageList(std::vector<QPixmap> images)
    {
        m_images = std::move(images);
        viewport()->update();
    }

    // Whether the user is dragging with the left button on the header.
    bool IsUserDragging() const { return m_leftDown; }

    // Columns other than the first cannot be made narrower than this.
    static constexpr int kMinColumnWidth = 16;

signals:
    void HeaderRightClicked(int position, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OverFixedDivider(int x) const;
    int ImageOfText(const QString& text) const;
    int IdOf(int position) const { return m_idOf ? m_idOf(position) : position; }

    std::vector<bool> m_ascending; // per position
    std::vector<QPixmap> m_images;
    bool m_leftDown = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    const ColumnFlagTable* m_flags = nullptr;
    std::function<int(int)> m_idOf;
};
