#include "coolbar.h"

#include "listkit/widgets/core/toolbarwrap.h"
#include "listkit/widgets/draw3drect.h"

#include <QActionEvent>
#include <QFont>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {
constexpr int kSeparatorWidth = 6;
constexpr int kRowGap = 2; // between rows, where a separator ended a row
constexpr const char* kRowsName = "CoolBarRows";
}

QList<QAction*> ToolBarCommands(const QToolBar* bar)
{
    QList<QAction*> commands;
    for (QAction* action : bar->actions()) {
        const QWidget* widget = bar->widgetForAction(action);
        if (!widget || widget->objectName() != QLatin1String(kRowsName) || !qobject_cast<QWidgetAction*>(action))
            commands << action;
    }
    return commands;
}

// The bar's one item: the buttons and separators, laid out in rows at the
// width the bar gives it. Its height follows the rows.
class CCoolBar::Rows : public QWidget {
public:
    explicit Rows(CCoolBar* bar) : QWidget(bar), m_bar(bar)
    {
        setObjectName(QString::fromLatin1(kRowsName));
        FollowOrientation();
    }

    // Across a window the rows are as high as they need at the bar's
    // width. On a side they follow the bar's length, so the bar may be
    // made as short as one button: a window holding it can then be made
    // lower in one step than its rows are high now, and the rows wrap
    // into more columns for the length it gets. (Kept at the present
    // rows' height, the bar would hold the window, and so itself, as high
    // as they are.)
    void FollowOrientation()
    {
        setSizePolicy(QSizePolicy::Expanding,
            m_bar->orientation() == Qt::Vertical ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    }

    struct Entry {
        QPointer<QAction> action;
        QWidget* widget = nullptr; // a QToolButton, or a separator line
        bool separator = false;
    };

    void Insert(QAction* action, QAction* before)
    {
        Entry e;
        e.action = action;
        e.separator = action->isSeparator();
        if (e.separator) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            e.widget = line;
        } else {
            auto* button = new QToolButton(this);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setToolButtonStyle(m_bar->toolButtonStyle());
            button->setIconSize(m_bar->iconSize());
            button->setFont(m_bar->font());
            e.widget = button;
            ShowArrow(button, action);
        }
        e.widget->setVisible(action->isVisible());
        auto at = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->action == before)
                at = it;
        m_entries.insert(at, e);
        Relayout();
    }

    void Remove(QAction* action)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->action == action) {
                delete it->widget;
                m_entries.erase(it);
                break;
            }
        }
        Relayout();
    }

    // A button whose command has a menu gets a drop-down arrow beside it.
    static void ShowArrow(QToolButton* button, QAction* action)
    {
        button->setPopupMode(action->menu() ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }

    void Changed(QAction* action)
    {
        for (Entry& e : m_entries) {
            if (e.action != action)
                continue;
            e.widget->setVisible(action->isVisible());
            if (!e.separator)
                ShowArrow(static_cast<QToolButton*>(e.widget), action);
        }
        Relayout();
    }

    template <typename Visit> void ForEachButton(Visit visit) const
    {
        for (const Entry& e : m_entries)
            if (!e.separator && e.action)
                visit(e.action.data(), static_cast<QToolButton*>(e.widget));
    }

    QToolButton* ButtonFor(QAction* action) const
    {
        for (const Entry& e : m_entries)
            if (e.action == action && !e.separator)
                return static_cast<QToolButton*>(e.widget);
        return nullptr;
    }

    int RowCount() const { return m_rowCount; }

    QSize sizeHint() const override
    {
        // As wide as the widest button (the bar gives it all its width, as
        // it expands), as high as the rows at the present width.
        int widest = 0;
        for (const Entry& e : m_entries)
            widest = std::max(widest, e.widget->sizeHint().width());
        // On a side, as wide as the rows the length allows.
        if (m_bar->orientation() == Qt::Vertical)
            widest = std::max(widest, m_width);
        return { widest, std::max(1, m_height) };
    }
    QSize minimumSizeHint() const override
    {
        // On a side the bar may be shortened: its rows follow the length.
        if (m_bar->orientation() == Qt::Vertical)
            return { sizeHint().width(), std::min(sizeHint().height(), m_buttonHeight) };
        return sizeHint();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Relayout();
    }

private:
    std::vector<ToolbarItem> Items() const
    {
        std::vector<ToolbarItem> items;
        for (const Entry& e : m_entries) {
            ToolbarItem item;
            item.separator = e.separator;
            item.hidden = e.action && !e.action->isVisible();
            const QSize hint = e.widget->sizeHint();
            item.width = e.separator ? kSeparatorWidth : hint.width();
            item.height = hint.height();
            items.push_back(item);
        }
        return items;
    }

    void Relayout()
    {
        std::vector<ToolbarItem> items = Items();
        int buttonHeight = 0;
        for (const ToolbarItem& item : items)
            if (!item.separator)
                buttonHeight = std::max(buttonHeight, item.height);
        for (ToolbarItem& item : items)
            item.height = item.separator ? buttonHeight : item.height;
        if (m_bar->orientation() == Qt::Vertical) {
            // Docked on a side the bar is as long as its dock: the rows are
            // as narrow as fits that length, one button a row when it can.
            if (m_length > 0)
                SizeToolbarToLength(items, m_length, kRowGap);
            else
                WrapToolbar(items, 0);
            m_rowCount = 1;
            for (const ToolbarItem& item : items)
                m_rowCount += item.wrap && !item.hidden ? 1 : 0;
        } else {
            // Across its width: as many rows as the width needs, each as
            // short as keeps that many, so the rows come out even.
            SizeToolbarToWidth(items, width(), kRowGap);
            m_rowCount = 1;
            for (const ToolbarItem& item : items)
                m_rowCount += item.wrap && !item.hidden ? 1 : 0;
        }
        int x = 0;
        int y = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ToolbarItem& item = items[i];
            QWidget* w = m_entries[i].widget;
            if (item.hidden)
                continue;
            if (item.separator && item.wrap) {
                w->hide(); // the row ends here: the rows are the separation
            } else {
                w->setVisible(true);
                w->setGeometry(x, y, item.width, buttonHeight);
                x += item.width;
            }
            if (item.wrap) {
                x = 0;
                y += buttonHeight + (item.separator ? kRowGap : 0);
            }
        }
        m_buttonHeight = std::max(1, buttonHeight);
        const ToolbarSize size = ToolbarRowsSize(items, kRowGap);
        if (size.height != m_height || size.width != m_width) {
            m_height = size.height;
            m_width = size.width;
            updateGeometry();
        }
    }

public:
    // The length a bar docked on a side has for its rows; 0 unknown.
    void SetLength(int length)
    {
        if (length == m_length)
            return;
        m_length = length;
        Relayout();
    }

private:

    CCoolBar* m_bar;
    std::vector<Entry> m_entries;
    int m_rowCount = 1;
    int m_height = 0;
    int m_width = 0;
    int m_length = 0;
    int m_buttonHeight = 1;
};

CCoolBar::CCoolBar(const QString& title, QWidget* parent) : QToolBar(title, parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 15));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPointSize(8);
    setFont(small);
    setMovable(true);
    m_rows = new Rows(this);
    // The rows are the bar's only item; every other action becomes one of
    // their buttons.
    QToolBar::addWidget(m_rows);
    connect(this, &QToolBar::orientationChanged, this, [this] {
        m_rows->FollowOrientation();
        FollowLength();
    });
}

void CCoolBar::FollowLength()
{
    // The length the bar's layout leaves its one item: the bar less its
    // frame, margins, gripper and spacing (and a pixel or two to spare, so
    // that the rows never get put away behind the extension button).
    if (orientation() != Qt::Vertical) {
        m_rows->SetLength(0);
        return;
    }
    QStyle* s = style();
    const int margin = s->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this)
        + s->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
    const int handle = isMovable() ? s->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, this) : 0;
    const int spacing = s->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
    const int length = height() - 2 * margin - handle - spacing - 2;
    // Not laid out yet: one button a row until the bar has its length.
    m_rows->SetLength(isVisible() && length > 0 ? length : 0);
}

void CCoolBar::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    FollowLength();
}

void CCoolBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    FollowLength();
}

int CCoolBar::RowCount() const
{
    return m_rows->RowCount();
}

QToolButton* CCoolBar::ButtonFor(QAction* action) const
{
    return m_rows->ButtonFor(action);
}

bool CCoolBar::UpdateButton(int, CoolBarButtonState&)
{
    return false;
}

void CCoolBar::OnUpdateCmdUI(const UpdateTarget& target, bool disableIfNoHandler)
{
    m_rows->ForEachButton([&](QAction* action, QToolButton* button) {
        const int id = action->data().toInt();
        CoolBarButtonState state;
        if (!UpdateButton(id, state)) {
            std::optional<CoolBarButtonState> answer = target ? target(id) : std::nullopt;
            if (answer)
                state = *answer;
            else if (disableIfNoHandler)
                state.enabled = false;
            else
                return; // nobody updates it: it stays as it is
        }
        action->setEnabled(state.enabled);
        if (!state.enabled)
            button->setDown(false);
        // A Qt tool button has no third state: an indeterminate button is
        // shown checked and marked, so a style sheet can tell it apart.
        const bool checked = state.check != 0;
        const bool indeterminate = state.check == 2;
        if (action->isCheckable() != checked || action->isChecked() != checked
            || button->property("indeterminate").toBool() != indeterminate) {
            action->setCheckable(checked);
            action->setChecked(checked);
            button->setProperty("indeterminate", indeterminate);
            button->update();
        }
    });
}

std::vector<QRect> CCoolBar::GripperBars() const
{
    if (isFloating() || !isMovable())
        return {};
    const QRect inner = rect();
    if (orientation() == Qt::Horizontal) {
        // Shrunk by 3 on every side, a strip 3 wide at the left, and again
        // 4 pixels to the right.
        const QRect bar(inner.left() + 3, inner.top() + 3, 3, inner.height() - 6);
        return { bar, bar.translated(4, 0) };
    }
    const QRect bar(inner.left() + 4, inner.top() + 4, inner.width() - 8, 3);
    return { bar, bar.translated(0, 4) };
}

void CCoolBar::paintEvent(QPaintEvent* event)
{
    // The panel the style's way, then the two raised bars of the gripper in
    // place of the style's handle.
    QToolBar::paintEvent(event);
    const std::vector<QRect> bars = GripperBars();
    if (bars.empty())
        return;
    QPainter p(this);
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const QRect handle = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    if (handle.isValid())
        p.fillRect(handle, palette().color(QPalette::Button));
    for (const QRect& bar : bars)
        Draw3dRect(p, bar, palette().color(QPalette::Light), palette().color(QPalette::Dark));
}

void CCoolBar::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    if (!m_rows || qobject_cast<QWidgetAction*>(action)) {
        QToolBar::actionEvent(event);
        return;
    }
    switch (event->type()) {
    case QEvent::ActionAdded:
        m_rows->Insert(action, event->before());
        break;
    case QEvent::ActionRemoved:
        m_rows->Remove(action);
        break;
    case QEvent::ActionChanged:
        m_rows->Changed(action);
        break;
    default:
        break;
    }
}

CToolBarEx::CToolBarEx(const QString& title, QWidget* parent) : CCoolBar(title, parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}
