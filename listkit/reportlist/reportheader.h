#pragma once
// The report list's column header: paints its items itself with a sort
// arrow on the sorted column, keeps a sort direction per position, keeps
// fixed-width columns from being resized and other columns but the first
// from going below 16 pixels, offers its right click to the list, and moves
// columns by drag and drop: a red triangle marks where the column would go,
// the dragged item shows inverted and the list shows a frame at the pointer.
// A drag starts only once the pointer has gone the platform's drag
// distance; a press and release with less motion is a click (it sorts).
#include "listkit/reportlist/core/columnflags.h"
#include "listkit/reportlist/core/reportstyle.h"

#include <QHeaderView>
#include <QPixmap>

#include <functional>
#include <utility>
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
    // The position of the item held down by the left button while the
    // pointer stays on it (drawn pressed); -1 none.
    int PressedPosition() const;

    // Columns other than the first cannot be made narrower than this.
    static constexpr int kMinColumnWidth = 16;

    // Column drags (on by default); the first column never moves.
    void SetDragEnabled(bool on) { m_dragEnabled = on; }
    bool IsDraggingColumn() const { return m_dragging; }
    int DragSource() const { return m_dragSource; }
    // Where the dragged column would go: 0 .. count (count = after the last).
    int DragTarget() const { return m_dragTarget; }

signals:
    void HeaderRightClicked(int position, const QPoint& globalPos);
    // A column was dropped: from its position to the insert position.
    void ColumnDropped(int source, int target);
    // The drag frame to show on the list, in the header viewport's
    // coordinates; empty when
    // the drag ends.
    void DragFrameChanged(const QRect& frame);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool OverFixedDivider(int x) const;
    bool OverDivider(int x) const;
    int DropTargetAt(int x) const;
    int PositionLeft(int position) const;
    // The positions whose right edges may lie within `half` of x, first to
    // last (last < first: none).
    std::pair<int, int> PositionsNear(int x, int half) const;
    void EndDrag();
    void SetPressed(int logical, bool inside);
    int ImageOfText(const QString& text) const;
    int IdOf(int position) const { return m_idOf ? m_idOf(position) : position; }

    std::vector<bool> m_ascending; // per position
    std::vector<QPixmap> m_images;
    bool m_leftDown = false;
    bool m_dragEnabled = true;
    bool m_dragPending = false;
    bool m_dragging = false;
    int m_dragSource = -1;
    int m_dragTarget = -1;
    QPoint m_pressPoint; // where a pending drag was pressed
    int m_pressedSection = -1; // logical index of the item pressed
    bool m_pressedInside = false; // the pointer is still on it
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    const ColumnFlagTable* m_flags = nullptr;
    std::function<int(int)> m_idOf;
};
