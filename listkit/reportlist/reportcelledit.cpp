/*
 * Provides in-place cell editors for the report list: a line editor and a combo made of a text
 * part (a line edit when editable, otherwise a label), a drawn drop button and a sorted list part.
 * Both share ReportCellEditorBase, which reports the final text to the list through OnEndLabelEdit
 * at most once for each distinct text. It also sends navigation requests to the list as window
 * messages carrying the cell's position and row. An editor ends when it loses focus to a widget
 * outside itself, or on Return, Escape, Tab or an arrow key that leaves the cell. Return, Tab and
 * those arrows commit the text first, while Escape marks the edit as cancelled. Closing hides the
 * editor and deletes it later, and a closed flag makes every later close or commit path do
 * nothing.
 */
#include "listkit/reportlist/reportcelledit.h"

#include "listkit/reportlist/reportbitmapmenu.h"
#include "listkit/reportlist/reportlistview.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/draw3drect.h"
#include "platform/winmessages.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
// The editors' right-click menu: undo, cut, copy, paste.
void RunEditMenu(QLineEdit* edit, const QPoint& globalPos)
{
    // The same command ids as the list's toolbar, so LoadToolBarImages finds their pictures.
    enum { kUndo = 57643, kCut = 57635, kCopy = 57634, kPaste = 57637 };
    CReportBitmapMenu menu(edit);
    menu.setObjectName(QStringLiteral("ReportCellEditMenu"));
    QAction* undo = menu.AppendCommand(kUndo, QStringLiteral("&Annulla"));
    menu.addSeparator();
    QAction* cut = menu.AppendCommand(kCut, QStringLiteral("&Taglia"));
    QAction* copy = menu.AppendCommand(kCopy, QStringLiteral("&Copia"));
    QAction* paste = menu.AppendCommand(kPaste, QStringLiteral("&Incolla"));
    QObject::connect(undo, &QAction::triggered, edit, &QLineEdit::undo);
    QObject::connect(cut, &QAction::triggered, edit, &QLineEdit::cut);
    QObject::connect(copy, &QAction::triggered, edit, &QLineEdit::copy);
    QObject::connect(paste, &QAction::triggered, edit, &QLineEdit::paste);
    // Images are loaded before MakeOwnerDraw looks them up. States are set last, just before the
    // menu runs, so they reflect the editor as it is now.
    menu.LoadToolBarImages(kReportToolbarId);
    menu.MakeOwnerDraw(&menu);
    menu.UpdateMenuUI(&menu, [edit](int command, bool& enabled) {
        const QClipboard* clipboard = QApplication::clipboard();
        switch (command) {
        case kUndo:
            enabled = edit->isUndoAvailable();
            return true;
        case kCut:
            enabled = edit->hasSelectedText() && !edit->isReadOnly();
            return true;
        case kCopy:
            enabled = edit->hasSelectedText();
            return true;
        case kPaste:
            // Paste is offered only when the editor is writable and the clipboard currently holds
            // non-empty text.
            enabled = !edit->isReadOnly() && clipboard && !clipboard->text().isEmpty();
            return true;
        default:
            return false;
        }
    });
    // Runs the menu modally. The triggered actions act on the editor directly.
    menu.exec(globalPos);
}
}

// ---------------------------------------------------------------- shared

ReportCellEditorBase::ReportCellEditorBase(CReportListView* list, int row, int position, const QString& text)
    : m_list(list)
    , m_row(row)
    , m_position(position)
    , m_start(text)
    , m_setTextMessage(list->Form().setTextMessage)
{
}

void ReportCellEditorBase::CommitText(const QString& text)
{
    // An unchanged text is not reported. Because m_start takes each reported text, a second commit
    // of the same text is also skipped, for example when a key commits and the focus-out that
    // follows tries again.
    if (text == m_start)
        return;
    m_start = text;
    if (m_list)
        m_list->OnEndLabelEdit(m_row, m_position, m_cancelled ? nullptr : &text);
}

void ReportCellEditorBase::Navigate(int code)
{
    if (!m_list)
        return;
    // The navigation code travels in the message's wParam. The payload point carries the column
    // position as x and the row as y.
    SendWindowMessage(m_list.data(), m_list->Form().navigateMessage, static_cast<quintptr>(code), 0,
        QPoint(m_position, m_row));
}

// ---------------------------------------------------------------- text editor

CReportCellEdit::CReportCellEdit(CReportListView* list, int row, int position, const QString& text, bool byMouse,
    Qt::Alignment align)
    : QLineEdit(list->viewport())
    , ReportCellEditorBase(list, row, position, text)
{
    setObjectName(QStringLiteral("ReportCellEdit"));
    SetControlId(this, list->Form().editorId);
    setAttribute(Qt::WA_DeleteOnClose);
    setFrame(false);
    setFont(list->font());
    setAlignment(align | Qt::AlignVCenter);
    setText(text);
    selectAll();
    // Grow is connected to user edits only, so setText in this constructor does not widen the
    // editor.
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) { Grow(); });
}

void CReportCellEdit::PlaceCaretAt(const QPoint& listPoint)
{
    // The click that opened the editor was on the list: the caret goes to
    // the character nearest to it, nothing selected.
    setCursorPosition(cursorPositionAt(mapFromParent(listPoint)));
}

void CReportCellEdit::Commit()
{
    CommitText(text());
}

void CReportCellEdit::Close()
{
    // Close can be reached from both a key handler and the focus-out that the same key triggers;
    // the flag makes the second call do nothing.
    if (m_closed)
        return;
    m_closed = true;
    hide();
    deleteLater();
}

void CReportCellEdit::CloseAndNavigate(int code)
{
    // The text is committed before closing, and navigation is requested only after the editor has
    // closed.
    Commit();
    Close();
    Navigate(code);
}

void CReportCellEdit::Grow()
{
    // The editor only grows, never shrinks. When it grows, it reaches at least the viewport's
    // right edge. Example: at x = 100 in a 400-wide viewport, a 200-wide editor needing 350 grows
    // to right edge max(400, 450) = 450, so 350 wide; one needing 250 grows to right edge 400, so
    // 300 wide.
    const int needed = fontMetrics().horizontalAdvance(text()) + 5;
    if (needed <= width() || !m_list)
        return;
    const int right = std::max(m_list->viewport()->width(), x() + needed);
    resize(right - x(), height());
}

bool CReportCellEdit::event(QEvent* e)
{
    // Tab and Shift+Tab move the editing on; they never move the focus.
    if (e->type() == QEvent::KeyPress) {
        // Tab is caught here, before the base event handling, which would otherwise use it to move
        // the focus.
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            CloseAndNavigate(back ? NAV_PREV_EDITABLE : NAV_NEXT_EDITABLE);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CReportCellEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        // Left and Right leave the cell only at the matching end of the text with nothing
        // selected. Otherwise they move the caret as usual.
        if (cursorPosition() == 0 && !hasSelectedText())
            return CloseAndNavigate(NAV_FOCUS_LEFT);
        break;
    case Qt::Key_Right:
        if (cursorPosition() == text().size() && !hasSelectedText())
            return CloseAndNavigate(NAV_FOCUS_RIGHT);
        break;
    case Qt::Key_Up:
        return CloseAndNavigate(NAV_ROW_UP);
    case Qt::Key_Down:
        return CloseAndNavigate(NAV_ROW_DOWN);
    case Qt::Key_Escape:
        // Escape marks the edit as cancelled and then ends it the same way Return does, except
        // that nothing is committed.
        m_cancelled = true;
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Giving the list the focus normally ends the edit through focusOutEvent, which commits
        // unless cancelled and closes. The check below covers the case where that did not happen.
        if (m_list)
            m_list->setFocus();
        if (!m_closed) { // the focus did not move (no window focus): end here
            if (!m_cancelled)
                Commit();
            Close();
        }
        return;
    default:
        break;
    }
    QLineEdit::keyPressEvent(e);
}

void CReportCellEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A popup taking the focus, such as this editor's own context menu, does not end the edit.
    if (m_closed || e->reason() == Qt::PopupFocusReason)
        return;
    if (!m_cancelled)
        Commit();
    Close();
}

void CReportCellEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    // A double click still selects within the editor, and the list is also told that its row was
    // double-clicked.
    if (m_list)
        emit m_list->NotifyDblClk(m_row);
}

void CReportCellEdit::contextMenuEvent(QContextMenuEvent* e)
{
    RunEditMenu(this, e->globalPos());
}

// ---------------------------------------------------------------- combo

namespace {
class ComboEditPart : public QLineEdit {
public:
    explicit ComboEditPart(QWidget* parent) : QLineEdit(parent) { }

protected:
    // The combo's line edit offers the same edit menu as the text editor.
    void contextMenuEvent(QContextMenuEvent* e) override { RunEditMenu(this, e->globalPos()); }
};
}

CReportCellCombo::CReportCellCombo(CReportListView* list, int row, int position, const QString& text,
    QStringList choices, bool editable, bool byMouse, bool thinFrame)
    : QWidget(list->viewport())
    , ReportCellEditorBase(list, row, position, text)
    , m_choices(std::move(choices))
    , m_editable(editable)
    , m_thinFrame(thinFrame)
{
    setObjectName(QStringLiteral("ReportCellCombo"));
    SetControlId(this, list->Form().editorId);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // The drop button is as wide as a scroll bar, but at least 12 pixels.
    m_buttonWidth = std::max(12, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    m_textColor = palette().color(QPalette::WindowText);
    setFont(list->font());
    if (m_editable) {
        m_edit = new ComboEditPart(this);
        m_edit->setObjectName(QStringLiteral("ReportComboEdit"));
        m_edit->setFrame(false);
        m_edit->setText(text);
        m_edit->selectAll();
        // Keys reach HandleKey through this filter before the line edit handles them.
        m_edit->installEventFilter(this);
        m_lastCommitted = text;
        connect(m_edit, &QLineEdit::textEdited, this, &CReportCellCombo::OnEditTextEdited);
        // Focus given to the combo goes to its line edit.
        setFocusProxy(m_edit);
    } else {
        m_textPart = new QLabel(text, this);
        m_textPart->setObjectName(QStringLiteral("ReportComboText"));
        m_textPart->setAutoFillBackground(true);
        // The label lets mouse presses pass through, so mousePressEvent on the combo handles every
        // click in the text area.
        m_textPart->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    installEventFilter(this);
    m_current = FindExactChoice(m_choices, text);
    // The combo watches focus changes across the whole application. It commits and closes as soon
    // as the focus moves from the combo, its line edit or its list part to any other widget.
    connect(qApp, &QApplication::focusChanged, this, &CReportCellCombo::OnFocusChanged);
}

CReportCellCombo::~CReportCellCombo()
{
    // The list part is a child of the list's viewport, not of the combo, so it must be removed
    // here explicitly.
    CloseList();
}

void CReportCellCombo::SetCellFont(const QFont& f)
{
    setFont(f);
    if (m_edit)
        m_edit->setFont(f);
    if (m_textPart)
        m_textPart->setFont(f);
}

void CReportCellCombo::SetTextColor(const QColor& color)
{
    m_textColor = color;
    if (m_edit) {
        QPalette pal = m_edit->palette();
        pal.setColor(QPalette::Text, color);
        m_edit->setPalette(pal);
    }
}

QString CReportCellCombo::ShownText() const
{
    // A combo always has exactly one text part, so the stored last commit is only a fallback.
    if (m_textPart)
        return m_textPart->text();
    if (m_edit)
        return m_edit->text();
    return m_lastCommitted;
}

void CReportCellCombo::PlaceCaretAt(const QPoint& listPoint)
{
    if (m_edit)
        m_edit->setCursorPosition(m_edit->cursorPositionAt(m_edit->mapFrom(parentWidget(), listPoint)));
}

void CReportCellCombo::Commit(const QString* text)
{
    CommitText(text ? *text : ShownText());
}

void CReportCellCombo::SetChoiceText(int index, const QString& text)
{
    if (m_edit)
        m_edit->setText(text);
    else if (m_textPart)
        m_textPart->setText(text);
    // Passing -1 changes the text but leaves the current choice as it was. Choose uses this after
    // setting the index itself.
    if (index >= 0)
        m_current = index;
}

void CReportCellCombo::Choose(int index)
{
    // Out-of-range indexes are ignored, so Up on the first choice or Down on the last does
    // nothing.
    if (index < 0 || index >= m_choices.size())
        return;
    m_current = index;
    SetChoiceText(-1, m_choices[index]);
    if (m_edit)
        m_edit->selectAll();
}

bool CReportCellCombo::Owns(QWidget* w) const
{
    // The list part is not a descendant of the combo, so each ancestor of `w` is checked against
    // both widgets.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == this || p == m_listPart)
            return true;
    return false;
}

void CReportCellCombo::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    // The list part has a different parent from the combo, so it is closed here rather than left
    // for deletion with the combo.
    CloseList();
    hide();
    deleteLater();
}

void CReportCellCombo::CloseAndNavigate(int code)
{
    Commit();
    Close();
    Navigate(code);
}

void CReportCellCombo::OpenList()
{
    if (m_listPart || m_choices.isEmpty() || !m_list)
        return;
    m_listPart = new QListWidget(m_list->viewport());
    m_listPart->setObjectName(QStringLiteral("ReportComboList"));
    // With sorting on, row order differs from choice order. That is why each entry stores its
    // choice index under UserRole.
    m_listPart->setSortingEnabled(true);
    // The list part shows the choices sorted; every entry keeps its index
    // in the owner's order, which is what the combo's current choice and
    // Up/Down count in.
    for (int i = 0; i < m_choices.size(); ++i) {
        auto* entry = new QListWidgetItem(m_choices[i]);
        entry->setData(Qt::UserRole, i);
        m_listPart->addItem(entry);
    }
    m_listPart->setFont(font());
    const int entry = std::max(1, m_listPart->sizeHintForRow(0));
    // The list height is one row per choice plus both frames, capped at 100. For example, 10 rows
    // of 16 with a 1-pixel frame gives 162, which is capped to 100.
    const int height = std::min(100, entry * static_cast<int>(m_choices.size()) + 2 * m_listPart->frameWidth());
    // The combo and the list part share the viewport as parent, so the combo's own geometry places
    // the list directly below it.
    m_listPart->setGeometry(x(), y() + this->height(), width(), height);
    // The shown text is matched case-insensitively (a fixed-string match), and the first match
    // becomes current.
    const QList<QListWidgetItem*> found = m_listPart->findItems(ShownText(), Qt::MatchFixedString);
    if (!found.isEmpty())
        m_listPart->setCurrentItem(found.first());
    m_listPart->installEventFilter(this);
    connect(m_listPart, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int index = item->data(Qt::UserRole).toInt();
        const QString text = item->text();
        // The focus returns to the combo before the list part goes away, so the focus never leaves
        // the combo and its parts, and OnFocusChanged does not end the edit. The chosen text and
        // index are delivered as a SetTextMessage, which event() hands to SetChoiceText.
        setFocus();
        SendWindowMessage(this, SetTextMessage(), static_cast<quintptr>(index), 0, text);
        CloseList();
    });
    m_listPart->show();
    m_listPart->raise();
    m_listPart->setFocus();
    update();
}

void CReportCellCombo::CloseList()
{
    if (!m_listPart)
        return;
    QListWidget* part = m_listPart;
    // The pointer is cleared before the widget is hidden, so Owns, paintEvent and any reentrant
    // call already see the list as closed.
    m_listPart = nullptr;
    part->removeEventFilter(this);
    part->hide();
    part->deleteLater();
    // Repaints the drop button in its raised state.
    update();
}

bool CReportCellCombo::event(QEvent* e)
{
    if (const WindowMessageEvent* message = WindowMessageEvent::from(e)) {
        if (message->message() == SetTextMessage()) {
            SetChoiceText(static_cast<int>(static_cast<qintptr>(message->wParam())), message->payload().toString());
            return true;
        }
    }
    // Tab is also claimed at ShortcutOverride, so no shortcut can take it. Only the real key press
    // moves the edit on.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (e->type() == QEvent::KeyPress)
                HandleKey(key, false);
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

bool CReportCellCombo::HandleKey(QKeyEvent* key, bool fromEdit)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With no current choice Up does nothing, and Down picks the first choice (index -1 + 1 =
        // 0).
        if (m_current >= 0 || key->key() == Qt::Key_Down)
            Choose(key->key() == Qt::Key_Up ? m_current - 1 : m_current + 1);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        CloseAndNavigate(back ? NAV_PREV_EDITABLE : NAV_NEXT_EDITABLE);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In the combo, Left and Right always leave the cell, even when typing in the editable
        // part.
        CloseAndNavigate(key->key() == Qt::Key_Left ? NAV_FOCUS_LEFT : NAV_FOCUS_RIGHT);
        return true;
    case Qt::Key_Escape:
        m_cancelled = true;
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Unlike the text editor, the combo commits before giving the list the focus. The focus
        // change that follows finds the combo closed and does nothing.
        if (!m_cancelled)
            Commit();
        if (m_list)
            m_list->setFocus();
        Close();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Deleting must not be followed by a fresh completion that would put back what was just
        // removed. The key is returned as not handled, so the line edit still performs the
        // deletion.
        if (fromEdit)
            m_suppressCompletion = true;
        return false;
    default:
        break;
    }
    if (!m_editable) {
        const QString t = key->text();
        // In a non-editable combo, an ASCII letter or digit jumps to a choice found from the
        // current one. The key is consumed even when no choice is found.
        if (t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isLetterOrNumber()) {
            const int found = FindChoiceByLetter(m_choices, m_current, t.at(0));
            if (found >= 0)
                Choose(found);
            return true;
        }
    }
    return false;
}

bool CReportCellCombo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_listPart && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QListWidgetItem* item = m_listPart->currentItem())
                emit m_listPart->itemClicked(item);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape closes only the list part and returns the focus to the combo. The shown text
            // stays as it was.
            setFocus();
            CloseList();
            return true;
        }
        return false;
    }
    if ((watched == m_edit || watched == this) && e->type() == QEvent::KeyPress)
        return HandleKey(static_cast<QKeyEvent*>(e), watched == m_edit);
    if (watched == m_edit && e->type() == QEvent::MouseButtonDblClick && m_list)
        emit m_list->NotifyDblClk(m_row);
    return QWidget::eventFilter(watched, e);
}

void CReportCellCombo::OnEditTextEdited(const QString& typed)
{
    if (!m_completion || !m_edit)
        return;
    if (m_suppressCompletion) {
        m_suppressCompletion = false;
        return;
    }
    const int found = FindCompletion(m_choices, typed);
    if (found < 0 || m_choices[found] == typed)
        return;
    // Signals are blocked so that setting the completed text does not call this method again.
    const QSignalBlocker block(m_edit);
    m_edit->setText(m_choices[found]);
    // The completed tail is selected, so typing further replaces it. For example, typing "Al" with
    // the choice "Alpha" shows "Alpha" with "pha" selected, starting at index 2 and 3 characters
    // long.
    m_edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(m_choices[found].size() - typed.size()));
}

void CReportCellCombo::OnFocusChanged(QWidget* old, QWidget* now)
{
    // The method only acts when the focus leaves the combo, its line edit or its list part for a
    // widget outside all of them. Moves within them, such as opening the list part, are ignored.
    if (m_closed || !Owns(old) || Owns(now))
        return;
    if (!m_cancelled) {
        if (m_edit)
            m_lastCommitted = m_edit->text();
        Commit();
    }
    Close();
}

void CReportCellCombo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The text part fills everything left of the drop button, whose width is fixed at
    // construction.
    const QRect text(0, 0, std::max(0, width() - m_buttonWidth), height());
    if (m_edit)
        m_edit->setGeometry(text);
    if (m_textPart)
        m_textPart->setGeometry(text);
}

void CReportCellCombo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect button(width() - m_buttonWidth, 0, m_buttonWidth, height());
    const QPalette pal = palette();
    p.fillRect(button, pal.color(QPalette::Button));
    // The button looks pressed for as long as the list part is open.
    const bool sunken = m_listPart != nullptr;
    const QColor topLeft = sunken ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
    const QColor bottomRight = sunken ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
    Draw3dRect(p, button, topLeft, bottomRight);
    // A thin frame draws only the 3D edges. Otherwise an inner rectangle is also drawn, black
    // while pressed and in the button colour when raised.
    if (!m_thinFrame) {
        p.setPen(sunken ? Qt::black : pal.color(QPalette::Button));
        p.drawRect(button.adjusted(1, 1, -2, -2));
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    // The down arrow is drawn by the style in an 8×6 rectangle centred on the button.
    arrow.rect = QRect(button.center() - QPoint(4, 3), QSize(8, 6));
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
}

void CReportCellCombo::mousePressEvent(QMouseEvent* e)
{
    // A press in the button strip at the right opens or closes the list part. A press anywhere
    // else only closes an open list.
    const bool inButton = e->position().x() >= width() - m_buttonWidth;

    if (!m_choices.isEmpty() && inButton) {
        if (m_listPart)
            CloseList();
        else
            OpenList();
    } else if (m_listPart) {
        CloseList();
    }
    update();
    e->accept(); // the list under the combo must not see it
}

void CReportCellCombo::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    if (m_list)
        emit m_list->NotifyDblClk(m_row);
}
