/*
 * A floating, non-modal palette that turns keypad clicks and operator-list clicks into insert
 * messages for its target object. The constructor builds the keypad from the key table, with the
 * list and a Close button below it. Open refills the list from the catalogue given to
 * SetOperators, so SetOperators must come first for the list to have entries. Every pick ends in
 * Insert, which sends the text as WM_EDITOR_INSERT_OPERATOR, and m_open follows whether the
 * palette is shown.
 */
#include "insertoperatordlg.h"

#include "editorlists.h"
#include "editormessages.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace marlog::formula::editor {

namespace {

// One keypad button: the number in its object name, its caption, the text it inserts and its grid
// cell; span counts columns.
struct KeyInfo {
    int id;
    const char* text;
    const char* inserts;
    int row, column, span;
};
// Rows 0 to 3 form a three-column keypad, and Space spans all three columns of row 4, so the list
// (row 5) and Close (row 6) span three as well.
constexpr KeyInfo kKeys[] = {
    {203, "1", "1", 0, 0, 1}, {204, "2", "2", 0, 1, 1}, {205, "3", "3", 0, 2, 1},
    {206, "4", "4", 1, 0, 1}, {207, "5", "5", 1, 1, 1}, {208, "6", "6", 1, 2, 1},
    {209, "7", "7", 2, 0, 1}, {210, "8", "8", 2, 1, 1}, {211, "9", "9", 2, 2, 1},
    {213, "0", "0", 3, 0, 1}, {214, ".", ".", 3, 1, 1}, {215, "E", "E", 3, 2, 1},
    {219, "Space", " ", 4, 0, 3},
};

} // namespace

CInsertOperatorDlg::CInsertOperatorDlg(QObject* target, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_target(target)
{
    setWindowTitle(QStringLiteral("Insert Operator"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    for (const KeyInfo& key : kKeys) {
        auto* button = new QPushButton(QString::fromLatin1(key.text), this);
        button->setObjectName(QStringLiteral("key%1").arg(key.id));
        button->setAutoDefault(false);
        // Buttons take no focus, so clicking one leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        const QString inserts = QString::fromLatin1(key.inserts);
        // The text is captured by value, so each button keeps its own copy after the loop ends.
        connect(button, &QPushButton::clicked, this, [this, inserts] { Insert(inserts); });
        grid->addWidget(button, key.row, key.column, 1, key.span);
    }
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list212"));
    m_list->setFocusPolicy(Qt::NoFocus);
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setPointSize(12);
    m_list->setFont(listFont);
    // A single click inserts; no double click is needed.
    connect(m_list, &QListWidget::itemClicked, this, &CInsertOperatorDlg::PickLine);
    grid->addWidget(m_list, 5, 0, 1, 3);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &CInsertOperatorDlg::Close);
    grid->addWidget(close, 6, 0, 1, 3);
}

void CInsertOperatorDlg::Open()
{
    // Cleared first so that reopening does not list the catalogue twice.
    m_list->clear();
    if (m_operators) {
        // Each entry is shown indented by five blanks, which PickLine strips off again.
        for (const OperatorEntry& entry : m_operators->Entries())
            m_list->addItem(QStringLiteral("     ") + entry.op);
    }
    m_open = true;
    show();
}

void CInsertOperatorDlg::Close()
{
    m_open = false;
    hide();
}

void CInsertOperatorDlg::Insert(const QString& text)
{
    SendEditorMessage(m_target, WM_EDITOR_INSERT_OPERATOR, text);
}

void CInsertOperatorDlg::PickLine(QListWidgetItem* item)
{
    if (item) {
        QString text = item->text();
        qsizetype start = 0;
        // Skips every leading blank: the five added by Open and any the entry itself starts with.
        while (start < text.size() && text[start] == QLatin1Char(' '))
            ++start;
        Insert(text.mid(start));
    }
    // No lasting selection: the same line can be picked again at once.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
}

void CInsertOperatorDlg::reject()
{
    // Escape ends here; going through Close keeps m_open in step with the hidden window.
    Close();
}

void CInsertOperatorDlg::closeEvent(QCloseEvent* event)
{
    // The title-bar close button bypasses Close, so the flag is cleared here as well.
    m_open = false;
    QDialog::closeEvent(event);
}

} // namespace marlog::formula::editor
