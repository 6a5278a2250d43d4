/*
 * Builds the function library pane from five stacked lists, the channels first and then four
 * function categories, and turns clicks in them into editor messages for the target given to
 * SetMessageTarget. Create fills the lists once from the channel descriptions and the catalogue,
 * so both setters must run before it. A double click on a channel asks for a variable name in
 * CAddChannelVariableDlg and sends a declaration. A double click on a function sends its usage
 * text, and a change of current row sends help text.
 */
#include "librarybar.h"

#include "editorlists.h"
#include "editormessages.h"
#include "editorpictures.h"
#include "editorrules.h"


#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlog::formula::editor {

// Sent on every row change in the channel list, whatever the row.
const QString kChannelListHelp = QStringLiteral(
    "This is the list of available channels that can be used as parameters in the function. To use one of these "
    "channels it is necessary to declare a variable that is linked to this channel. When this variable is used in "
    "the function, its value will be the values comming from the specified channel input. To declare a channel "
    "variable just double-click the channel and choose a variable name or use the suggested name.\r\n"
    "(IF YOU WANT THE FUNCTION TO BE COMPATIBLE WITH THE OLD 7413 FUNCTION EDITOR, CHANGE THE KEYWORD 'CHANNEL' "
    "TO THE KEYWORD 'VAL' !)");

// Returns an empty string outside 1 to 4; bar 3, for example, picks kinds[2], "trigonometric". The
// text ends with a blank line so that the catalogue's help for the item can follow it.
QString FunctionListIntroduction(int bar)
{
    static const char* const kinds[] = {"standard math", "logarithmic", "trigonometric", "hyperbolic"};
    if (bar < 1 || bar > 4)
        return QString();
    return QStringLiteral("This is one of the function categories. This category contains the %1 functions. To use "
                          "this function, just place the cursor where the function should appear and double-click "
                          "the function. The function that was clicked is used as follows :\r\n\r\n")
        .arg(QLatin1String(kinds[bar - 1]));
}

namespace {

// label is the page caption, listId becomes the list's object name ("list105"), and icon goes to
// EditorPicture.
struct BarInfo {
    const char* label;
    int listId;
    int icon;
};
// The index is the bar number and matches MathFuncEntry::category, so an entry of category 2 lands
// in bar 2 ("Log").
constexpr BarInfo kBars[5] = {
    {"Available Channels", 105, 203}, {"Math", 106, 204}, {"Log", 107, 205}, {"Trig", 108, 206}, {"Hyp", 109, 207}};

} // namespace

CFunctionLibraryBar::CFunctionLibraryBar(QWidget* parent) : QToolBox(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

bool CFunctionLibraryBar::Create()
{
    for (int bar = 0; bar < 5; ++bar) {
        auto* list = new CCategoryListBox(this);
        list->setObjectName(QStringLiteral("list%1").arg(kBars[bar].listId));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_lists[bar] = list;
        addItem(list, EditorPicture(kBars[bar].icon), QString::fromLatin1(kBars[bar].label));
        // Both double-click handlers read the list's current item, not an item passed in by the
        // signal.
        if (bar == 0) {
            connect(list, &QListWidget::itemDoubleClicked, this, [this] { ChannelDoubleClicked(); });
        } else {
            // bar is captured by value, so each list reports its own index.
            connect(list, &QListWidget::itemDoubleClicked, this, [this, bar] { FunctionDoubleClicked(bar); });
        }
        connect(list, &QListWidget::currentRowChanged, this, [this, bar] { SelectionChanged(bar); });
    }
    // Label colours: blue for the channels, purple for the functions.
    int bar = 0;
    // Matches the tool box's page buttons by object name; bar counts them in the order
    // findChildren returns them and treats the first one as the channels' label.
    for (QAbstractButton* label : findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton"))) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::ButtonText, bar == 0 ? QColor(0, 0, 255) : QColor(128, 0, 128));
        label->setPalette(colours);
        ++bar;
    }
    setCurrentIndex(0);
    // Channels are numbered from 1 to Count(); ChannelLine builds each line from the number and
    // the description.
    if (m_channels) {
        for (std::int32_t k = 1; k <= m_channels->Count(); ++k)
            m_lists[0]->addItem(ChannelLine(k, m_channels->Description(k)));
    }
    if (m_functions) {
        for (const MathFuncEntry& entry : m_functions->Entries()) {
            // Entries of category 0 or above 4 are left out; 1 to 4 index the lists directly.
            if (entry.category > 0 && entry.category < 5)
                m_lists[entry.category]->addItem(entry.usage);
        }
    }
    return true;
}

void CFunctionLibraryBar::ChannelDoubleClicked()
{
    const QListWidgetItem* item = m_lists[0]->currentItem();
    if (!item)
        return;
    // The dialog is modal and lives on the stack; Cancel returns without sending anything.
    CAddChannelVariableDlg dialog(this);
    dialog.Prepare(item->text());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Combines the name as the user left it with the channel number suggested from the clicked
    // line.
    SendEditorMessage(m_target, WM_EDITOR_INSERT_DECLARATION,
                      ChannelDeclaration(dialog.VariableName(), dialog.ChannelNumber()));
}

void CFunctionLibraryBar::FunctionDoubleClicked(int bar)
{
    const QListWidgetItem* item = m_lists[bar]->currentItem();
    if (!item)
        return;
    SendEditorMessage(m_target, WM_EDITOR_INSERT_FUNCTION, item->text());
}

void CFunctionLibraryBar::SelectionChanged(int bar)
{
    if (bar == 0) {
        SendEditorMessage(m_target, WM_EDITOR_LIBRARY_HELP, kChannelListHelp);
        return;
    }
    const QListWidgetItem* item = m_lists[bar]->currentItem();
    // With no current item (row -1) or no catalogue, only the introduction is sent.
    const QString help = item && m_functions ? m_functions->HelpFor(item->text()) : QString();
    SendEditorMessage(m_target, WM_EDITOR_LIBRARY_HELP, FunctionListIntroduction(bar) + help);
}

CAddChannelVariableDlg::CAddChannelVariableDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Channel Variable"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Variable Name:"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edit201"));
    layout->addWidget(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CAddChannelVariableDlg::Prepare(const QString& channelLine)
{
    m_channelLine = channelLine;
    // The suggestion is taken once, so the channel number stays as suggested even after the user
    // edits the name.
    const ChannelSuggestion suggestion = SuggestChannelVariable(channelLine);
    m_channelNumber = suggestion.channelNumber;
    m_name->setText(suggestion.variableName);
    setWindowTitle(QStringLiteral("Add Variable [Channel ") + channelLine + QStringLiteral("]"));
}

QString CAddChannelVariableDlg::VariableName() const
{
    // Read from the edit when called, so after exec it returns the name as the user left it.
    return m_name->text();
}

} // namespace marlog::formula::editor
