/*
 * Create keeps the owner; ShowTip measures the text in the owner's font and, when it overflows,
 * places this tool-tip window over the cell in screen coordinates; paintEvent draws it in the
 * palette's tool-tip colours.
 */
#include "listkit/reportlist/reporttipwnd.h"

#include "listkit/reportlist/core/rowgeometry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

CReportTipWnd::CReportTipWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("ZReportListTip"));
}

bool CReportTipWnd::Create(QWidget* owner)
{
    m_owner = owner;
    hide();
    return owner != nullptr;
}

bool CReportTipWnd::ShowTip(const QRect& cell, const QString& text, int margin)
{
    // A tip that is already showing is never replaced, so HideTip must run first; no tip appears
    // while no widget of the application has focus.
    if (!m_owner || cell.isEmpty() || text.isEmpty() || isVisible() || !QApplication::focusWidget())
        return false;
    const QFontMetrics fm(m_owner->font());
    const int textWidth = fm.horizontalAdvance(text);
    if (!reportgeometry::TextNeedsTip(cell.left(), cell.right() + 1, margin, textWidth))
        return false;
    m_hover = QRect(QPoint(cell.left() - 1, cell.top() - 1), QPoint(cell.right() + 1, cell.bottom() + 1));
    m_text = text;
    setFont(m_owner->font());
    const QPoint topLeft = m_owner->mapToGlobal(QPoint(cell.left() + margin, cell.top()));
    // The window is 3 pixels wider than the text and as high as the cell, so 120-pixel text in a
    // 20-pixel cell gives a 123 by 20 window.
    setGeometry(QRect(topLeft, QSize(textWidth + 3, cell.height())));
    show();
    raise();
    return true;
}

void CReportTipWnd::HideTip()
{
    if (isVisible())
        hide();
}

void CReportTipWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(rect().adjusted(0, 0, 0, 0), int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), m_text);
}
