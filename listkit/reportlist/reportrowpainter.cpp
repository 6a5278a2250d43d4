/*
 * Paints one row of the report list: it fills the row, draws the state and small row images, then
 * walks the columns left to right, asking the owner for each cell's format and drawing the cell's
 * text or image, and ends with grid lines and an optional row-painted request to the owner.
 * ReportPaintFonts builds the font variants once, and ReportRowPainter holds the source, style,
 * colours and fonts that every row of one paint shares. PaintRow is called once per row with the
 * shared column layout. RowFormatState decides which cells are asked and carries the look from
 * cell to cell, so the first cell is handled before the others.
 */
#include "listkit/reportlist/reportrowpainter.h"

#include "listkit/reportlist/core/cellformatstate.h"
#include "listkit/reportlist/core/rowgeometry.h"

#include <QFontMetrics>
#include <QPainter>

#include <optional>

namespace {
// Text inset of the first cell, counted after the row images; kCellInset is the inset of every
// other cell.
constexpr int kFirstCellInset = 2;
constexpr int kCellInset = 6;
}

// Each variant starts as a copy of the base font, so family and size are the same in all four and
// only one attribute differs.
ReportPaintFonts ReportPaintFonts::From(const QFont& base)
{
    ReportPaintFonts f;
    f.normal = base;
    f.underline = base;
    f.underline.setUnderline(true);
    f.bold = base;
    f.bold.setWeight(QFont::Bold);
    f.italic = base;
    f.italic.setItalic(true);
    return f;
}

ReportRowPainter::ReportRowPainter(ReportRowSource& source, ReportStyle style, int controlId,
    const ReportPaintColors& colors, const ReportPaintFonts& fonts)
    : m_source(source)
    , m_style(style)
    , m_controlId(controlId)
    , m_colors(colors)
    , m_fonts(fonts)
{
}

// Owner returns the font taken from the owner's CELL_OWNFONT answer; Normal falls through to the
// plain font.
QFont ReportPaintFonts::Pick(CellFont font, const QFont& ownerFont) const
{
    switch (font) {
    case CellFont::Owner:
        return ownerFont;
    case CellFont::Bold:
        return bold;
    case CellFont::Italic:
        return italic;
    case CellFont::Underline:
        return underline;
    case CellFont::Normal:
        break;
    }
    return normal;
}

// Focus uses buttonText, so a focused cell's text on cellBackground does not take the highlight
// text colour; Row uses the row's colour, which is highlightText or buttonText depending on
// selection.
QColor ReportRowPainter::ColorFor(const CellLook& look, const QColor& rowColor) const
{
    switch (look.color) {
    case CellColor::Owner:
        return ColorRefToQColor(look.ownerColor);
    case CellColor::Focus:
        return m_colors.buttonText;
    case CellColor::Row:
        break;
    }
    return rowColor;
}

// One request object is reused for every cell of the row, so each call sets all the fields again
// and resets value and answerFlags so that the previous cell's answer cannot leak into this one.
// Returns true when the owner answers nonzero.
bool ReportRowPainter::RequestFormat(const ReportRowState& row, int columnId, CellDataRequest& request)
{
    request.kind = CellRequestKind::Format;
    request.controlId = m_controlId;
    request.row = row.row;
    request.column = columnId;
    request.itemData = row.itemData;
    request.value = 0;
    request.answerFlags = 0;
    return m_source.RequestCellData(request) != 0;
}

// Measures only when eliding is asked for, and elides only text wider than the rect; for example,
// text 80 pixels wide in a 50-pixel rect is cut and ends in an ellipsis.
void ReportRowPainter::DrawCellText(QPainter& p, const QRect& rect, ColumnAlign align, const QString& text, bool elide)
{
    if (rect.width() <= 0 || text.isEmpty())
        return;
    QString shown = text;
    if (elide) {
        const QFontMetrics fm = p.fontMetrics();
        if (fm.horizontalAdvance(text) > rect.width())
            shown = fm.elidedText(text, Qt::ElideRight, rect.width());
    }
    p.drawText(rect, int(ColumnTextAlignment(align) | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

// The cell's text is the image index: " 3 " draws image 3, while non-numbers and out-of-range
// indexes draw nothing. A centred image keeps its own size, and any other image is scaled to fit
// 16 pixels by the row height, keeping its aspect ratio.
void ReportRowPainter::DrawImage(QPainter& p, const QRect& rect, const QString& text, bool centred)
{
    if (!m_images)
        return;
    bool ok = false;
    const int index = text.trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= static_cast<int>(m_images->size()))
        return;
    const QPixmap& image = (*m_images)[static_cast<std::size_t>(index)];
    if (centred) {
        QRect target(QPoint(0, 0), image.size());
        target.moveCenter(rect.center());
        p.drawPixmap(target.topLeft(), image);
    } else {
        p.drawPixmap(rect.topLeft(), image.scaled(16, rect.height(), Qt::KeepAspectRatio));
    }
}

namespace {

// The image half blended towards a colour, where it is not transparent:
// a cut row's image fades into the list, a selected row's into the
// highlight.
QPixmap Blended(const QPixmap& image, QColor colour)
{
    // SourceAtop paints only over the image's own pixels, so transparent parts stay transparent,
    // and alpha 128 mixes the colour in at half strength.
    QPixmap out(image);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    colour.setAlpha(128);
    p.fillRect(out.rect(), colour);
    return out;
}

} // namespace

void ReportRowPainter::PaintRow(QPainter& p, const std::vector<ReportColumnLayout>& columns, const ReportRowState& row)
{
    p.save();
    const QRect& r = row.rect;
    // Text colour for cells whose look is CellColor::Row.
    const QColor rowColor = row.selected ? m_colors.highlightText : m_colors.buttonText;
    p.fillRect(r, row.selected ? m_colors.highlight : m_colors.cellBackground);
    // Row images before the first cell's text: the state image at the top
    // left, the small image 16 pixels wide after it.
    int imageWidth = 0;
    // State images are 1-based, so stateImage 1 draws the first image and 0 draws none. The width
    // is reserved even for a row without one, so that text lines up across rows.
    if (m_rowImages.state && m_rowImages.stateWidth > 0) {
        imageWidth += m_rowImages.stateWidth;
        const int index = row.stateImage - 1;
        if (index >= 0 && index < static_cast<int>(m_rowImages.state->size()))
            p.drawPixmap(r.topLeft(), (*m_rowImages.state)[static_cast<std::size_t>(index)]);
    }
    // The small image slot is 16 pixels wide and one pixel shorter than the row, which leaves the
    // bottom line free; it is reserved whenever small images are set.
    if (m_rowImages.small && r.width() > 1) {
        const QRect icon(r.left() + imageWidth, r.top(), 16, r.height() - 1);
        imageWidth += 16;
        if (row.image >= 0 && row.image < static_cast<int>(m_rowImages.small->size())) {
            if (!row.selected && m_rowImages.background.isValid())
                p.fillRect(icon, m_rowImages.background);
            const QPixmap& own = (*m_rowImages.small)[static_cast<std::size_t>(row.image)];
            // Images taller than the slot are scaled down, and shorter ones are drawn at their own
            // size.
            QPixmap pix = own.height() > icon.height() ? own.scaledToHeight(icon.height()) : own;
            // A cut row fades towards the list background even when it is selected.
            if (row.cut && m_rowImages.background.isValid())
                pix = Blended(pix, m_rowImages.background);
            else if (row.selected)
                pix = Blended(pix, m_colors.highlight);
            p.drawPixmap(icon.topLeft(), pix);
        }
    }
    RowFormatState format(m_style, row.selected && !m_askSelectedRows);
    CellDataRequest request;
    // Starts at the first column's id, so the RowPainted request names a column even when no cell
    // was asked.
    int lastRequestedColumn = columns.empty() ? 0 : columns.front().id;
    QFont ownerFont;
    const bool cellFocus = (m_style & RPTS_CELLFOCUS) && row.focused;
    const bool imageCells = (m_style & RPTS_IMAGECELLS) != 0;
    std::uint32_t rowLines = 0; // the first cell's CELL_ROWLINE_... answer

    auto askFormat = [&](int position, int columnId) {
        if (!format.ShouldRequest(position))
            return;
        const bool answered = RequestFormat(row, columnId, request);
        lastRequestedColumn = columnId;
        // Row lines come only from the first cell's answer, only in the control form, and only
        // when RPTS_ROWPAINTREQUEST does not hand the row's painting to the owner.
        if (position == 0 && answered && m_controlForm && !(m_style & RPTS_ROWPAINTREQUEST))
            rowLines = request.answerFlags & (CELL_ROWLINE_BOTTOM | CELL_ROWLINE_TOP | CELL_ROWLINE_LEFT | CELL_ROWLINE_RIGHT);
        format.ApplyAnswer(answered, request.answerFlags, request.textColor);
        if (answered && (request.answerFlags & CELL_OWNFONT))
            ownerFont = request.font;
    };
    // Font and pen are set only when they change: setting them is costly.
    std::optional<CellFont> currentFont;
    QColor currentPen;
    auto useLook = [&]() {
        const CellLook& look = format.Look();
        // An Owner font is always set again, because two owner answers can carry different fonts
        // under the same CellFont value.
        if (!currentFont || *currentFont != look.font || look.font == CellFont::Owner) {
            p.setFont(m_fonts.Pick(look.font, ownerFont));
            currentFont = look.font;
        }
        const QColor color = ColorFor(look, rowColor);
        if (color != currentPen) {
            p.setPen(color);
            currentPen = color;
        }
    };
    // In the control form the focus fill starts one pixel to the left, over the previous column's
    // grid line.
    const int focusLeft = m_controlForm ? -1 : 0;
    auto drawVGrid = [&](int right) {
        if (m_style & RPTS_VGRID) {
            p.setPen(m_colors.lightGrid);
            // Recording the grid pen lets useLook notice that the text pen must be set again.
            currentPen = m_colors.lightGrid;
            p.drawLine(right - 1, r.bottom(), right - 1, r.top());
        }
    };

    for (const ReportColumnLayout& col : columns) {
        const int left = col.left;
        const int right = col.left + col.width;
        // Columns arrive left to right, so the first one starting past the clip ends the row.
        if (left >= row.clipRight)
            break;
        const bool first = col.position == 0;
        // The first column is never skipped, even when it lies outside the clip, because its
        // answer sets the font for the rest of the row.
        if (right <= row.clipLeft && !first)
            continue;
        const QRect cell(left, r.top(), std::max(0, col.width), r.height());
        const bool focusedCell = cellFocus && row.focusedColumn == col.position;

        if (first) {
            // The first cell is always asked (also on selected rows), so that
            // its answer sets the font the rest of the row carries.
            const QRect textRect = reportgeometry::InsetCellText(cell.adjusted(imageWidth, 0, 0, 0), kFirstCellInset);
            format.BeginCell(0, false);
            askFormat(0, col.id);
            if (focusedCell) {
                format.FocusFirstCell();
                if (textRect.width() > 4)
                    p.fillRect(textRect, m_colors.cellBackground);
            }
            if (right > row.clipLeft) {
                const QString text = m_source.CellText(row.row, col.position, row.itemData);
                useLook();
                // An image in the first cell is drawn left-aligned and scaled after the row
                // images; images in other cells are centred.
                if (imageCells && col.image)
                    DrawImage(p, textRect, text, false);
                else
                    DrawCellText(p, textRect, col.align, text, false);
            }
            drawVGrid(right);
            continue;
        }

        // Cells with empty text are not asked about at all; when focused, they only get the focus
        // fill.
        const QString text = m_source.CellText(row.row, col.position, row.itemData);
        if (!text.isEmpty()) {
            const QRect textRect = reportgeometry::InsetCellText(cell, kCellInset);
            format.BeginCell(col.position, focusedCell);
            askFormat(col.position, col.id);
            if (focusedCell)
                p.fillRect(cell.adjusted(focusLeft, 0, -1, -1), m_colors.cellBackground);
            // Image cells skip useLook because no text is drawn, which saves a font or pen change.
            if (imageCells && col.image) {
                DrawImage(p, textRect, text, true);
            } else {
                useLook();
                DrawCellText(p, textRect, col.align, text, true);
            }
        } else if (focusedCell) {
            p.fillRect(cell.adjusted(focusLeft, 0, -1, -1), m_colors.cellBackground);
        }
        drawVGrid(right);
        if (rowLines & (CELL_ROWLINE_LEFT | CELL_ROWLINE_RIGHT)) {
            p.setPen(m_colors.lightGrid);
            currentPen = m_colors.lightGrid;
            if (rowLines & CELL_ROWLINE_LEFT)
                p.drawLine(left, r.top(), left, r.bottom());
            if (rowLines & CELL_ROWLINE_RIGHT)
                p.drawLine(right - 1, r.top(), right - 1, r.bottom());
        }
    }

    bool bottomLine = (m_style & RPTS_HGRID) != 0;
    if (m_style & RPTS_ROWPAINTREQUEST) {
        // The owner paints on the row's painter over the whole row rect, with the normal font set
        // first. A nonzero answer means the owner drew the row's lines itself, so the grid bottom
        // line is dropped.
        CellPaintRequest paint;
        paint.kind = CellRequestKind::RowPainted;
        paint.controlId = m_controlId;
        paint.row = row.row;
        paint.column = lastRequestedColumn;
        paint.itemData = row.itemData;
        paint.painter = &p;
        paint.rect = r;
        p.setFont(m_fonts.normal);
        if (m_source.RequestCellData(paint) != 0)
            bottomLine = false;
    } else if (m_controlForm) {
        p.setPen(m_colors.lightGrid);
        if (rowLines & CELL_ROWLINE_TOP)
            p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        if (rowLines & CELL_ROWLINE_BOTTOM)
            bottomLine = true;
    }
    // The view form also underlines the focused row.
    if (bottomLine || (row.focused && !m_controlForm)) {
        p.setPen(m_colors.lightGrid);
        p.drawLine(r.left(), r.bottom(), r.right() - 1, r.bottom());
    }
    // Undoes the save at the start, so font, pen and clip are back for the next row.
    p.restore();
}
