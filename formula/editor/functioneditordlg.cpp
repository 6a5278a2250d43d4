/*
 * Runs the formula editor window. The constructor builds the parts that last as long as the
 * dialog: the button row, the variables box, the help pane, the status bar and the operator
 * palette. RunModal builds the three tabbed panes for each run, splits the function text into the
 * declaration and implementation windows, and runs the dialog. Save && Exit checks the joined text
 * through the function check; leaving asks for confirmation. Editor messages from the panes reach
 * the dialog through event() and insert text or set the help pane. layoutPanes places the panes
 * again whenever the window's outer size changes.
 */
#include "functioneditordlg.h"

#include "bitmappushbutton.h"
#include "editorlists.h"
#include "editormessages.h"
#include "editorpictures.h"
#include "editorrules.h"
#include "functionparts.h"
#include "insertoperatordlg.h"
#include "librarybar.h"
#include "librarytabwnd.h"
#include "textwindows.h"

#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace marlog::formula::editor {

// Shown at the start of each run and again after a left click on the dialog itself.
const QString kHelpStartText = QStringLiteral("Click the item you want to know more about. In the function library "
                                              "you can get help on each function that is available.");
// Told by reject while the operator palette is open; leaving waits until the palette is closed.
const QString kCloseOperatorsFirst = QStringLiteral("Close the Operators dialog first !");
const QString kGoBackToTheEditor = QStringLiteral("Do you want to go back to the editor and correct it?");

namespace {

const QString kVariables = QStringLiteral("Variables");
// Used where the program sets no caption, and always for the box that asks to close the Operators
// dialog first.
const QString kCaption = QStringLiteral("FormulaWorkbench");

// The caption of the program the editor runs in, as every box of the
// program has it; the module's own where no program set one.
QString ProgramCaption()
{
    const QString program = marlog::ui::ProgramCaption();
    return program.isEmpty() ? kCaption : program;
}

// Dialog units of the editor's template in pixels.
QRect dlu(int x, int y, int w, int h)
{
    // Converts the template's dialog units to pixels: for example, dlu(0, 0, 508, 302) gives a
    // size of 762 x 490, because 302 * 13 / 8 truncates to 490.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

// One button of the row. id chooses its action in the click handler and in Button(id). x and width
// are dialog units on the template. normal and hot are handed to SetBitmaps at each run.
struct ButtonInfo {
    int id;
    const char* text;
    int x, width;
    int normal, hot;
};
// The table's order is the left-to-right order that placeButtonRow keeps; in a button text, "&&"
// shows a single ampersand.
constexpr ButtonInfo kButtons[7] = {
    {1, "Save && Exit", 8, 59, 219, 220}, {2, "Exit", 70, 34, 222, 223},  {223, "Cut", 119, 35, 229, 230},
    {224, "Copy", 158, 35, 231, 232},    {225, "Paste", 197, 39, 227, 228}, {218, "Undo", 249, 42, 215, 216},
    {213, "Operators", 305, 50, 211, 212},
};

} // namespace

// YES is the default button, so Enter confirms leaving without saving; Cancel rejects, and the
// editor then stays open.
CExitConfirmDlg::CExitConfirmDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("?"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(EditorPicture(225));
    row->addWidget(icon);
    row->addWidget(new QLabel(QStringLiteral("Are you sure you want to exit without saving your changes ?"), this));
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("YES"), this);
    yes->setObjectName(QStringLiteral("yesButton"));
    yes->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds only the lasting parts; the library, declaration and implementation panes stay null until
// RunModal creates them. The title shows "Function Editor" until the first run sets m_title.
CFunctionEditorDlg::CFunctionEditorDlg()
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint),
      m_title(kDefaultEditorTitle)
{
    setObjectName(QStringLiteral("functionEditorDialog"));
    setWindowTitle(QStringLiteral("Function Editor"));
    setSizeGripEnabled(false);
    for (int i = 0; i < 7; ++i) {
        const ButtonInfo& info = kButtons[i];
        auto* button = new CBitmapPushButton(QString::fromLatin1(info.text), this);
        button->setObjectName(QStringLiteral("button%1").arg(info.id));
        button->setGeometry(dlu(info.x, 7, info.width, 14));
        // With auto-default off, a button that has the focus does not take Enter for itself, so
        // Enter goes to Save && Exit, the default button set below.
        button->setAutoDefault(false);
        m_buttons[std::size_t(i)] = button;
        const int id = info.id;
        // The lambda copies id, so each button keeps its own action: 1 saves, 2 asks to leave, 213
        // toggles the palette, and the rest go to editCommand.
        connect(button, &QPushButton::clicked, this, [this, id] {
            switch (id) {
            case 1: accept(); break;
            case 2: reject(); break;
            case 213: ToggleOperators(); break;
            default: editCommand(id); break;
            }
        });
    }
    m_buttons[0]->setDefault(true);
    m_variables = new CVariablesBox(this);
    m_variables->setObjectName(QStringLiteral("variablesBox"));
    // Placed at its template position first; placeButtonRow then moves it right if the buttons
    // needed more room.
    m_variables->setGeometry(dlu(360, 7, 93, 14));
    placeButtonRow();
    QFont boxFont(QStringLiteral("Courier New"));
    boxFont.setStyleHint(QFont::TypeWriter);
    boxFont.setPointSize(12);
    m_variables->setFont(boxFont);
    // The list is filled again each time it opens, so it shows the names in both windows as they
    // are at that moment.
    connect(m_variables, &CVariablesBox::aboutToShowList, this, &CFunctionEditorDlg::FillVariables);
    connect(m_variables, &QComboBox::activated, this, [this](int index) {
        // activated can report index -1 when nothing was chosen; that case inserts nothing.
        if (index >= 0)
            ChooseVariable(m_variables->itemText(index));
    });
    connect(m_variables, &CVariablesBox::listClosed, this, [this] {
        // Resetting waits for the choice, which the box reports after closing.
        QTimer::singleShot(0, this, &CFunctionEditorDlg::ResetVariables);
    });
    m_helpPicture = new QLabel(this);
    m_helpPicture->setPixmap(EditorPicture(239));
    m_help = new QTextEdit(this);
    m_help->setObjectName(QStringLiteral("helpBox"));
    m_help->setReadOnly(true);
    // The help texts are sentences: they wrap at the pane's width, which
    // the window's size sets, and scroll up and down only.
    m_help->setLineWrapMode(QTextEdit::WidgetWidth);
    m_help->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(true);
    // Created once with the dialog as its parent; RunModal gives it the operator list for each
    // run.
    m_palette = new CInsertOperatorDlg(this, this);
    // The template's size in pixels, 762 x 490.
    resize(dlu(0, 0, 508, 302).size());
}

CFunctionEditorDlg::~CFunctionEditorDlg() = default;

// Finds a button by its id in kButtons; an id not in the table gives null.
CBitmapPushButton* CFunctionEditorDlg::Button(int id) const
{
    for (int i = 0; i < 7; ++i) {
        if (kButtons[i].id == id)
            return m_buttons[std::size_t(i)];
    }
    return nullptr;
}

// Only stores the title. It appears when startDialog runs next, not on a window that is already
// open.
void CFunctionEditorDlg::SetDescription(const QString& description)
{
    m_title = EditorTitle(description);
}

int CFunctionEditorDlg::RunModal(QString& function, const CChannelDescriptionList& channels,
                                 const CMathFuncList& functions, const COperatorList& operators, int fullScreen)
{
    // One run at a time: a second call while the window is open would
    // replace the panes under the running one.
    if (isVisible())
        return QDialog::Rejected;
    // Read by startDialog: a value of 1 maximizes the window, and any other value uses the
    // template's size.
    m_fullScreen = fullScreen;
    // The palette keeps a pointer to the caller's list, so that list must outlive the run.
    m_palette->SetOperators(&operators);
    // A failed build can leave some panes half made; destroyPanes removes whatever was created
    // before the run is refused.
    if (!createPanes(channels, functions)) {
        destroyPanes();
        return QDialog::Rejected;
    }
    // The stored function is split into its parts: declarations go to the upper window and the
    // remaining text goes to the implementation window.
    m_declarationEdit->SetText(ExtractDeclarations(function));
    m_implementationEdit->SetText(ExtractImplementation(function));
    m_declarationEdit->Create();
    m_implementationEdit->Create();
    startDialog();
    const int result = exec();
    // The caller's function changes only on Save && Exit; done() has stored both windows' texts
    // before GetText reads them here.
    if (result == QDialog::Accepted)
        function = JoinFunctionText(m_declarationEdit->GetText(), m_implementationEdit->GetText());
    // Runs on every outcome, so every pane pointer reads null again until the next run.
    destroyPanes();
    return result;
}

// Each source list and message target is set before Create or Fill, so the panes exist with their
// data; a false result means the run cannot start.
bool CFunctionEditorDlg::createPanes(const CChannelDescriptionList& channels, const CMathFuncList& functions)
{
    m_libraryTab = new CLibraryTabWnd(this);
    m_declarationTab = new CLibraryTabWnd(this);
    m_implementationTab = new CLibraryTabWnd(this);
    m_libraryBar = new CFunctionLibraryBar;
    m_libraryBar->SetChannelDescriptions(&channels);
    m_libraryBar->SetFunctionCatalogue(&functions);
    // Messages from the library bar go to its tab window; the same pattern links each edit window
    // to its own tab.
    m_libraryBar->SetMessageTarget(m_libraryTab);
    m_declarationEdit = new CDeclarationEdit;
    m_declarationEdit->SetMessageTarget(m_declarationTab);
    m_implementationEdit = new CImplementationEdit;
    m_implementationEdit->SetCatalogue(&functions);
    m_implementationEdit->SetMessageTarget(m_implementationTab);
    if (!m_libraryBar->Create())
        return false;
    if (!m_libraryTab->Fill(m_libraryBar, QStringLiteral("Function Library"))
        || !m_declarationTab->Fill(m_declarationEdit, QStringLiteral("Declaration"))
        || !m_implementationTab->Fill(m_implementationEdit, QStringLiteral("Implementation")))
        return false;
    // Each tab is shown and laid out at once, so the panes are in place before exec shows the
    // dialog.
    for (CLibraryTabWnd* tab : {m_libraryTab.data(), m_declarationTab.data(), m_implementationTab.data()})
        tab->show();
    layoutPanes();
    return true;
}

void CFunctionEditorDlg::destroyPanes()
{
    // The QPointers read null for tabs that were never made or are already gone, and deleting null
    // does nothing.
    for (CLibraryTabWnd* tab : {m_libraryTab.data(), m_declarationTab.data(), m_implementationTab.data()})
        delete tab;
}

void CFunctionEditorDlg::placeButtonRow()
{
    // The template's places, moved right only where a caption with its
    // picture needs more room than the template gave (fonts here are wider
    // than the ones it was drawn for), so that no caption is cut.
    int right = 0;
    // Each button starts at least 4 px right of the previous one and is at least as wide as its
    // caption needs. For example, the first button sits at x 12; if its size hint is 100 px wide,
    // the next edge is 112, and the Exit button moves from x 105 to x 116.
    for (CBitmapPushButton* button : m_buttons) {
        QRect r = button->geometry();
        r.moveLeft(qMax(r.left(), right + 4));
        r.setWidth(qMax(r.width(), button->sizeHint().width()));
        button->setGeometry(r);
        right = r.right() + 1;
    }
    QRect box = m_variables->geometry();
    // The variables box keeps an 8 px gap after the last button.
    box.moveLeft(qMax(box.left(), right + 8));
    m_variables->setGeometry(box);
}

void CFunctionEditorDlg::startDialog()
{
    if (m_fullScreen == 1) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        resize(dlu(0, 0, 508, 302).size());
    }
    setWindowTitle(m_title);
    ResetVariables();
    // The pictures are set again at each run, and the row is then placed again for the buttons'
    // new size hints.
    for (int i = 0; i < 7; ++i)
        m_buttons[std::size_t(i)]->SetBitmaps(kButtons[i].normal, kButtons[i].hot);
    placeButtonRow();
    setHelp(kHelpStartText);
}

// Save && Exit and leaving without saving both end here, so both windows store their texts on
// every close.
void CFunctionEditorDlg::done(int result)
{
    // The windows keep their texts once the dialog has closed.
    if (m_declarationEdit)
        m_declarationEdit->StoreText();
    if (m_implementationEdit)
        m_implementationEdit->StoreText();
    QDialog::done(result);
}

void CFunctionEditorDlg::accept()
{
    // The check runs only when one was set and both windows exist; otherwise Save && Exit closes
    // the dialog at once.
    if (m_check && m_declarationEdit && m_implementationEdit) {
        m_declarationEdit->StoreText();
        m_implementationEdit->StoreText();
        // The texts are stored first, so the check sees exactly what RunModal would save.
        const QString fault = m_check(m_declarationEdit->GetText(), m_implementationEdit->GetText());
        // Told under the program's own caption: the user knows the program,
        // not the module behind the editor.
        if (!fault.isEmpty()
            && marlog::ui::ShowMessageBox(fault + QStringLiteral("\n\n") + kGoBackToTheEditor, ProgramCaption(),
                   MB_YESNO | MB_ICONEXCLAMATION, this)
                == IDYES) {
            // Answering Yes keeps the dialog open; answering No falls through and saves the text
            // as it stands.
            m_implementationEdit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

void CFunctionEditorDlg::reject()
{
    // Escape and the close button also go through reject, so none of them can leave while the
    // palette is open.
    if (m_palette->IsOpen()) {
        marlog::ui::ShowMessageBox(kCloseOperatorsFirst, kCaption, MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    CExitConfirmDlg confirm(this);
    // Cancel in the confirmation leaves the editor open with its texts unchanged.
    if (confirm.exec() == QDialog::Accepted)
        QDialog::reject();
}

void CFunctionEditorDlg::ToggleOperators()
{
    if (m_palette->IsOpen())
        m_palette->Close();
    else
        m_palette->Open();
}

// Cut, Copy, Paste and Undo act only on the implementation window and then give it the focus; any
// other id does nothing.
void CFunctionEditorDlg::editCommand(int id)
{
    if (!m_implementationEdit)
        return;
    switch (id) {
    case 223: m_implementationEdit->cut(); break;
    case 224: m_implementationEdit->copy(); break;
    case 225: m_implementationEdit->paste(); break;
    case 218: m_implementationEdit->undo(); break;
    default: return;
    }
    m_implementationEdit->setFocus();
}

void CFunctionEditorDlg::setHelp(const QString& text)
{
    // The text is set with single line feeds, and every paragraph is centred in the help pane.
    m_help->setPlainText(ToEditorLineEnds(text));
    QTextCursor cursor(m_help->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(format);
}

bool CFunctionEditorDlg::event(QEvent* event)
{
    // A window manager may frame the window after it was shown without
    // moving it: the panes follow the frame once it is known.
    if ((event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate) && OuterSize() != m_laidOutFor)
        layoutPanes();
    // Every editor message is handled here and ends with true; any other event goes to QDialog.
    const WindowMessageEvent* message = WindowMessageEvent::from(event);
    if (!message || !IsEditorMessage(message->message()))
        return QDialog::event(event);
    const QString text = EditorMessageText(*message);
    switch (message->message()) {
    // A declaration is appended to the whole declaration text and is not put at the cursor.
    case WM_EDITOR_INSERT_DECLARATION:
        if (m_declarationEdit)
            m_declarationEdit->SetWholeText(AppendDeclaration(m_declarationEdit->WholeText(), text));
        break;
    case WM_EDITOR_INSERT_FUNCTION:
    case WM_EDITOR_INSERT_OPERATOR:
        // A function or operator goes into the implementation window only while the dialog is
        // shown.
        if (m_implementationEdit && isVisible()) {
            m_implementationEdit->ReplaceSelection(text);
            m_implementationEdit->setFocus();
        }
        break;
    // Any other editor message carries a help text for the help pane.
    default: setHelp(text); break;
    }
    return true;
}

void CFunctionEditorDlg::mousePressEvent(QMouseEvent* event)
{
    // Only clicks that no child window takes reach the dialog; they bring back the starting help.
    if (event->button() == Qt::LeftButton)
        setHelp(kHelpStartText);
    QDialog::mousePressEvent(event);
}

void CFunctionEditorDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutPanes();
}

void CFunctionEditorDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    layoutPanes();
}

void CFunctionEditorDlg::moveEvent(QMoveEvent* event)
{
    // The window manager gives the frame once the window is placed.
    QDialog::moveEvent(event);
    if (OuterSize() != m_laidOutFor)
        layoutPanes();
}

QSize CFunctionEditorDlg::OuterSize() const
{
    // A window that has no native handle yet has no known frame, so the inner size is used as the
    // outer one.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return size().grownBy(frame);
}

void CFunctionEditorDlg::layoutPanes()
{
    // The pane rules count the window's outer size, frame and title bar
    // included; taken from the inner size they would leave a strip as high
    // as the title bar above the status bar.
    const QSize outer = OuterSize();
    const EditorLayout layout = ComputeEditorLayout(outer.width(), outer.height());
    if (m_libraryTab)
        m_libraryTab->setGeometry(layout.library);
    if (m_implementationTab)
        m_implementationTab->setGeometry(layout.implementation);
    if (m_declarationTab)
        m_declarationTab->setGeometry(layout.declaration);
    m_helpPicture->setGeometry(layout.helpPicture);
    m_help->setGeometry(layout.helpText);
    // The status bar uses the inner size: a 20 px strip at the bottom edge.
    m_statusBar->setGeometry(0, height() - 20, width(), 20);
    // Remembering the size lets event() and moveEvent() lay the panes out again only when the
    // outer size has changed.
    m_laidOutFor = outer;
}

void CFunctionEditorDlg::FillVariables()
{
    // Without a choice, the box closes showing no selected item.
    m_listCancelled = false;
    m_variables->clear();
    if (m_declarationEdit && m_implementationEdit)
        m_variables->addItems(CollectVariableNames(m_declarationEdit->WholeText(), m_implementationEdit->WholeText()));
    m_variables->setCurrentIndex(-1);
}

void CFunctionEditorDlg::ChooseVariable(const QString& name)
{
    // The "Variables" entry only labels the box and is never inserted.
    if (!m_listCancelled && name != kVariables && m_implementationEdit) {
        m_implementationEdit->ReplaceSelection(name);
        m_implementationEdit->setFocus();
    }
    m_listCancelled = false;
}

void CFunctionEditorDlg::ResetVariables()
{
    // Called after the list closes and at each run start, so the box shows only its label until it
    // is opened.
    m_variables->clear();
    m_variables->addItem(kVariables);
    m_variables->setCurrentIndex(0);
}

} // namespace marlog::formula::editor
