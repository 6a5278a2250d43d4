/*
 * Paints and drives the report list's horizontal header: each item is drawn by hand with raised or
 * flat edges, its text or an image, and a sort arrow on the sorted position. Left presses are
 * tracked to show the held item pressed, to swallow presses and double clicks on fixed-width
 * dividers, and to run column drags. A press records a pending drag, mouseMoveEvent turns it into
 * a drag after the drag distance and emits the frame, and mouseReleaseEvent emits ColumnDropped.
 * Hit tests use PositionsNear to narrow the search around x and PositionLeft for a position's left
 * edge in viewport coordinates.
 */
#include "listkit/reportlist/reportheader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

CReportHeader::CReportHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // Clickable so a release on an item counts as a click; mouse tracking lets button-less moves
    // reach mouseMoveEvent for the fixed-divider cursor.
    setSectionsClickable(true);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMouseTracking(true);
}

int CReportHeader::SetSortColumn(int position, bool ascending)
{
    const int previous = m_sortColumn;
    // The sorted column is kept as a visual position; only that position's direction bit is
    // updated, the others keep theirs.
    m_sortColumn = position;
    m_sortAscending = ascending;
    SetSortAscendingBit(position, ascending);
    viewport()->update();
    return previous;
}

bool CReportHeader::IsSortAscending(int position) const
{
    // Positions never stored, or out of range, read as descending.
    return position >= 0 && position < static_cast<int>(m_ascending.size()) && m_ascending[static_cast<std::size_t>(position)];
}

void CReportHeader::SetSortAscendingBit(int position, bool ascending)
{
    if (position < 0)
        return;
    if (position >= static_cast<int>(m_ascending.size()))
        m_ascending.resize(static_cast<std::size_t>(position) + 1, false);
    m_ascending[static_cast<std::size_t>(position)] = ascending;
}

int CReportHeader::ImageOfText(const QString& text) const
{
    // "12_" with at least 13 images gives 12; "x_", "-1_", "12" or a number past the list give -1,
    // and such items paint as text.
    if (m_images.empty() || !text.endsWith(QLatin1Char('_')))
        return -1;
    bool ok = false;
    const int image = text.chopped(1).toInt(&ok);
    return ok && image >= 0 && image < static_cast<int>(m_images.size()) ? image : -1;
}

void CReportHeader::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    p->save();
    p->setClipRect(rect);
    const QPalette& pal = palette();
    p->fillRect(rect, pal.button());
    // Raised item edge, as the platform's header items look; a pressed
    // item has a flat shadow frame.
    const bool pressed = logicalIndex == m_pressedSection && m_pressedInside;
    p->setPen(pal.color(pressed ? QPalette::Dark : QPalette::Light));
    p->drawLine(rect.topLeft(), QPoint(rect.right(), rect.top()));
    p->drawLine(rect.topLeft(), QPoint(rect.left(), rect.bottom()));
    p->setPen(pal.color(QPalette::Dark));
    p->drawLine(QPoint(rect.right(), rect.top()), rect.bottomRight());
    p->drawLine(QPoint(rect.left(), rect.bottom()), rect.bottomRight());

    // Sort state and flags go by visual position, while the model and the section geometry use the
    // logical index.
    const int position = visualIndex(logicalIndex);
    // s, the width of a space and at least 1, is the unit for text margins and arrow size.
    const int s = std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')));
    const bool sorted = position == m_sortColumn && position >= 0;
    // A pressed item's text and image move a pixel right and two down at
    // the top; the sort arrow stays where it is.
    QRect content = rect;
    if (position >= 0 && position == PressedPosition()) {
        content.translate(1, 0);
        content.setTop(content.top() + 2);
    }
    QRect textRect = content;
    // A sorted item keeps 6 spaces on the right for the arrow, then 2 spaces of margin on each
    // side; with s = 4 a 100-pixel item leaves 60 pixels of text.
    if (sorted)
        textRect.setRight(textRect.right() - 6 * s);
    textRect.adjust(2 * s, 0, -2 * s, 0);
    const QString itemText = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    const int image = ImageOfText(itemText);
    if (image >= 0) {
        // An image item: its image centred when it fits, no text.
        const QPixmap& pix = m_images[static_cast<std::size_t>(image)];
        if (content.width() >= pix.width())
            p->drawPixmap(content.left() + (content.width() - pix.width()) / 2,
                content.top() + (content.height() - pix.height()) / 2, pix);
    } else if (textRect.width() > 0) {
        const QString& text = itemText;
        const Qt::Alignment align = model()
            ? Qt::Alignment(model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
            : Qt::AlignLeft;
        // An alignment without a horizontal part falls back to left; text is always vertically
        // centred and elided at the right.
        const Qt::Alignment h = align & Qt::AlignHorizontal_Mask ? align & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
        p->setPen(pal.color(QPalette::ButtonText));
        p->drawText(textRect, int(h | Qt::AlignVCenter | Qt::TextSingleLine),
            QFontMetrics(font()).elidedText(text, Qt::ElideRight, textRect.width()));
    }

    // Flags are looked up by column id; with no flag table set, a sorted item always gets its
    // arrow.
    const bool noArrow = m_flags && m_flags->Has(IdOf(position), RPTC_NOSORTARROW);
    if (sorted && !noArrow) {
        // R and B are one past the item's right and bottom edges, so the arrow spans from 5s+2 to
        // 3s left of R and sits 2s inside the top and bottom.
        const int R = rect.right() + 1;
        const int T = rect.top();
        const int B = rect.bottom() + 1;
        // The arrow is an engraved outline; on today's light button faces
        // the highlight edge is drawn in the mid tone so that it shows.
        const QPen light(pal.color(QPalette::Mid));
        const QPen shadow(pal.color(QPalette::Shadow));
        // Ascending draws a triangle with its apex at the top, descending one with its apex at the
        // bottom.
        if (m_sortAscending) {
            p->setPen(light);
            p->drawLine(R - 4 * s, T + 2 * s - 1, R - 3 * s, B - 2 * s);
            p->drawLine(R - 3 * s, B - 2 * s, R - 5 * s - 2, B - 2 * s);
            p->setPen(shadow);
            p->drawLine(R - 5 * s - 1, B - 2 * s - 1, R - 4 * s, T + 2 * s - 2);
        } else {
            p->setPen(light);
            p->drawLine(R - 3 * s, T + 2 * s - 1, R - 4 * s - 1, B - 2 * s + 1);
            p->setPen(shadow);
            p->drawLine(R - 4 * s - 1, B - 2 * s, R - 5 * s - 1, T + 2 * s - 1);
            p->drawLine(R - 5 * s - 1, T + 2 * s - 1, R - 3 * s, T + 2 * s - 1);
        }
    }
    p->restore();
}

std::pair<int, int> CReportHeader::PositionsNear(int x, int half) const
{
    // Only the columns whose right edges lie within `half` of x: found by
    // the header's own search, however many columns there are.
    const int n = count();
    if (n == 0)
        return { 0, -1 };
    auto at = [&](int px) {
        if (px < 0)
            return 0;
        const int p = visualIndexAt(px);
        return p < 0 ? n - 1 : p;
    };
    return { std::max(0, at(x - half) - 1), at(x + half) };
}

bool CReportHeader::OverFixedDivider(int x) const
{
    if (!m_flags)
        return false;
    // The grip margin from the style, at least 1 pixel, is the distance either side of an edge
    // that counts as the divider.
    const int half = std::max(1, style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this));
    const auto [first, last] = PositionsNear(x, half);
    for (int position = first; position <= last; ++position) {
        // A position's right edge is the next position's left edge; for the last position
        // PositionLeft(count) gives its end.
        const int right = PositionLeft(position + 1);
        if (std::abs(x - right) <= half && m_flags->Has(IdOf(position), RPTC_FIXEDWIDTH))
            return true;
    }
    return false;
}

void CReportHeader::contextMenuEvent(QContextMenuEvent* event)
{
    // The position is -1 when the click is right of the last item; the receiver decides what to
    // do.
    emit HeaderRightClicked(visualIndexAt(event->pos().x()), event->globalPos());
    event->accept();
}

bool CReportHeader::OverDivider(int x) const
{
    const int half = std::max(1, style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this));
    const auto [first, last] = PositionsNear(x, half);
    for (int position = first; position <= last; ++position) {
        const int right = PositionLeft(position + 1);
        if (std::abs(x - right) <= half)
            return true;
    }
    return false;
}

int CReportHeader::PositionLeft(int position) const
{
    if (count() == 0)
        return 0;
    // Any position from count on means the right end of the last item.
    if (position >= count()) {
        const int last = logicalIndex(count() - 1);
        return sectionViewportPosition(last) + sectionSize(last);
    }
    return sectionViewportPosition(logicalIndex(position));
}

int CReportHeader::DropTargetAt(int x) const
{
    if (x <= 0)
        return 0;
    const auto [first, last] = PositionsNear(x, 0);
    // Returns the first position whose right edge lies right of x, so a pointer anywhere on item p
    // targets "before p": with 50-pixel items x = 120 gives 2, and past the last item gives count.
    for (int position = first; position <= last; ++position)
        if (x < PositionLeft(position + 1))
            return position;
    return count();
}

int CReportHeader::PressedPosition() const
{
    // -1 when nothing is held or the pointer has left the held item.
    return m_pressedSection >= 0 && m_pressedInside ? visualIndex(m_pressedSection) : -1;
}

void CReportHeader::SetPressed(int logical, bool inside)
{
    // Called on every move, so it repaints only when something changed.
    if (logical == m_pressedSection && inside == m_pressedInside)
        return;
    m_pressedSection = logical;
    m_pressedInside = inside;
    viewport()->update();
}

void CReportHeader::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    // A press on a fixed-width divider never reaches the base class, so no resize can start.
    if (event->button() == Qt::LeftButton && OverFixedDivider(x)) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
        // A press on an item (not on a divider) may start a column drag.
        const int position = visualIndexAt(x);
        // A drag can start only when drags are enabled and the press is on an item rather than on
        // a divider.
        m_dragPending = m_dragEnabled && position >= 0 && !OverDivider(x);
        m_dragSource = m_dragPending ? position : -1;
        m_pressPoint = event->position().toPoint();
        // A press on an item (not on a divider) holds it down.
        if (position >= 0 && sectionsClickable() && !OverDivider(x))
            SetPressed(logicalIndex(position), true);
    }
    // The base class still gets every other press, for its click and resize handling.
    QHeaderView::mousePressEvent(event);
}

void CReportHeader::EndDrag()
{
    m_dragPending = false;
    m_dragging = false;
    m_dragSource = -1;
    m_dragTarget = -1;
    // The empty frame tells the list to stop showing the drag frame.
    emit DragFrameChanged(QRect());
    viewport()->update();
}

void CReportHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetPressed(-1, false);
    if (event->button() == Qt::LeftButton && m_dragging) {
        const int source = m_dragSource;
        const int target = m_dragTarget;
        EndDrag();
        m_leftDown = false;
        // The header's own release must not count as a click on an item:
        // it is told of a release outside every item.
        QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(-10, -10), event->globalPosition(),
            Qt::LeftButton, event->buttons(), event->modifiers());
        QHeaderView::mouseReleaseEvent(&outside);
        // Targets source and source+1 both leave the column where it is, so no drop is reported;
        // e.g. from position 2, targets 2 and 3 are ignored.
        if (target >= 0 && target != source && target != source + 1)
            emit ColumnDropped(source, target);
        event->accept();
        return;
    }
    // A release without a drag cancels any pending one and passes on, so it can count as a click
    // that sorts.
    m_dragPending = false;
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
}

void CReportHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A move with the left button up ends any drag whose release was missed.
    if (!(event->buttons() & Qt::LeftButton) && (m_dragPending || m_dragging))
        EndDrag();
    // A hand never holds still during a click: the drag starts only once
    // the pointer has gone the platform's drag distance from the press.
    if (m_dragPending && (event->buttons() & Qt::LeftButton)
        && (pos - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragPending = false;
        m_dragging = true;
        m_dragTarget = -1;
        SetPressed(-1, false); // the dragged item shows inverted instead
    }
    // The held item shows pressed while the pointer is on it.
    if (m_pressedSection >= 0 && (event->buttons() & Qt::LeftButton))
        SetPressed(m_pressedSection, logicalIndexAt(pos) == m_pressedSection);
    if (m_dragging) {
        // The drop triangle is repainted only when the target changes.
        const int target = DropTargetAt(pos.x());
        if (target != m_dragTarget) {
            m_dragTarget = target;
            viewport()->update();
        }
        // A frame the size of the dragged item, centred on the pointer.
        const int width = sectionSize(logicalIndex(m_dragSource));
        QRect frame(0, 0, width, height());
        frame.moveCenter(pos);
        emit DragFrameChanged(frame);
        event->accept();
        // While dragging, the base class never sees moves, so it cannot resize or move sections at
        // the same time.
        return;
    }
    QHeaderView::mouseMoveEvent(event);
    // Over a fixed divider with no button down, whatever cursor the base set is replaced by an
    // arrow.
    if (event->buttons() == Qt::NoButton && OverFixedDivider(pos.x()))
        viewport()->setCursor(Qt::ArrowCursor);
}

void CReportHeader::paintEvent(QPaintEvent* event)
{
    // The base paints the items through paintSection; the drag marks are drawn on top of them.
    QHeaderView::paintEvent(event);
    if (!m_dragging)
        return;
    QPainter p(viewport());
    // The dragged item shows inverted.
    if (m_dragSource >= 0 && m_dragSource < count()) {
        const int logical = logicalIndex(m_dragSource);
        const QRect item(sectionViewportPosition(logical), 0, sectionSize(logical), height());
        // XOR with white inverts the item's pixels; the mode is restored before the triangle is
        // drawn.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(item, Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // A red triangle with its tip on the left edge of the drop place.
    if (m_dragTarget >= 0) {
        const int x = PositionLeft(m_dragTarget);
        const int bottom = height();
        const QPoint triangle[3] = { QPoint(x, bottom - 8), QPoint(x - 3, bottom - 1), QPoint(x + 3, bottom - 1) };
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        p.drawPolygon(triangle, 3);
    }
}

void CReportHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a fixed-width divider is swallowed, so the base class never handles it.
    if (OverFixedDivider(event->position().toPoint().x())) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}
