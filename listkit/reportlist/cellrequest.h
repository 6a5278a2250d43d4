#pragma once
// The report list's owner protocol: the request record the list hands to
// its owner for a cell's font and colour, a drop list's choices, an edited
// text or a painted row, and the callbacks through which the owner answers.
#include "listkit/reportlist/core/colorref.h"
#include "listkit/reportlist/core/reportstyle.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QPainter;
class QWidget;

inline QColor ColorRefToQColor(ColorRef c)
{
    const RgbTriple rgb = ColorRefToRgb(c);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

inline ColorRef QColorToColorRef(const QColor& c)
{
    return MakeColorRef(c.red(), c.green(), c.blue());
}

class CellDataRequest {
public:
    virtual ~CellDataRequest() = default;

    CellRequestKind kind = CellRequestKind::Format;
    int controlId = 0;
    int row = -1;
    int column = -1;            // column id, not its position
    std::uint32_t itemData = 0; // the row's item data
    int value = 0;              // 128 in Choices requests
    std::uint32_t answerFlags = 0; // CELL_...; cleared before every request
    ColorRef textColor = 0;     // with CELL_OWNCOLOR
    std::uint32_t reserved = 0;
    QFont font;                 // with CELL_OWNFONT
    QString text;               // EditedText: the typed text, the owner may change it
    QStringList* choices = nullptr; // Choices: an empty list the owner fills
};

// The name other parts of the suite know the record by.
using ReportCellRequest = CellDataRequest;

// A RowPainted request: the painter on the row and the row's rectangle.
class CellPaintRequest : public CellDataRequest {
public:
    QPainter* painter = nullptr;
    QRect rect;
};

// Supplies a cell's text. The list passes the column position (where the
// cell is shown) and the column id (which column it is): owners answer by
// the id, so a moved column keeps its texts.
using OwnerTextCallback = std::function<void(QWidget* owner, int row, int columnPosition, int columnId,
    std::uint32_t itemData, QString& text)>;

// Answers a request in place of the request message; nonzero = handled.
using CellDataCallback = std::function<int(QWidget* parent, CellDataRequest* request)>;

// A request reaches the notify target as a sent window message
// (WM_REQUEST_CELL_DATA from the view form; the control form has its own
// number) whose payload is the request: wParam and lParam are 0, the
// request is valid only during the call. The receiver answers with the
// message's result; 0 leaves the list's defaults.
qintptr SendCellDataRequest(QObject* target, int message, CellDataRequest& request);
// The request such an event carries, or null for any other event.
CellDataRequest* CellDataRequestOf(QEvent* event);

Q_DECLARE_METATYPE(CellDataRequest*)
