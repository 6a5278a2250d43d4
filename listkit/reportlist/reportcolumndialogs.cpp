/*
 * Two dialogs that edit a CReportColumnSet without touching it until OK. CReportColumnsDlg works
 * on a ReportColumnsChoice built from the set: add, remove and move update the choice, then Fill
 * rebuilds both lists from it, and accept writes ResultOrder back. CReportColumnFormatDlg works on
 * a full copy of the set: each field stores into the copy's current column when its editing
 * finishes, and accept stores the pending fields and hands the copy to SwapDefinitions.
 * SetColumnSet has to be called before the dialog is run; until then both dialogs have nothing to
 * edit.
 */
#include "listkit/reportlist/reportcolumndialogs.h"

#include "platform/ui/messagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Holds the column id in the columns dialog but the column's index in the copy in the format
// dialog.
constexpr int kIdRole = Qt::UserRole;

// The object name lets the button be looked up by name.
QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
}

// ---------------------------------------------------------------- Customize columns

CReportColumnsDlg::CReportColumnsDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Customize columns"));
    m_free = new QListWidget(this);
    m_free->setObjectName(QStringLiteral("freeList"));
    m_free->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_shown = new QListWidget(this);
    m_shown->setObjectName(QStringLiteral("shownList"));
    m_shown->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_add = NamedButton(QStringLiteral("Add ->"), "addButton", this);
    m_remove = NamedButton(QStringLiteral("<- Remove"), "removeButton", this);
    m_up = NamedButton(QStringLiteral("Moveup"), "upButton", this);
    m_down = NamedButton(QStringLiteral("Move down"), "downButton", this);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = box->button(QDialogButtonBox::Ok);

    auto* grid = new QGridLayout(this);
    auto* freeLabel = new QLabel(QStringLiteral("&Free columns:"), this);
    freeLabel->setBuddy(m_free);
    auto* shownLabel = new QLabel(QStringLiteral("&Shown columns and order:"), this);
    shownLabel->setBuddy(m_shown);
    grid->addWidget(freeLabel, 0, 0);
    grid->addWidget(shownLabel, 0, 2);
    grid->addWidget(m_free, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_shown, 1, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(m_up);
    right->addWidget(m_down);
    right->addStretch();
    grid->addLayout(right, 1, 3);
    grid->addWidget(box, 2, 0, 1, 4);

    // OK starts disabled and only OnAdd, OnRemove and OnMove enable it, because UpdateButtons
    // never touches it, so an unchanged dialog can only be cancelled.
    for (QPushButton* b : { m_add, m_remove, m_up, m_down, m_ok })
        b->setEnabled(false);
    connect(m_add, &QPushButton::clicked, this, &CReportColumnsDlg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CReportColumnsDlg::OnRemove);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(true); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(false); });
    // Double-clicking acts on the whole selection, which normally includes the clicked item, not
    // on the item passed by the signal.
    connect(m_free, &QListWidget::itemDoubleClicked, this, &CReportColumnsDlg::OnAdd);
    connect(m_shown, &QListWidget::itemDoubleClicked, this, &CReportColumnsDlg::OnRemove);
    connect(m_free, &QListWidget::itemSelectionChanged, this, &CReportColumnsDlg::UpdateButtons);
    connect(m_shown, &QListWidget::itemSelectionChanged, this, &CReportColumnsDlg::UpdateButtons);
    connect(box, &QDialogButtonBox::accepted, this, &CReportColumnsDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CReportColumnsDlg::reject);
}

void CReportColumnsDlg::SetColumnSet(CReportColumnSet* set)
{
    m_set = set;
    // A null set leaves no choice, and Fill then returns without touching the lists.
    m_choice = set ? std::make_unique<ReportColumnsChoice>(*set) : nullptr;
    Fill();
}

void CReportColumnsDlg::Fill()
{
    // Items are created in the order of Free() and Shown(), so a list row is the same index into
    // the choice's vectors; Add, Remove and the moves rely on this.
    auto fill = [](QListWidget* list, const std::vector<ReportColumnsChoice::Entry>& entries) {
        list->clear();
        for (const auto& e : entries) {
            auto* item = new QListWidgetItem(e.name, list);
            item->setData(kIdRole, e.id);
        }
    };
    if (!m_choice)
        return;
    // Rebuilding clears the selection, so after Add or Remove UpdateButtons disables add, remove
    // and the move buttons until the user selects again.
    fill(m_free, m_choice->Free());
    fill(m_shown, m_choice->Shown());
    UpdateButtons();
}

std::vector<int> CReportColumnsDlg::SelectedRows(QListWidget* list)
{
    std::vector<int> rows;
    // Rows come in the order selectedItems returns them and are not sorted here.
    for (QListWidgetItem* item : list->selectedItems())
        rows.push_back(list->row(item));
    return rows;
}

void CReportColumnsDlg::OnAdd()
{
    if (!m_choice)
        return;
    const auto rows = SelectedRows(m_free);
    if (rows.empty())
        return;
    m_choice->Add(rows);
    Fill();
    m_ok->setEnabled(true);
}

void CReportColumnsDlg::OnRemove()
{
    if (!m_choice)
        return;
    const auto rows = SelectedRows(m_shown);
    if (rows.empty())
        return;
    m_choice->Remove(rows);
    Fill();
    m_ok->setEnabled(true);
}

void CReportColumnsDlg::OnMove(bool up)
{
    // Moving needs exactly one selected row, the same rule UpdateButtons uses for the move
    // buttons.
    if (!m_choice || SelectedRows(m_shown).size() != 1)
        return;
    const int row = m_shown->currentRow();
    // OK is enabled before the move is tried, so it is enabled even when MoveUp or MoveDown
    // returns false.
    m_ok->setEnabled(true);
    if (!(up ? m_choice->MoveUp(row) : m_choice->MoveDown(row)))
        return;
    Fill();
    // Fill dropped the selection, so the moved entry is made current again: moving row 3 up
    // selects row 2, and further clicks keep moving the same column.
    const int target = up ? row - 1 : row + 1;
    m_shown->setCurrentRow(target);
    UpdateButtons();
}

void CReportColumnsDlg::UpdateButtons()
{
    m_add->setEnabled(m_free->count() > 0 && !m_free->selectedItems().isEmpty());
    m_remove->setEnabled(m_shown->count() > 0 && !m_shown->selectedItems().isEmpty());
    const bool one = m_shown->selectedItems().size() == 1;
    const int caret = m_shown->currentRow();
    // With 5 shown columns and one selected, down is enabled for caret rows 0 to 3 and up for rows
    // 1 to 4.
    m_down->setEnabled(one && caret >= 0 && caret < m_shown->count() - 1);
    m_up->setEnabled(one && caret > 0);
}

void CReportColumnsDlg::accept()
{
    // Without a set or choice there is nothing to write back, so OK behaves as Cancel.
    if (!m_choice || !m_set) {
        QDialog::reject();
        return;
    }
    // At least one shown column is required; the message box is shown and the dialog stays open.
    if (m_choice->Shown().empty()) {
        marlog::ui::ShowMessageBox(QStringLiteral("E' necessario inserire almeno una colonna .."), QString(), MB_OK, this);
        return;
    }
    m_set->SetShownOrder(m_choice->ResultOrder());
    QDialog::accept();
}

// ---------------------------------------------------------------- Column format

namespace {
// These are stored as the format combo's item data; StoreFormat clears both the numeric and
// currency bits and ORs the data in, so Text (0) leaves neither set.
constexpr int kFormatText = 0;
constexpr int kFormatNumeric = int(RPTC_NUMERIC);
constexpr int kFormatCurrency = int(RPTC_CURRENCY);
}

CReportColumnFormatDlg::CReportColumnFormatDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Column format"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("columnList"));
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("formatCombo"));
    m_editor = new QLabel(this);
    m_editor->setObjectName(QStringLiteral("editorType"));
    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("labelEdit"));
    m_label2 = new QLineEdit(this);
    m_label2->setObjectName(QStringLiteral("label2Edit"));
    m_width = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("widthEdit"));
    m_width->setValidator(new QIntValidator(0, kMaxColumnChars, m_width));
    m_left = new QRadioButton(QStringLiteral("&left"), this);
    m_left->setObjectName(QStringLiteral("leftRadio"));
    m_center = new QRadioButton(QStringLiteral("&center"), this);
    m_center->setObjectName(QStringLiteral("centerRadio"));
    m_right = new QRadioButton(QStringLiteral("&right"), this);
    m_right->setObjectName(QStringLiteral("rightRadio"));
    // The group is not exclusive, so ShowDefinition can uncheck all three and StoreAlign sets the
    // checks itself. Ids are the stored format values: 0 left, 1 right, 2 center.
    m_align = new QButtonGroup(this);
    m_align->setExclusive(false);
    m_align->addButton(m_left, 0);
    m_align->addButton(m_right, 1);
    m_align->addButton(m_center, 2);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* grid = new QGridLayout(this);
    auto* listLabel = new QLabel(QStringLiteral("Free &fields:"), this);
    listLabel->setBuddy(m_list);
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(m_list, 1, 0, 6, 1);
    auto* formatLabel = new QLabel(QStringLiteral("&Format:"), this);
    formatLabel->setBuddy(m_format);
    grid->addWidget(formatLabel, 0, 1);
    grid->addWidget(m_format, 0, 2);
    grid->addWidget(m_editor, 0, 3);
    auto* labelLabel = new QLabel(QStringLiteral("&Label:"), this);
    labelLabel->setBuddy(m_label);
    grid->addWidget(labelLabel, 1, 1);
    grid->addWidget(m_label, 1, 2, 1, 2);
    auto* label2Label = new QLabel(QStringLiteral("Label &2:"), this);
    label2Label->setBuddy(m_label2);
    grid->addWidget(label2Label, 2, 1);
    grid->addWidget(m_label2, 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Width:"), this), 3, 1);
    grid->addWidget(m_width, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("chars"), this), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Alignment:"), this), 4, 1);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_left);
    radios->addWidget(m_center);
    radios->addWidget(m_right);
    grid->addLayout(radios, 4, 2, 1, 2);
    grid->addWidget(box, 7, 0, 1, 4);

    // Choosing another column reloads every field from the copy.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { ShowDefinition(Current()); });
    connect(m_width, &QLineEdit::editingFinished, this, &CReportColumnFormatDlg::StoreWidth);
    connect(m_label, &QLineEdit::editingFinished, this, &CReportColumnFormatDlg::StoreLabel);
    connect(m_label2, &QLineEdit::editingFinished, this, &CReportColumnFormatDlg::StoreLabel2);
    // activated fires only for the user's choice, not for the clear and addItem calls in
    // ShowDefinition.
    connect(m_format, &QComboBox::activated, this, [this](int) { StoreFormat(); });
    connect(m_align, &QButtonGroup::idClicked, this, &CReportColumnFormatDlg::StoreAlign);
    connect(box, &QDialogButtonBox::accepted, this, &CReportColumnFormatDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CReportColumnFormatDlg::reject);
}

CReportColumnFormatDlg::~CReportColumnFormatDlg() = default;

void CReportColumnFormatDlg::SetColumnSet(CReportColumnSet* set)
{
    m_set = set;
    m_copy = set ? std::make_unique<CReportColumnSet>(*set) : nullptr;
    // Measured once from the dialog's font; ColumnWidthToChars and ColumnCharsToWidth use it to
    // convert between a column's stored width and the character count shown in the width field.
    if (m_measure <= 0)
        m_measure = QFontMetrics(font()).horizontalAdvance(QStringLiteral("AbCdEfGhIj MnOpQrStUvWxYz"));
    // The blocker stays active to the end of the function, so neither clear nor setCurrentRow(0)
    // emits currentRowChanged, which is why ShowDefinition is called explicitly afterwards.
    const QSignalBlocker block(m_list);
    m_list->clear();
    if (!m_copy)
        return;
    // Only shown columns are listed, in shown order; ids with no column and columns whose dialog
    // name is empty are skipped.
    for (int id : m_copy->ShownOrder()) {
        const int index = m_copy->FindColumn(id);
        if (index < 0)
            continue;
        const QString name = CReportColumnSet::DialogName(m_copy->Column(index));
        if (name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(name, m_list);
        item->setData(kIdRole, index);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    ShowDefinition(Current());
}

int CReportColumnFormatDlg::Current() const
{
    QListWidgetItem* item = m_list->currentItem();
    // -1 when the list has no current item; every Store method then does nothing.
    return item ? item->data(kIdRole).toInt() : -1;
}

void CReportColumnFormatDlg::ShowDefinition(int index)
{
    // The editor-type label and the radios are cleared first, so a column with no editor flag
    // shows no editor type.
    m_editor->clear();
    for (QRadioButton* r : { m_left, m_center, m_right })
        r->setChecked(false);
    if (!m_copy || index < 0)
        return;
    const ReportColumnDef& d = m_copy->Column(index);
    m_width->setText(QString::number(ColumnWidthToChars(d.width, m_measure)));
    m_format->clear();
    // An image column shows its dialog name as label, has no second label, offers only the Image
    // format and is centred; format, alignment and width are disabled, but the label stays
    // editable.
    const bool image = (d.flags & RPTC_IMAGE) != 0;
    if (image) {
        m_label->setText(CReportColumnSet::DialogName(d));
        m_label2->clear();
        m_label2->setEnabled(false);
        m_format->addItem(QStringLiteral("Image"), int(RPTC_IMAGE));
        m_center->setChecked(true);
    } else {
        m_label->setText(d.label);
        m_label2->setEnabled(true);
        m_format->addItem(QStringLiteral("Text"), kFormatText);
        m_format->addItem(QStringLiteral("Numeric"), kFormatNumeric);
        m_format->addItem(QStringLiteral("Valute"), kFormatCurrency);
        // Numeric is tested before currency, so a column with both bits shows Numeric; indexes 1
        // and 2 match the order the items were added.
        m_format->setCurrentIndex((d.flags & RPTC_NUMERIC) ? 1 : (d.flags & RPTC_CURRENCY) ? 2 : 0);
        if (d.flags & RPTC_DROPLIST)
            m_editor->setText(QStringLiteral("Drop list"));
        else if (d.flags & RPTC_DROPDOWN)
            m_editor->setText(QStringLiteral("Drop down list"));
        else if (d.flags & RPTC_EDIT)
            m_editor->setText(QStringLiteral("Edit"));
        (d.format == 1 ? m_right : d.format == 2 ? m_center : m_left)->setChecked(true);
    }
    m_format->setEnabled(!image);
    for (QWidget* w : std::initializer_list<QWidget*> { m_left, m_center, m_right, m_width })
        w->setEnabled(!image);
}

void CReportColumnFormatDlg::StoreAlign(int format)
{
    const int index = Current();
    // A disabled left radio marks an image column, whose alignment is never stored.
    if (!m_copy || index < 0 || !m_left->isEnabled())
        return;
    m_copy->Column(index).format = format;
    // In a non-exclusive group, clicking the checked radio unchecks it; this loop checks it again
    // and unchecks the other two.
    for (QRadioButton* r : { m_left, m_center, m_right })
        r->setChecked(m_align->id(r) == format);
}

void CReportColumnFormatDlg::StoreWidth()
{
    const int index = Current();
    if (!m_copy || index < 0 || !m_width->isEnabled())
        return;
    bool ok = false;
    const int chars = m_width->text().toInt(&ok);
    // Empty or non-numeric text fails toInt and is ignored, keeping the stored width.
    if (!ok || chars < 0 || chars > kMaxColumnChars)
        return;
    m_copy->Column(index).width = ColumnCharsToWidth(chars, m_measure);
}

void CReportColumnFormatDlg::StoreLabel()
{
    const int index = Current();
    const QString text = m_label->text();
    // An empty label is ignored, so a column's label can't be cleared here.
    if (!m_copy || index < 0 || !m_label->isEnabled() || text.isEmpty())
        return;
    ReportColumnDef& d = m_copy->Column(index);
    // For image columns the typed text goes to imageLabel, not label.
    if (d.flags & RPTC_IMAGE)
        d.imageLabel = text;
    else
        d.label = text;
    // The list row shows the new label at once.
    m_list->currentItem()->setText(text);
}

void CReportColumnFormatDlg::StoreLabel2()
{
    const int index = Current();
    const QString text = m_label2->text();
    if (!m_copy || index < 0 || !m_label2->isEnabled() || text.isEmpty())
        return;
    m_copy->Column(index).label2 = text;
}

void CReportColumnFormatDlg::StoreFormat()
{
    const int index = Current();
    if (!m_copy || index < 0 || !m_format->isEnabled())
        return;
    ReportColumnDef& d = m_copy->Column(index);
    if (d.flags & RPTC_IMAGE)
        return;
    // For example, a numeric column switched to Valute loses RPTC_NUMERIC and gains RPTC_CURRENCY;
    // all other flag bits are kept.
    d.flags = (d.flags & ~(RPTC_NUMERIC | RPTC_CURRENCY)) | std::uint32_t(m_format->currentData().toInt());
}

void CReportColumnFormatDlg::accept()
{
    // Fields being edited count as left.
    StoreWidth();
    // Each Store call repeats its own checks, so an invalid width or an empty label is still
    // ignored here.
    StoreLabel();
    StoreLabel2();
    // The dialog is accepted even without a set; edits reach the set only when both the set and
    // the copy exist.
    if (m_set && m_copy)
        m_set->SwapDefinitions(*m_copy);
    QDialog::accept();
}
