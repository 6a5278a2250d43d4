/*
 * Turns a style word into a QMessageBox, or into a recorded scripted answer while a
 * MessageBoxResponder is installed. ShowMessageBox moves the call to the application's thread when
 * needed. showOnThisThread resolves the owner and either hands the box to the responder or builds
 * and runs it. MessageBoxButtons and MessageBoxDefaultButton decode the button and default fields
 * for both paths. Responders form a stack through one static pointer, and each one restores the
 * responder it replaced.
 */
#include "messagebox.h"
#include "mainwindow.h"
#include "windowplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace marlog::ui {
namespace {

// Top of the responder stack; null while no responder lives.
MessageBoxResponder*& installedResponder()
{
    static MessageBoxResponder* responder = nullptr;
    return responder;
}

// Only the icon field counts; a field value matching none of the four cases gives no icon.
QMessageBox::Icon iconOf(unsigned style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// How one result id becomes a button: a standard button, or a custom button with its own text
// where text is set.
struct ButtonSpec {
    int id;
    QMessageBox::StandardButton standard;
    const char* text; // for the buttons Qt has no standard form of
};

// An id outside these cases maps to OK; MessageBoxButtons yields only listed ids.
ButtonSpec specOf(int id)
{
    switch (id) {
    case IDOK:
        return { id, QMessageBox::Ok, nullptr };
    case IDCANCEL:
        return { id, QMessageBox::Cancel, nullptr };
    case IDABORT:
        return { id, QMessageBox::Abort, nullptr };
    case IDRETRY:
        return { id, QMessageBox::Retry, nullptr };
    case IDIGNORE:
        return { id, QMessageBox::Ignore, nullptr };
    case IDYES:
        return { id, QMessageBox::Yes, nullptr };
    case IDNO:
        return { id, QMessageBox::No, nullptr };
    case IDTRYAGAIN:
        return { id, QMessageBox::NoButton, "&Try Again" };
    case IDCONTINUE:
        return { id, QMessageBox::NoButton, "&Continue" };
    }
    return { IDOK, QMessageBox::Ok, nullptr };
}

int showOnThisThread(const QString& text, const QString& caption, unsigned style, QWidget* owner, WithoutOwner rule)
{
    // The owner is resolved before the responder check, so a recorded box carries the main window
    // as its owner when none was given.
    QWidget* effectiveOwner = owner ? owner : MainWindow();
    const bool ownerMissing = effectiveOwner == nullptr;
    // A responder takes every box, even one that would not be shown and even without a
    // QApplication; it applies the owner rule itself, through the flag passed.
    if (MessageBoxResponder* responder = installedResponder()) {
        MessageBoxRecord record;
        record.text = text;
        record.caption = caption;
        record.style = style;
        record.owner = effectiveOwner;
        return responder->respond(record, ownerMissing && rule == WithoutOwner::NotShown);
    }
    if (ownerMissing && rule == WithoutOwner::NotShown)
        return 0;
    // Without a QApplication no widget can be built, so the box gives 0.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;

    QMessageBox box(effectiveOwner);
    box.setIcon(iconOf(style));
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Each created button is paired with its id, so the click can be mapped back after exec.
    const QList<int> ids = MessageBoxButtons(style);
    const int defaultId = MessageBoxDefaultButton(style);
    QList<QPair<QAbstractButton*, int>> buttons;
    for (int id : ids) {
        const ButtonSpec spec = specOf(id);
        // The two ids without a standard Qt button get a text button in the accept role.
        QAbstractButton* b = spec.text
            ? static_cast<QAbstractButton*>(box.addButton(QMessageBox::tr(spec.text), QMessageBox::AcceptRole))
            : box.addButton(spec.standard);
        buttons.append({ b, id });
        if (id == defaultId)
            box.setDefaultButton(qobject_cast<QPushButton*>(b));
        // Escape maps to Cancel where the box has one, and to OK on a box with OK alone.
        if (id == IDCANCEL || (ids.size() == 1 && id == IDOK))
            box.setEscapeButton(b);
    }
    // The box sizes itself to its text; a short text under a long caption
    // would leave the window manager only room for a cut caption.
    if (box.layout())
        WidenLayout(box.layout(), CaptionWidth(caption));
    box.exec();
    // A click on a paired button gives its id; otherwise the result is IDCANCEL if the box has
    // that button, else 0.
    for (const auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            return id;
    return ids.contains(IDCANCEL) ? IDCANCEL : 0;
}

} // namespace

// The low four bits choose the buttons; MB_OK and any value outside the six known sets give OK
// alone.
QList<int> MessageBoxButtons(unsigned style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    case MB_CANCELTRYCONTINUE:
        return { IDCANCEL, IDTRYAGAIN, IDCONTINUE };
    default:
        return { IDOK };
    }
}

int MessageBoxDefaultButton(unsigned style)
{
    const QList<int> ids = MessageBoxButtons(style);
    // The default field holds a zero-based index: MB_YESNO | MB_DEFBUTTON2 gives index 1, so IDNO;
    // MB_DEFBUTTON3 on that two-button set is out of range and falls back to the first button,
    // IDYES.
    const qsizetype index = qsizetype((style & MB_DEFMASK) >> 8);
    return index < ids.size() ? ids.at(index) : ids.first();
}

int ShowMessageBox(const QString& text, const QString& caption, unsigned style, QWidget* owner, WithoutOwner rule)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application instance the call runs on the calling thread.
    if (app && QThread::currentThread() != app->thread()) {
        // Windows belong to the user-interface thread: the asking thread
        // waits there for the answer.
        int result = 0;
        // The captures by reference stay valid because BlockingQueuedConnection returns only after
        // the lambda has run on the application's thread.
        QMetaObject::invokeMethod(
            app, [&] { result = showOnThisThread(text, caption, style, owner, rule); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    return showOnThisThread(text, caption, style, owner, rule);
}

// Pushes this responder onto the stack; responders nest, so they must be destroyed in reverse
// order of creation for each to restore the right predecessor.
MessageBoxResponder::MessageBoxResponder() : m_previous(installedResponder())
{
    installedResponder() = this;
}

MessageBoxResponder::~MessageBoxResponder()
{
    installedResponder() = m_previous;
}

QStringList MessageBoxResponder::texts() const
{
    QStringList result;
    for (const MessageBoxRecord& r : m_boxes)
        result.append(r.text);
    return result;
}

// Precedence: the owner rule (only when it is followed), then queued answers, then the handler,
// then the style's default button. Every box is recorded, including unshown ones. Example: queued
// IDYES then IDNO answer the first two boxes, and a third goes to the handler or the default.
int MessageBoxResponder::respond(MessageBoxRecord record, bool ownerMissing)
{
    if (ownerMissing && m_followOwnerRule) {
        record.shown = false;
        record.result = 0;
    } else if (!m_answers.empty()) {
        record.result = m_answers.front();
        m_answers.pop_front();
    } else if (m_handler) {
        record.result = m_handler(record);
    } else {
        record.result = MessageBoxDefaultButton(record.style);
    }
    m_boxes.append(record);
    return record.result;
}

} // namespace marlog::ui
