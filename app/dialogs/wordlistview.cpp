/*
 * Draws a two-column list of records' words without any per-row item objects, using a QHeaderView
 * placed in the viewport's top margin for the column titles and widths. The vertical scroll bar
 * value is the index of the top row, so scrolling moves by whole rows, while the horizontal scroll
 * bar counts pixels and only shifts the header's offset. Painting, hit-testing and RowRect all
 * derive rows from that top index and RowHeight. Select keeps the chosen row on screen, and the
 * mouse and keys go through it.
 */
#include "dialogs/wordlistview.h"

#include "platform/cnumbers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

CWordListView::CWordListView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // The model only supplies the two header titles; it never holds rows.
    m_titles = new QStandardItemModel(0, 2, this);
    m_titles->setHorizontalHeaderLabels({ QStringLiteral("Channel"), QStringLiteral("Reading") });
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_titles);
    m_header->setSectionsClickable(false);
    m_header->setStretchLastSection(false);
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        UpdateScrollBars();
        viewport()->update();
    });
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    // The top margin leaves room for the header, which resizeEvent places there.
    setViewportMargins(0, m_header->sizeHint().height(), 0, 0);
    UpdateScrollBars();
}

void CWordListView::SetWords(int count, WordSource word)
{
    // Without a source the list has no rows, so CellText never calls an empty function; a negative
    // count also becomes zero.
    m_count = word ? std::max(count, 0) : 0;
    m_word = std::move(word);
    m_selected = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

QString CWordListView::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount())
        return {};
    // Column 0 counts channels from 1, so row 0 shows channel 1.
    return column == 0 ? marlog::CFormat("%d", row + 1) : marlog::CFormat("%04d", m_word(row));
}

void CWordListView::SetColumnWidth(int column, int width)
{
    m_header->resizeSection(column, width);
}

int CWordListView::RowHeight() const
{
    return fontMetrics().height() + 4;
}

int CWordListView::VisibleRows() const
{
    // At least one row, so paging still moves in a viewport shorter than a row; a 100-pixel
    // viewport with 20-pixel rows gives 5.
    return std::max(1, viewport()->height() / RowHeight());
}

QRect CWordListView::RowRect(int row) const
{
    const int top = verticalScrollBar()->value();
    // One row past the last full one still counts, matching the partly visible row that paintEvent
    // draws.
    if (row < top || row > top + VisibleRows() || row >= RowCount())
        return {};
    return QRect(0, (row - top) * RowHeight(), viewport()->width(), RowHeight());
}

void CWordListView::UpdateScrollBars()
{
    // The range counts rows: 50 rows with 5 visible give values 0 to 45, the last one showing rows
    // 45 to 49.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - VisibleRows()));
    verticalScrollBar()->setPageStep(VisibleRows());
    const int width = m_header->length();
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void CWordListView::Select(int row)
{
    if (RowCount() == 0)
        return;
    // Scrolls only as far as needed: with top 10 and 5 rows visible, selecting 16 sets the top to
    // 12, making 16 the bottom row.
    m_selected = std::clamp(row, 0, RowCount() - 1);
    const int top = verticalScrollBar()->value();
    if (m_selected < top)
        verticalScrollBar()->setValue(m_selected);
    else if (m_selected >= top + VisibleRows())
        verticalScrollBar()->setValue(m_selected - VisibleRows() + 1);
    viewport()->update();
}

void CWordListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const int row = verticalScrollBar()->value() + int(event->position().y()) / RowHeight();
    if (row < 0 || row >= RowCount())
        return;
    Select(row);
    emit RowClicked(row);
}

void CWordListView::keyPressEvent(QKeyEvent* event)
{
    const int page = VisibleRows();
    switch (event->key()) {
    case Qt::Key_Down: Select(m_selected + 1); break;
    // With no selection (-1), both Up and Down select row 0.
    case Qt::Key_Up: Select(std::max(m_selected - 1, 0)); break;
    case Qt::Key_PageDown: Select(m_selected + page); break;
    case Qt::Key_PageUp: Select(std::max(m_selected - page, 0)); break;
    case Qt::Key_Home: Select(0); break;
    case Qt::Key_End: Select(RowCount() - 1); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void CWordListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect area = viewport()->geometry();
    // The header takes the margin strip directly above the viewport, at the viewport's width.
    m_header->setGeometry(area.left(), area.top() - m_header->sizeHint().height(), area.width(), m_header->sizeHint().height());
    UpdateScrollBars();
}

void CWordListView::scrollContentsBy(int, int)
{
    // Vertical scrolling needs nothing more, because paintEvent reads the top row from the scroll
    // bar; horizontal scrolling moves the header, whose section positions place the cells.
    m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void CWordListView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int top = verticalScrollBar()->value();
    const int rowHeight = RowHeight();
    // The extra row fills the partly visible space at the bottom.
    const int last = std::min(RowCount(), top + VisibleRows() + 1);
    const QPalette& colours = palette();
    for (int row = top; row < last; ++row) {
        const QRect line(0, (row - top) * rowHeight, viewport()->width(), rowHeight);
        const bool selected = row == m_selected;
        if (selected)
            painter.fillRect(line, colours.brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        for (int column = 0; column < 2; ++column) {
            // Each cell is inset 4 pixels on both sides of its header section.
            const QRect cell(m_header->sectionViewportPosition(column) + 4, line.top(), m_header->sectionSize(column) - 8, rowHeight);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, CellText(row, column));
        }
    }
}
