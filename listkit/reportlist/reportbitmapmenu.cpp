/*
 * Builds the report list's two toolbar resources in code and paints their image strip. The strip
 * is drawn with a grey background that LoadToolBarImages later turns into a mask.
 * CReportBitmapMenu cuts that strip into one pixmap per image and attaches each to the action
 * whose data holds the matching command id. A private proxy style then measures and paints every
 * menu item: a square image box, a highlight over the text, an embossed look when disabled, and
 * the shortcut after the tab right-aligned. The owner must call LoadToolBarImages before
 * MakeOwnerDraw, because MakeOwnerDraw looks images up in the map that LoadToolBarImages fills.
 */
#include "listkit/reportlist/reportbitmapmenu.h"
#include "listkit/widgets/draw3drect.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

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
// This grey fills the strip behind the glyphs and is later masked out, so no glyph may use this
// exact colour.
const QColor kMaskGrey(0xC0, 0xC0, 0xC0);
// A dynamic property set on each action once MakeOwnerDraw has handled it, so later calls skip
// that action.
const char* kConvertedProperty = "reportOwnerDrawn";

void DrawGlyph(QPainter& p, const QRect& r, int command)
{
    // The control form's header commands have their own ids but share the view form's pictures, so
    // they are redirected before the switch.
    if (command == kCtrlCustomize)
        command = kCustomize;
    else if (command == kCtrlSortUp)
        command = kSortUp;
    else if (command == kCtrlSortDown)
        command = kSortDown;
    p.setPen(Qt::black);
    const int l = r.left(), t = r.top();
    // Each glyph is drawn inside its button-sized cell relative to the cell's top-left corner.
    // Unknown commands leave the cell as plain mask grey, which becomes fully transparent.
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
        // The brush is set only for the triangle and then reset to none, so that later glyphs
        // drawn with the same painter keep unfilled outlines.
        p.drawPolygon(tri, 3);
        p.setBrush(Qt::NoBrush);
        break;
    }
    default:
        break;
    }
}
}

// Both toolbars have nine items with two separators, so each yields seven images. Any other id
// returns empty data, which ParseToolbarResource rejects because it is shorter than the header.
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
    // The resource is built, serialized and parsed again, so the strip's layout comes from the
    // same word format that LoadToolBarImages reads.
    if (!ParseToolbarResource(ReportToolbarData(toolbarId), t))
        return {};
    const auto map = ToolbarImageMap(t);
    // One button-sized cell per image, placed side by side. For example, seven images at 16×15
    // give a 112×15 strip.
    QPixmap strip(t.buttonWidth * static_cast<int>(map.size()), t.buttonHeight);
    // Filling with the mask colour first leaves every pixel that no glyph touches transparent once
    // the mask is applied.
    strip.fill(kMaskGrey);
    QPainter p(&strip);
    for (const ToolbarImage& e : map)
        DrawGlyph(p, QRect(e.image * t.buttonWidth, 0, t.buttonWidth, t.buttonHeight), e.command);
    return strip;
}

namespace {
// Draws the items of a bitmap menu: an image box at the left as high as the
// item, the highlight over the text only when the item has an image (or a
// check mark), an embossed text for disabled items, the shortcut after a
// tab right-aligned. Items are measured with MeasureMenuItem.
class BitmapMenuStyle : public QProxyStyle {
public:
    // Keeps a pointer to the menu so that the item size and image pixmaps follow whatever toolbar
    // was loaded last. The style must not outlive the menu.
    BitmapMenuStyle(const CReportBitmapMenu* menu) : m_menu(menu) { }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // Separators and items with empty text are passed to MeasureMenuItem as flags, which then
        // return fixed sizes for them.
        const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
        QFont font = item->font;
        // Default items are measured in bold, because drawControl paints them bold and the
        // measured width must fit the painted text.
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setBold(true);
        const QFontMetrics fm(font);
        // Each tab is measured as eight spaces, so the width allows for a gap between the command
        // text and the right-aligned shortcut that drawControl splits off at the tab.
        const QString text = QString(item->text).replace(QLatin1Char('\t'), QStringLiteral("        "));
        const QRect textSize = fm.boundingRect(QRect(), Qt::TextShowMnemonic, text);
        const MenuItemSize measured = MeasureMenuItem(separator, item->text.isEmpty(), textSize.width(),
            textSize.height(), m_menu->ImageWidth(), m_menu->ImageHeight());
        return { measured.width, measured.height };
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
        const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        const QPalette& pal = item->palette;
        const QRect r = item->rect;
        p->save();
        // A separator is an etched line two pixels below the item's top: one dark line with a
        // light line under it.
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            p->setPen(pal.color(QPalette::Dark));
            p->drawLine(r.left() + 2, r.top() + 2, r.right() - 2, r.top() + 2);
            p->setPen(pal.color(QPalette::Light));
            p->drawLine(r.left() + 2, r.top() + 3, r.right() - 2, r.top() + 3);
            p->restore();
            return;
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setBold(true);
        p->setFont(font);
        const bool selected = item->state & State_Selected;
        const bool enabled = item->state & State_Enabled;
        const bool hasImage = !item->icon.isNull();
        const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
        // The image box is square with the item's height. The text area starts 2 pixels to its
        // right and runs to the item's right edge.
        const QRect box(r.left(), r.top(), r.height(), r.height());
        QRect textRect(box.right() + 2, r.top(), r.right() - box.right() - 1, r.height());
        const QColor fill = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Window);
        // With an image or a check mark, only the text area is highlighted and the box gets its
        // own frame. Otherwise the highlight covers the whole row.
        p->fillRect(hasImage || checked ? textRect : r, fill);
        if (hasImage || checked) {
            const bool raised = selected && enabled;
            // The frame is raised only for the selected, enabled item. Otherwise both edges use
            // the window colour, which paints over a frame left by an earlier highlight.
            Draw3dRect(*p, box, raised ? pal.color(QPalette::Light) : pal.color(QPalette::Window),
                raised ? pal.color(QPalette::Dark) : pal.color(QPalette::Window));
        }
        if (hasImage) {
            // Disabled images in the style's embossed (disabled) look.
            const QPixmap pix = item->icon.pixmap(QSize(m_menu->ImageWidth(), m_menu->ImageHeight()),
                enabled ? QIcon::Normal : QIcon::Disabled);
            // The image is centred in the box, which may be larger than the toolbar button when
            // the row is tall.
            p->drawPixmap(box.left() + (box.width() - pix.width()) / 2, box.top() + (box.height() - pix.height()) / 2, pix);
        } else if (checked) {
            // A check mark of our own in the image box.
            p->setPen(QPen(enabled ? pal.color(QPalette::WindowText) : pal.color(QPalette::Dark), 2));
            // The check mark is two strokes around the box centre: a short one down to the right,
            // then a longer one up to the right.
            const QPoint c = box.center();
            p->drawLine(c + QPoint(-4, 0), c + QPoint(-1, 3));
            p->drawLine(c + QPoint(-1, 3), c + QPoint(4, -3));
        }
        // Centred on the text's own height, inside 2 pixels at the left and
        // 15 at the right.
        const int textHeight = QFontMetrics(font).height();
        textRect.adjust(2, 0, -15, 0);
        textRect.setTop(r.top() + (r.height() - textHeight) / 2);
        textRect.setHeight(textHeight);
        const int flags = Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
        // Text after the first tab is the shortcut; it is drawn right-aligned in the same
        // rectangle as the text before the tab.
        const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
        auto drawText = [&](const QRect& where, const QColor& colour) {
            p->setPen(colour);
            if (tab >= 0) {
                p->drawText(where, flags | Qt::AlignLeft, item->text.left(tab));
                p->drawText(where, flags | Qt::AlignRight, item->text.mid(tab + 1));
            } else {
                p->drawText(where, flags | Qt::AlignLeft, item->text);
            }
        };
        if (!enabled && !selected) {
            // Embossed: a light copy in the text rectangle shrunk by a pixel
            // on every side (down and right of the text, left of the
            // shortcut), then the grey text over it.
            drawText(textRect.adjusted(1, 1, -1, -1), pal.color(QPalette::Light));
            drawText(textRect, pal.color(QPalette::Disabled, QPalette::WindowText));
        } else if (!enabled) {
            // A disabled item under the selection is drawn in the window colour rather than
            // embossed.
            drawText(textRect, pal.color(QPalette::Window));
        } else {
            drawText(textRect, selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
        }
        p->restore();
    }

private:
    const CReportBitmapMenu* m_menu;
};
}

CReportBitmapMenu::CReportBitmapMenu(QWidget* parent)
    : QMenu(parent)
{
    // The style is parented to the menu so that it is destroyed with the menu. This also keeps the
    // style's pointer back to the menu valid for as long as the style exists.
    auto* itemStyle = new BitmapMenuStyle(this);
    itemStyle->setParent(this);
    setStyle(itemStyle);
}

QAction* CReportBitmapMenu::AppendCommand(int command, const QString& text)
{
    QAction* action = addAction(text);
    // The command id is stored as the action's data, which MakeOwnerDraw and UpdateMenuUI read
    // back to find the image and the enabled state.
    action->setData(command);
    return action;
}

bool CReportBitmapMenu::LoadToolBarImages(int toolbarId)
{
    ToolbarResource t;
    // Buttons of zero or negative size are rejected before any state changes, so a failed load
    // leaves the previous images and sizes in place.
    if (!ParseToolbarResource(ReportToolbarData(toolbarId), t) || t.buttonWidth <= 0 || t.buttonHeight <= 0)
        return false;
    const QPixmap strip = ReportToolbarBitmap(toolbarId);
    if (strip.isNull())
        return false;
    m_imageWidth = t.buttonWidth;
    m_imageHeight = t.buttonHeight;
    m_imageMap = ToolbarImageMap(t);
    m_images.clear();
    // Every pixel in the mask grey becomes transparent. The strip is then cut into button-wide
    // slices, where slice i is image i in m_imageMap.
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
    // Actions are visited from last to first. The property makes this idempotent: a second call on
    // the same menu neither changes texts again nor counts them again.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        QAction* a = *it;
        if (a->property(kConvertedProperty).toBool())
            continue;
        a->setProperty(kConvertedProperty, true);
        // The count includes separators, which are marked and counted but otherwise left alone.
        ++m_converted;
        if (a->isSeparator())
            continue;
        a->setText(MenuItemText(a->text()));
        const int image = ToolbarImageOf(m_imageMap, a->data().toInt());
        // If no toolbar was loaded, the map is empty and ToolbarImageOf returns -1, so actions
        // keep their texts cut to length but get no icon.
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
        // Submenu entries and separators keep their enabled state; only plain commands ask the
        // handler.
        if (a->isSeparator() || a->menu())
            continue;
        bool enabled = false;
        // The handler's answer counts only when it returns true. A missing handler, or one that
        // does not know the command, leaves the action disabled.
        if (!handler || !handler(a->data().toInt(), enabled))
            enabled = false;
        a->setEnabled(enabled);
    }
}
