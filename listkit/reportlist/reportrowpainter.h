#pragma once
// Paints one row of a report list: background by state, one text per cell
// with its column's alignment, the owner's fonts and colours, grid lines and
// the focused cell. The list paints its screen with it; a printout passes
// its own columns, fonts and colours.
#include "listkit/reportlist/core/columnstore.h"
#include "listkit/reportlist/cellrequest.h"
#include "listkit/reportlist/core/cellformatstate.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>

#include <vector>

class QPainter;

struct ReportColumnLayout {
    int position = 0;
    int id = 0;
    int left = 0;  // in the painter's coordinates
    int width = 0;
    ColumnAlign align = ColumnAlign::Left;
    bool image = false; // the cell shows the image numbered by its text
};


struct ReportPaintColors {
    QColor highlight;      // background of selected rows
    QColor highlightText;  // row colour of selected rows
    QColor buttonText;     // row colour of other rows, focused cell text
    QColor cellBackground; // background of rows and of the focused cell
    QColor lightGrid = QColor(0xC0, 0xC0, 0xC0);
    QColor darkGrid = QColor(0x80, 0x80, 0x80);
};

struct ReportPaintFonts {
    QFont normal;
    QFont bold;
    QFont italic;
    QFont underline;
    // Normal, bold (weight 700), italic and underline forms of one font.
    static ReportPaintFonts From(const QFont& base);
    // The font a Format answer selects: the owner's own, else bold, italic
    // or underline by the flags, else normal.
    QFont Pick(CellFont font, const QFont& ownerFont) const;
};

// What the painter needs of its list.
class ReportRowSource {
public:
    virtual ~ReportRowSource() = default;
    virtual QString CellText(int row, int position, std::uint32_t itemData) = 0;
    // Sends the request to the owner; nonzero = answered.
    virtual int RequestCellData(CellDataRequest& request) = 0;
};

struct ReportRowState {
    int row = -1;
    std::uint32_t itemData = 0;
    QRect rect;              // the row's bounds
    bool selected = false;   // shown selected
    bool focused = false;    // the row has the focus state
    int focusedColumn = -1;  // position of the focused cell; -1 none
    int clipLeft = 0;        // cells outside [clipLeft, clipRight) are skipped
    int clipRight = 0;
    int image = -1;          // small image index; -1 none
    int stateImage = 0;      // 1-based state image index; 0 none
    bool cut = false;        // cut to the clipboard: the image is faded
};

// The row images of a list: the small images (16 pixels wide, drawn at the
// row's icon place) and the state images (drawn at the row's top left).
struct ReportRowImages {
    const std::vector<QPixmap>* small = nullptr;
    const std::vector<QPixmap>* state = nullptr;
    int stateWidth = 0; // width of the state images; 0 without them
    QColor background;  // the list background the images are drawn on
};

class ReportRowPainter {
public:
    ReportRowPainter(ReportRowSource& source, ReportStyle style, int controlId, const ReportPaintColors& colors,
        const ReportPaintFonts& fonts);
    void SetCellImages(const std::vector<QPixmap>* images) { m_images = images; }
    void SetRowImages(const ReportRowImages& images) { m_rowImages = images; }
    // Category lists ask for every cell, also on selected rows.
    void SetAskSelectedRows(bool on) { m_askSelectedRows = on; }
    // The control form: row lines from the first cell's answer, the focused
    // cell filled one pixel further left, no line under the focused row.
    void SetControlForm(bool on) { m_controlForm = on; }

    // Columns in position order.
    void PaintRow(QPainter& p, const std::vector<ReportColumnLayout>& columns, const ReportRowState& row);

private:
    QColor ColorFor(const CellLook& look, const QColor& rowColor) const;
    bool RequestFormat(const ReportRowState& row, int columnId, CellDataRequest& request);
    void DrawCellText(QPainter& p, const QRect& rect, ColumnAlign align, const QString& text, bool elide);
    void DrawImage(QPainter& p, const QRect& rect, const QString& text, bool centred);

    ReportRowSource& m_source;
    ReportStyle m_style;
    int m_controlId;
    ReportPaintColors m_colors;
    ReportPaintFonts m_fonts;
    const std::vector<QPixmap>* m_images = nullptr;
    bool m_askSelectedRows = false;
    bool m_controlForm = false;
    ReportRowImages m_rowImages;
};
