#include "listkit/reportlist/reportbitmapmenu.h"

#include <QBitmap>
#include <QPainter>

namespace {
constexpr int kCut = 57635;
constexpr int kCopy = 57634;
constexpr int kPaste = 57637;
constexpr int kUndo = 57643;
constexpr int kCustomize = 32797;
constexpr int kSortUp = 32799;
constexpr int kSortDown = 32801;
// The control form's header menu commands, drawn as their view-form twins.
constexpr int kCtrlCustomize = 32791;
constexpr int kCtrlSortUp = 32792;
constexpr int kCtrlSortDown = 32793;
const QColor kMaskGrey(0xC0, 0xC0, 0xC0);
const char* kConvertedProperty = "reportOwnerDrawn";

void DrawGlyph(QPainter& p, const QRect& r, int command)
{
    if (command == kCtrlCustomize)
        command = kCustomize;
    else if (command == kCtrlSortUp)
        command = kSortUp;
    else if (command == kCtrlSortDown)
        command = kSortDown;
    p.setPen(Qt::black);
    const int l = r.left(), t = r.top();
    switch (command) {
    case kCut: // scissors
        p.drawEllipse(l + 2, t + 9, 4, 4);
        p.drawEllipse(l + 9, t + 9, 4, 4);
        p.drawLine(l + 5, t + 9, l + 10, t + 1);
        p.drawLine(l + 10, t + 9, l + 5, t + 1);
        break;
    case kCopy: // two sheets
        p.fillRect(l + 1, t + 1, 8, 10, Qt::white);
        p.drawRect(l + 1, t + 1, 8, 10);
        p.fillRect(l + 6, t + 4, 8, 10, Qt::white);
        p.drawRect(l + 6, t + 4, 8, 10);
        break;
    case kPaste: // clipboard with a sheet
        p.fillRect(l + 1, t + 2, 10, 12, QColor(0x80, 0x80, 0x00));
        p.drawRect(l + 1, t + 2, 10, 12);
        p.fillRect(l + 7, t + 6, 7, 8, Qt::white);
        p.drawRect(l + 7, t + 6, 7, 8);
        break;
    case kUndo: // a curved arrow to the left
        p.drawArc(l + 3, t + 3, 10, 9, 0, 180 * 16);
        p.drawLine(l + 3, t + 7, l + 1, t + 4);
        p.drawLine(l + 3, t + 7, l + 6, t + 5);
        break;
    case kCustomize: // header columns
        p.fillRect(l + 1, t + 3, 14, 9, Qt::white);
        p.drawRect(l + 1, t + 3, 14, 9);
        p.drawLine(l + 6, t + 3, l + 6, t + 12);
        p.drawLine(l + 11, t + 3, l + 11, t + 12);
        break;
    case kSortUp:
    case kSortDown: {
        const bool up = command == kSortUp;
        p.setBrush(Qt::black);
        const QPoint tri[3] = { QPoint(l + 8, up ? t + 2 : t + 12), QPoint(l + 3, up ? t + 12 : t + 2),
            QPoint(l + 13, up ? t + 12 : t + 2) };
        p.drawPolygon(tri, 3);
        p.setBrush(Qt::NoBrush);
        break;
    }
    default:
        break;
    }
}
}

QByteArray ReportToolbarData(int toolbarId)
{
    ToolbarResource t;
    t.version = 1;
    t.buttonWidth = 16;
    t.buttonHeight = 15;
    if (toolbarId == kReportToolbarId)
        t.ids = { kCut, kCopy, kPaste, 0, kUndo, 0, kCustomize, kSortUp, kSortDown };
    else if (toolbarId == kReportCtrlToolbarId)
        t.ids = { kCut, kCopy, kPaste, 0, kUndo, 0, kCtrlCustomize, kCtrlSortUp, kCtrlSortDown };
    else
        return {};
    return SerializeToolbarResource(t);
}

QPixmap ReportToolbarBitmap(int toolbarId)
{
    ToolbarResource t;
    if (!ParseToolbarResource(ReportToolbarData(toolbarId), t))
        return {};
    const auto map = ToolbarImageMap(t);
    QPixmap strip(t.buttonWidth * static_cast<int>(map.size()), t.buttonHeight);
    strip.fill(kMaskGrey);
    QPainter p(&strip);
    for (const ToolbarImage& e : map)
        DrawGlyph(p, QRect(e.image * t.buttonWidth, 0, t.buttonWidth, t.buttonHeight), e.command);
    return strip;
}

CReportBitmapMenu::CReportBitmapMenu(QWidget* parent)
    : QMenu(parent)
{
}

QAction* CReportBitmapMenu::AppendCommand(int command, const QString& text)
{
    QAction* action = addAction(text);
    action->setData(command);
    return action;
}

bool CReportBitmapMenu::LoadToolBarImages(int toolbarId)
{
    ToolbarResource t;
    if (!ParseToolbarResource(ReportToolbarData(toolbarId), t) || t.buttonWidth <= 0 || t.buttonHeight <= 0)
        return false;
    const QPixmap strip = ReportToolbarBitmap(toolbarId);
    if (strip.isNull())
        return false;
    m_imageWidth = t.buttonWidth;
    m_imageHeight = t.buttonHeight;
    m_imageMap = ToolbarImageMap(t);
    m_images.clear();
    const QBitmap mask = strip.createMaskFromColor(kMaskGrey, Qt::MaskInColor);
    QPixmap masked = strip;
    masked.setMask(mask);
    for (std::size_t i = 0; i < m_imageMap.size(); ++i)
        m_images.push_back(masked.copy(static_cast<int>(i) * m_imageWidth, 0, m_imageWidth, m_imageHeight));
    return true;
}

void CReportBitmapMenu::MakeOwnerDraw(QMenu* menu)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        QAction* a = *it;
        if (a->property(kConvertedProperty).toBool())
            continue;
        a->setProperty(kConvertedProperty, true);
        ++m_converted;
        if (a->isSeparator())
            continue;
        a->setText(MenuItemText(a->text()));
        const int image = ToolbarImageOf(m_imageMap, a->data().toInt());
        if (image >= 0 && image < static_cast<int>(m_images.size()))
            a->setIcon(QIcon(m_images[static_cast<std::size_t>(image)]));
    }
}

void CReportBitmapMenu::UpdateMenuUI(QMenu* menu, const UpdateHandler& handler)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        QAction* a = *it;
        if (a->isSeparator() || a->menu())
            continue;
        bool enabled = false;
        if (!handler || !handler(a->data().toInt(), enabled))
            enabled = false;
        a->setEnabled(enabled);
    }
}
