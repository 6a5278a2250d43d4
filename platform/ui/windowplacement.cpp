#include "windowplacement.h"

#include "mainwindow.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <optional>

namespace marlog::ui {

namespace {

// Room for the title bar's icon and its minimize, maximize and close
// buttons, as window managers draw them.
constexpr int TitleBarButtons = 4 * 24;
constexpr int LabelPadding = 16;
// Where the program put a window lately: the window system may report
// earlier ones late, and none of them is the user's doing.
constexpr int KeptPositions = 16;
// A window system that scales reports positions rounded.
constexpr int PositionSlack = 2;

QRect WorkArea(const QWidget* window)
{
    if (QScreen* screen = window->screen())
        return screen->availableGeometry();
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    return {};
}

// What the window manager's frame adds around a window: nothing before it
// framed the window, and nothing without a window manager.
QMargins FrameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

// Margins of a frame the window manager has drawn: the window system
// reports none before, and nonsense while it frames the window.
bool Valid(const QMargins& margins)
{
    return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0
        && margins.bottom() >= 0;
}

// A window's outer rectangle as the window system has it now; the widget's
// own frame geometry learns of a frame only with the window's next move.
QRect OuterFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameGeometry() : window->frameGeometry();
}

// The window whose property changed, for an X11 event that says so: the
// window manager's frame extents are such a property, and a frame that
// changes (a window maximised loses its borders) gives no other sign.
constexpr unsigned char XPropertyNotify = 28;

std::optional<quint32> PropertyChangedWindow(const QByteArray& type, const void* message)
{
    if (type != QByteArrayLiteral("xcb_generic_event_t"))
        return std::nullopt;
    const auto* event = static_cast<const unsigned char*>(message);
    if ((event[0] & 0x7f) != XPropertyNotify)
        return std::nullopt;
    quint32 window = 0;
    std::memcpy(&window, event + 4, sizeof window);
    return window;
}

// Keeps windows centred on their owners while the window manager frames
// them and their owners take their final size and place, until the user
// moves them.
class WindowPlacer : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    static WindowPlacer* Instance()
    {
        static QPointer<WindowPlacer> placer;
        if (!placer && qApp) {
            placer = new WindowPlacer(qApp);
            qApp->installEventFilter(placer);
            qApp->installNativeEventFilter(placer);
        }
        return placer;
    }

    // Every dialog that shows is fitted to its caption and, with an owner,
    // centred on it.
    void PlaceDialogs() { m_dialogs = true; }

    void Center(QWidget* window, QWidget* owner)
    {
        Placement& placement = Track(window);
        placement.owner = owner;
        placement.centre = true;
        placement.userMoved = false;
        if (!window->isVisible())
            placement.size = window->size();
        Place(window);
    }

    ~WindowPlacer() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const std::optional<quint32> changed = PropertyChangedWindow(type, message);
        if (!changed)
            return false;
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            if (!Follows(it.key(), *it))
                continue;
            QWidget* owner = OwnerOf(it.key(), *it);
            if (it.key()->internalWinId() == *changed || (owner && owner->internalWinId() == *changed))
                PlaceLater(it.key());
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            Shown(watched);
            break;
        case QEvent::Hide:
            Hidden(watched);
            break;
        case QEvent::Expose:
            Exposed(watched);
            break;
        case QEvent::Move:
            Moved(watched, event->spontaneous());
            break;
        case QEvent::Resize:
            Resized(watched, event->spontaneous());
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Placement {
        // The window to centre on; without one, the parent's window.
        QPointer<QWidget> owner;
        // A dialog without a parent belongs to the window it was opened
        // from, which each showing finds anew.
        bool ownerAsShown = false;
        bool centre = false;
        bool fitCaption = false;
        // The size the program last gave the window: the window system may
        // report an older one for a while.
        QSize size;
        // The size the window was last centred with.
        QSize placedSize;
        // Where the program put the window (its client area).
        QList<QPoint> asked;
        bool shown = false;
        // This showing's first step, once the window has taken its size.
        bool fitted = false;
        // This showing's frame has arrived: the window was exposed.
        bool framed = false;
        bool userMoved = false;
        bool pending = false;
        // Where the window was as it was hidden last, and whether this
        // showing puts it back there (one that is not centred).
        std::optional<QPoint> left;
        bool restoring = false;
        // The frame the window manager gave the window last: the window
        // system reports none (or nonsense) while it frames the window anew.
        QMargins margins;

        bool Settled() const { return fitted && framed; }
        bool Asked(const QPoint& at) const
        {
            return std::any_of(asked.begin(), asked.end(), [&at](const QPoint& p) {
                return std::abs(p.x() - at.x()) <= PositionSlack && std::abs(p.y() - at.y()) <= PositionSlack;
            });
        }
        void Remember(const QPoint& at)
        {
            asked.append(at);
            if (asked.size() > KeptPositions)
                asked.removeFirst();
        }
    };

    Placement& Track(QWidget* window)
    {
        auto it = m_windows.find(window);
        if (it == m_windows.end()) {
            it = m_windows.insert(window, Placement{});
            connect(window, &QObject::destroyed, this, [this, window] { m_windows.remove(window); });
        }
        return *it;
    }

    Placement* Find(QObject* object)
    {
        // Only widgets are tracked; the window system's own windows pass
        // through the same filter.
        if (!object->isWidgetType())
            return nullptr;
        auto it = m_windows.find(static_cast<QWidget*>(object));
        return it == m_windows.end() ? nullptr : &*it;
    }

    // Up and kept centred on its owner: a window that blocks its owner
    // as long as it is up; one that leaves its owner usable only until it
    // has come on the screen, for the user may look at both side by side.
    static bool Follows(const QWidget* window, const Placement& placement)
    {
        return placement.shown && placement.centre && !placement.userMoved
            && (window->isModal() || !placement.Settled());
    }

    // The window a dialog without a parent was opened from: the box or
    // window the user works in, else the program's main window.
    static QWidget* OpenedFrom(const QWidget* dialog)
    {
        for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow(), MainWindow()}) {
            if (candidate && candidate != dialog && candidate->isVisible())
                return candidate->window();
        }
        return nullptr;
    }

    QWidget* OwnerOf(QWidget* window, const Placement& placement) const
    {
        if (placement.owner)
            return placement.owner->window();
        return window->parentWidget() ? window->parentWidget()->window() : nullptr;
    }

    void Shown(QObject* watched)
    {
        if (!watched->isWidgetType())
            return;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow())
            return;
        Placement* placement = Find(window);
        if (!placement) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (!m_dialogs || !dialog)
                return;
            placement = &Track(dialog);
            // A dialog that its code placed before it first showed stays
            // where the code put it.
            placement->centre = !dialog->testAttribute(Qt::WA_Moved);
            placement->ownerAsShown = !dialog->parentWidget();
        }
        if (placement->ownerAsShown)
            placement->owner = OpenedFrom(window);
        placement->fitCaption = m_dialogs && qobject_cast<QDialog*>(window);
        placement->shown = true;
        placement->fitted = false;
        placement->framed = false;
        placement->size = window->size();
        // The window manager may have put a hidden window elsewhere (the
        // screen's corner): one that is not centred comes back where it was.
        placement->restoring = placement->left && (!placement->centre || placement->userMoved);
        placement->Remember(window->geometry().topLeft());
        if (placement->restoring)
            Place(window);
        // A dialog sizes itself as it shows: the first step follows.
        const QPointer<QWidget> shown(window);
        QTimer::singleShot(0, this, [this, shown] {
            Placement* placement = shown ? Find(shown) : nullptr;
            if (!placement || !placement->shown)
                return;
            if (placement->fitCaption)
                FitCaption(shown);
            placement->fitted = true;
            Place(shown);
        });
    }

    void Hidden(QObject* watched)
    {
        Placement* placement = Find(watched);
        if (!placement || !placement->shown)
            return;
        placement->shown = false;
        placement->left = static_cast<QWidget*>(watched)->geometry().topLeft();
    }

    void Exposed(QObject* watched)
    {
        auto* handle = qobject_cast<QWindow*>(watched);
        if (!handle || !handle->isExposed())
            return;
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
            if (it.key()->windowHandle() != handle || !it->shown || it->framed)
                continue;
            // The window manager has framed the window: its frame counts
            // from now on.
            it->framed = true;
            PlaceLater(it.key());
            return;
        }
    }

    void Moved(QObject* watched, bool spontaneous)
    {
        if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return;
        auto* window = static_cast<QWidget*>(watched);
        OwnerChanged(window);
        Placement* placement = Find(window);
        if (!placement)
            return;
        const QPoint at = window->geometry().topLeft();
        if (!spontaneous) {
            placement->Remember(at); // the program's own move
        } else if (placement->shown && placement->framed && !placement->Asked(at)) {
            // Moved in its frame, and not by the program: by the user.
            placement->userMoved = true;
            placement->restoring = false;
        } else if (placement->shown && !placement->framed && placement->restoring && at != *placement->left) {
            PlaceLater(window);
        }
    }

    void Resized(QObject* watched, bool spontaneous)
    {
        if (!watched->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return;
        if (Placement* placement = Find(widget); placement && !spontaneous) {
            // The program sized the window: until it has settled, its
            // centre stays on the owner; after that too while the user has
            // not moved it, for it may have been centred with a size the
            // window system reported late (a modeless window is centred
            // only that once).
            placement->size = widget->size();
            if (placement->shown
                && (!placement->Settled()
                    || (placement->centre && !placement->userMoved && !placement->restoring
                        && widget->size() != placement->placedSize)))
                PlaceLater(widget);
        }
        OwnerChanged(widget);
    }

    // An owner that takes another size or place (a main window that the
    // window manager maximises) takes the windows over it along, unless
    // the user has moved them.
    void OwnerChanged(QWidget* owner)
    {
        for (auto it = m_windows.begin(); it != m_windows.end(); ++it)
            if (Follows(it.key(), *it) && OwnerOf(it.key(), *it) == owner)
                PlaceLater(it.key());
    }

    void PlaceLater(QWidget* window)
    {
        Placement* placement = Find(window);
        if (!placement || placement->pending)
            return;
        placement->pending = true;
        const QPointer<QWidget> guard(window);
        QTimer::singleShot(0, this, [this, guard] {
            if (Placement* placement = guard ? Find(guard) : nullptr) {
                placement->pending = false;
                if (placement->shown)
                    Place(guard);
            }
        });
    }

    void Place(QWidget* window)
    {
        Placement* placement = Find(window);
        if (!placement)
            return;
        if (placement->restoring) {
            placement->Remember(*placement->left);
            MoveClientTo(window, *placement->left);
            return;
        }
        if (!placement->centre || placement->userMoved)
            return;
        if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        const QRect area = WorkArea(window);
        QWidget* owner = OwnerOf(window, *placement);
        const QRect target = owner && owner->isVisible() ? OuterFrame(owner) : area;
        // Before it has settled the window has the size the program gave
        // it, whatever the window system reported since.
        const bool settled = placement->Settled();
        const QSize size = settled || !window->isVisible() ? window->size() : placement->size;
        if (const QMargins reported = FrameMargins(window); Valid(reported))
            placement->margins = reported;
        const QMargins margins = placement->margins;
        QRect frame(QPoint(), size.grownBy(margins));
        frame.moveCenter(target.center());
        if (!area.isEmpty()) {
            frame.moveRight(qMin(frame.right(), area.right()));
            frame.moveBottom(qMin(frame.bottom(), area.bottom()));
            frame.moveLeft(qMax(frame.left(), area.left()));
            frame.moveTop(qMax(frame.top(), area.top()));
        }
        const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
        placement->Remember(client);
        placement->placedSize = size;
        if (!window->testAttribute(Qt::WA_WState_Created)) {
            // Not made yet: the client area's place, so that the window
            // manager keeps it there as it frames the window.
            window->setGeometry(QRect(client, size));
        } else if (!settled && window->isVisible() && window->size() != size) {
            window->setGeometry(QRect(client, size));
        } else {
            MoveClientTo(window, client);
        }
    }

    // Moves the window's client area to `client`, whatever the widget
    // believes its frame to be.
    static void MoveClientTo(QWidget* window, const QPoint& client)
    {
        window->move(client - (window->geometry().topLeft() - window->pos()));
    }

    QHash<QWidget*, Placement> m_windows;
    bool m_dialogs = false;
};

} // namespace

int CaptionWidth(const QString& caption)
{
    // Window managers draw captions in fonts of their own, often larger
    // than the program's: a quarter more than the program's bold font,
    // and the label's own padding.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) * 5 / 4 + TitleBarButtons + LabelPadding;
}

void WidenLayout(QLayout* layout, int width)
{
    const QMargins margins = layout->contentsMargins();
    auto* strut = new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(strut, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    else if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->addItem(strut);
    else
        delete strut;
}

void FitCaption(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const int needed = CaptionWidth(window->windowTitle());
    if (window->width() >= needed)
        return;
    const int grow = needed - window->width();
    QLayout* layout = window->layout();
    if (layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
        // A window of one size takes it from its layout.
        WidenLayout(layout, needed);
        layout->activate();
    } else {
        if (window->maximumWidth() < needed)
            window->setMaximumWidth(needed);
        if (window->minimumWidth() < needed)
            window->setMinimumWidth(needed);
        window->resize(needed, window->height());
    }
    window->move(window->x() - grow / 2, window->y());
}

void CenterOnOwner(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    if (WindowPlacer* placer = WindowPlacer::Instance())
        placer->Center(window, owner);
}

void FitDialogsAsTheyShow()
{
    if (WindowPlacer* placer = WindowPlacer::Instance())
        placer->PlaceDialogs();
}

} // namespace marlog::ui
