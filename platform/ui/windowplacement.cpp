#include "windowplacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace marlog::ui {

namespace {

// Room for the title bar's icon and its minimize, maximize and close
// buttons, as window managers draw them.
constexpr int TitleBarButtons = 4 * 24;
constexpr int LabelPadding = 16;

QRect WorkArea(const QWidget* window)
{
    if (QScreen* screen = window->screen())
        return screen->availableGeometry();
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary->availableGeometry();
    return {};
}

class DialogFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        // A dialog opens over its owner the first time, unless its code
        // placed it; later it stays where the user put it. Both once the
        // dialog has taken its size (a box sizes itself as it shows).
        const bool first = !m_placed.contains(dialog);
        const bool placedByCode = dialog->testAttribute(Qt::WA_Moved);
        if (first) {
            m_placed.insert(dialog);
            connect(dialog, &QObject::destroyed, this, [this, dialog] { m_placed.remove(dialog); });
        }
        const QPointer<QDialog> shown(dialog);
        QTimer::singleShot(0, dialog, [shown, first, placedByCode] {
            if (!shown || !shown->isVisible())
                return;
            FitCaption(shown);
            if (first && !placedByCode && shown->parentWidget())
                CenterOnOwner(shown, shown->parentWidget());
        });
        return false;
    }

private:
    QSet<QObject*> m_placed;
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
    const QRect area = WorkArea(window);
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    const QRect target = ownerWindow && ownerWindow->isVisible() ? ownerWindow->frameGeometry() : area;
    QRect frame = window->frameGeometry();
    // A window not shown yet has no frame: its own size stands for it.
    if (!window->isVisible())
        frame = QRect(window->pos(), window->size());
    frame.moveCenter(target.center());
    if (!area.isEmpty()) {
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    window->move(frame.topLeft());
}

void FitDialogsAsTheyShow()
{
    static QPointer<DialogFitter> fitter;
    if (fitter || !qApp)
        return;
    fitter = new DialogFitter(qApp);
    qApp->installEventFilter(fitter);
}

} // namespace marlog::ui
