/*
 * Applies the per-row format rules. The row painter calls BeginCell for each cell, ShouldRequest
 * to decide whether to ask the owner, ApplyAnswer with the reply, and then reads Look(). m_look
 * carries the font from cell to cell while the colour is reset for every cell.
 */
#include "listkit/reportlist/core/cellformatstate.h"

CellFont FontForAnswer(std::uint32_t flags)
{
    // An owner font takes precedence over the style bits, and bold over italic and underline, so
    // CELL_BOLD together with CELL_ITALIC gives Bold.
    if (flags & CELL_OWNFONT)
        return CellFont::Owner;
    if (flags & CELL_BOLD)
        return CellFont::Bold;
    if (flags & CELL_ITALIC)
        return CellFont::Italic;
    if (flags & CELL_UNDERLINE)
        return CellFont::Underline;
    return CellFont::Normal;
}

RowFormatState::RowFormatState(ReportStyle style, bool rowSelected)
    : m_style(style)
    , m_selected(rowSelected)
{
}

bool RowFormatState::ShouldRequest(int position) const
{
    if (!(m_style & RPTS_CELLREQUESTS))
        return false;
    // The first cell is always asked when requests are on, even in a selected row.
    if (position == 0)
        return true;
    return !(m_style & RPTS_ROWREQUESTONLY) && !m_selected;
}

void RowFormatState::BeginCell(int position, bool focusedCell)
{
    m_cellOwnerColor = false;
    m_look.ownerColor = 0;
    // A later focused cell takes the focus colour here; the first cell gets it from FocusFirstCell
    // after the answer, so an owner colour can override it.
    if (position > 0 && focusedCell) {
        m_look.color = CellColor::Focus;
    } else if (m_rowOwnerColor) {
        m_look.color = CellColor::Owner;
        m_look.ownerColor = m_rowColor;
    } else {
        m_look.color = CellColor::Row;
    }
}

void RowFormatState::ApplyAnswer(bool answered, std::uint32_t flags, ColorRef color)
{
    if (!answered)
        return;
    m_look.font = FontForAnswer(flags);
    if (flags & CELL_OWNCOLOR) {
        m_look.color = CellColor::Owner;
        m_look.ownerColor = color;
        m_cellOwnerColor = true;
        // Kept for the row so that BeginCell gives later cells the same colour without asking
        // them.
        if (m_style & RPTS_ROWREQUESTONLY) {
            m_rowOwnerColor = true;
            m_rowColor = color;
        }
    }
}

void RowFormatState::FocusFirstCell()
{
    if (!m_cellOwnerColor)
        m_look.color = CellColor::Focus;
}
