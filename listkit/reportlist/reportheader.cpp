#include "listkit/reportlist/reportheader.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

CReportHeader::CReportHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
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
    m_sortColumn = position;
    m_sortAscending = ascending;
    SetSortAscendingBit(position, ascending);
    viewport()->update();
    return previous;
}

bool CReportHeader::IsSortAscending(int position) const
{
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
    // Raised item edge, as the platform's header items look.
    p->setPen(pal.color(QPalette::Light));
    p->drawLine(rect.topLeft(), QPoint(rect.right(), rect.top()));
    p->drawLine(rect.topLeft(), QPoint(rect.left(), rect.bottom()));
    p->setPen(pal.color(QPalette::Dark));
    p->drawLine(QPoint(rect.right(), rect.top()), rect.bottomRight());
    p->drawLine(QPoint(rect.left(), rect.bottom()), rect.bottomRight());

    const int position = visualIndex(logicalIndex);
    const int s = std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')));
    const bool sorted = position == m_sortColumn && position >= 0;
    QRect textRect = rect;
    if (sorted)
        textRect.setRight(textRect.right() - 6 * s);
    textRect.adjust(2 * s, 0, -2 * s, 0);
    const QString itemText = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    const int image = ImageOfText(itemText);
    if (image >= 0) {
        // An image item: its image centred when it fits, no text.
        const QPixmap& pix = m_images[static_cast<std::size_t>(image)];
        if (rect.width() >= pix.width())
            p->drawPixmap(rect.left() + (rect.width() - pix.width()) / 2, rect.top() + (rect.height() - pix.height()) / 2, pix);
    } else if (textRect.width() > 0) {
        const QString& text = itemText;
        const Qt::Alignment align = model()
            ? Qt::Alignment(model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
            : Qt::AlignLeft;
        const Qt::Alignment h = align & Qt::AlignHorizontal_Mask ? align & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
        p->setPen(pal.color(QPalette::ButtonText));
        p->drawText(textRect, int(h | Qt::AlignVCenter | Qt::TextSingleLine),
            QFontMetrics(font()).elidedText(text, Qt::ElideRight, textRect.width()));
    }

    const bool noArrow = m_flags && m_flags->Has(IdOf(position), RPTC_NOSORTARROW);
    if (sorted && !noArrow) {
        const int R = rect.right() + 1;
        const int T = rect.top();
        const int B = rect.bottom() + 1;
        // The arrow is an engraved outline; on today's light button faces
        // the highlight edge is drawn in the mid tone so that it shows.
        const QPen light(pal.color(QPalette::Mid));
        const QPen shadow(pal.color(QPalette::Shadow));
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

bool CReportHeader::OverFixedDivider(int x) const
{
    if (!m_flags)
        return false;
    const int half = std::max(1, style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this));
    for (int position = 0; position < count(); ++position) {
        const int logical = logicalIndex(position);
        const int right = sectionViewportPosition(logical) + sectionSize(logical);
        if (std::abs(x - right) <= half && m_flags->Has(IdOf(position), RPTC_FIXEDWIDTH))
            return true;
    }
    return false;
}

void CReportHeader::contextMenuEvent(QContextMenuEvent* event)
{
    emit HeaderRightClicked(visualIndexAt(event->pos().x()), event->globalPos());
    event->accept();
}

void CReportHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OverFixedDivider(event->position().toPoint().x())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    QHeaderView::mousePressEvent(event);
}

void CReportHeader::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
}

void CReportHeader::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton && OverFixedDivider(event->position().toPoint().x()))
        viewport()->setCursor(Qt::ArrowCursor);
}

void CReportHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OverFixedDivider(event->position().toPoint().x())) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}
