#pragma once
// Message boxes. Every box of the suite goes through ShowMessageBox: text,
// caption, and the original platform's style flags for buttons, icon and
// default button; the result is the platform's id of the button pressed.
//
// Owner: the given window, else the registered main window (mainwindow.h).
// A box asked for with neither is not shown and gives 0, unless the caller
// asks for such boxes to be shown without an owner.
//
// Tests install a MessageBoxResponder: while it lives, no box is shown;
// each box is recorded and answered with the next scripted answer, or with
// the box's default button when none is scripted.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>

// Buttons.
inline constexpr unsigned MB_OK = 0x00000000u;
inline constexpr unsigned MB_OKCANCEL = 0x00000001u;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x00000002u;
inline constexpr unsigned MB_YESNOCANCEL = 0x00000003u;
inline constexpr unsigned MB_YESNO = 0x00000004u;
inline constexpr unsigned MB_RETRYCANCEL = 0x00000005u;
inline constexpr unsigned MB_CANCELTRYCONTINUE = 0x00000006u;
inline constexpr unsigned MB_TYPEMASK = 0x0000000Fu;
// Icons.
inline constexpr unsigned MB_ICONHAND = 0x00000010u;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x00000020u;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x00000030u;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x00000040u;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_ICONMASK = 0x000000F0u;
// Default button.
inline constexpr unsigned MB_DEFBUTTON1 = 0x00000000u;
inline constexpr unsigned MB_DEFBUTTON2 = 0x00000100u;
inline constexpr unsigned MB_DEFBUTTON3 = 0x00000200u;
inline constexpr unsigned MB_DEFBUTTON4 = 0x00000300u;
inline constexpr unsigned MB_DEFMASK = 0x00000F00u;
// Modality (every box here is modal to its owner).
inline constexpr unsigned MB_APPLMODAL = 0x00000000u;
inline constexpr unsigned MB_SYSTEMMODAL = 0x00001000u;
inline constexpr unsigned MB_TASKMODAL = 0x00002000u;

// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

namespace marlog::ui {

// What happens to a box asked for with no owner and no main window.
enum class WithoutOwner {
    NotShown,  // not shown, result 0
    ShownAlone // shown without an owner
};

int ShowMessageBox(const QString& text, const QString& caption, unsigned style, QWidget* owner = nullptr,
    WithoutOwner rule = WithoutOwner::NotShown);

// The result ids of a style's buttons, in their order on the box.
QList<int> MessageBoxButtons(unsigned style);
// The id of the style's default button.
int MessageBoxDefaultButton(unsigned style);

struct MessageBoxRecord {
    QString text;
    QString caption;
    unsigned style = 0;
    QPointer<QWidget> owner; // the given owner or the main window
    // False for a box that had no owner and was not shown (result 0).
    bool shown = true;
    int result = 0;
};

class MessageBoxResponder {
public:
    MessageBoxResponder();
    ~MessageBoxResponder();
    MessageBoxResponder(const MessageBoxResponder&) = delete;
    MessageBoxResponder& operator=(const MessageBoxResponder&) = delete;

    // Queues the answer for the next box.
    void answer(int result) { m_answers.push_back(result); }
    // Answers every box without a queued answer through this function.
    void setHandler(std::function<int(const MessageBoxRecord&)> handler) { m_handler = std::move(handler); }
    // By default the responder answers boxes that would not be shown for
    // lack of an owner as well; with this set, they are recorded with
    // shown = false and give 0, as without a responder.
    void setFollowOwnerRule(bool follow) { m_followOwnerRule = follow; }

    const QList<MessageBoxRecord>& boxes() const { return m_boxes; }
    // The texts of the recorded boxes, in order.
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

    // Used by ShowMessageBox.
    int respond(MessageBoxRecord record, bool ownerMissing);

private:
    std::deque<int> m_answers;
    std::function<int(const MessageBoxRecord&)> m_handler;
    QList<MessageBoxRecord> m_boxes;
    bool m_followOwnerRule = false;
    MessageBoxResponder* m_previous = nullptr;
};

} // namespace marlog::ui
