/*
 * Builds the raw data view's small record dialogs: clipboard set-up, time stamp, editing one or
 * several records, list appearance and splitting a record. The caller fills a dialog's public
 * fields, and its exec loads them into the widgets just before the dialog runs. For the clipboard,
 * time stamp and list appearance dialogs only accept writes the widgets back, so Cancel leaves the
 * fields as the caller set them. The two edit dialogs hand their records to a CRecordTextEdit and
 * refuse OK while its text holds an illegal character. The split dialog records the clicked word
 * as it is clicked.
 */
#include "dialogs/recorddialogs.h"

#include "dialogs/dialogheading.h"
#include "dialogs/recordtext.h"
#include "dialogs/recordtextedit.h"
#include "dialogs/wordlistview.h"

#include "interfaces/ikvbrawdata.h"
#include "listkit/widgets/controlid.h"
#include "platform/cnumbers.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// OK and Cancel carry the ids 1 and 2 and end the dialog through accept and reject; the box goes
// into the layout only when one is given.
QDialogButtonBox* OkCancel(QDialog* dialog, QBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    if (layout)
        layout->addWidget(buttons);
    return buttons;
}

// Refuses an edited text at its first illegal character: the message
// names it, the field selects it and takes the focus. False when the text
// is fine.
bool RefuseIllegal(CRecordTextEdit* field)
{
    TextPosition at;
    // FindIllegalCharacter gives the line and column of the first bad character; a text without
    // one is not refused.
    if (!FindIllegalCharacter(field->Text(), &at))
        return false;
    // The one character at that position is what the message names.
    CDocument::MessageBox(IllegalCharacterMessage(field->Text().text(at.line, at.column, 1).at(0)), MB_OK | MB_ICONERROR);
    // offsetOf turns the line and column into a flat offset, so exactly that one character is
    // selected.
    field->setSelection(field->Text().offsetOf(at), 1);
    field->setFocus();
    return true;
}

} // namespace

// ---------------------------------------------------------------- clipboard set-up

CClipboardSetupDlg::CClipboardSetupDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Copy to Clipboard Setup"));
    auto* layout = new QVBoxLayout(this);
    m_include = new QCheckBox(QStringLiteral("Include time tag and record number"), this);
    SetControlId(m_include, 1056);
    layout->addWidget(m_include);
    m_range = new QButtonGroup(this);
    auto* all = new QRadioButton(QStringLiteral("All records"), this);
    auto* selected = new QRadioButton(QStringLiteral("Selected records"), this);
    SetControlId(all, 1057);
    SetControlId(selected, 1058);
    m_range->addButton(all, 0);
    m_range->addButton(selected, 1);
    layout->addWidget(all);
    layout->addWidget(selected);
    OkCancel(this, layout);
    AddDialogHeading(this, layout, QStringLiteral("Copy raw data to clipboard"), 14);
}

int CClipboardSetupDlg::exec()
{
    m_include->setChecked(m_bIncludeTimeTag != 0);
    // An exclusive group cannot uncheck its checked button, so exclusivity is off while the
    // buttons are set; m_nRange 1 checks "Selected records" and unchecks "All records", and an id
    // matching neither leaves both unchecked.
    m_range->setExclusive(false);
    for (QAbstractButton* b : m_range->buttons())
        b->setChecked(m_range->id(b) == m_nRange);
    m_range->setExclusive(true);
    return QDialog::exec();
}

void CClipboardSetupDlg::accept()
{
    m_bIncludeTimeTag = m_include->isChecked() ? 1 : 0;
    // checkedId gives -1 when no button is checked.
    m_nRange = m_range->checkedId();
    QDialog::accept();
}

// ---------------------------------------------------------------- time stamp

CTimeStampDlg::CTimeStampDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Date & Time"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_datePicker = new QDateEdit(this);
    m_datePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datePicker->setCalendarPopup(true);
    SetControlId(m_datePicker, 1004);
    m_timePicker = new QTimeEdit(this);
    m_timePicker->setDisplayFormat(QStringLiteral("HH:mm"));
    SetControlId(m_timePicker, 1005);
    row->addWidget(m_datePicker);
    row->addWidget(new QLabel(QStringLiteral("At time:"), this));
    row->addWidget(m_timePicker);
    layout->addLayout(row);
    OkCancel(this, layout);
    AddDialogHeading(this, layout, QStringLiteral("Time Stamp Value"), 14);
}

int CTimeStampDlg::exec()
{
    // A valid m_start overrides m_date and m_time; its seconds are dropped to match the HH:mm
    // picker.
    if (m_start.valid) {
        const QDateTime start = m_start.toDateTime();
        m_date = start.date();
        // The time picker's own date is a fixed day; only its time counts.
        m_time = QTime(start.time().hour(), start.time().minute(), 0);
    }
    // An invalid date or time leaves that picker at its own default.
    if (m_date.isValid())
        m_datePicker->setDate(m_date);
    if (m_time.isValid())
        m_timePicker->setTime(m_time);
    return QDialog::exec();
}

void CTimeStampDlg::accept()
{
    m_date = m_datePicker->date();
    m_time = m_timePicker->time();
    QDialog::accept();
}

// ---------------------------------------------------------------- edit one record

CEditRecordDlg::CEditRecordDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Edit record"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    SetControlId(m_label, 1052);
    layout->addWidget(m_label);
    m_field = new CRecordTextEdit(CRecordTextEdit::Form::OneLine, this);
    SetControlId(m_field, 1051);
    layout->addWidget(m_field);
    layout->addWidget(new QLabel(QStringLiteral("Edit record.  Use space between words"), this));
    OkCancel(this, layout);
    AddDialogHeading(this, layout, QStringLiteral("Edit Single Record"), 14);
}

int CEditRecordDlg::exec()
{
    m_label->setText(m_strLabel);
    // Moved, not copied: a record may hold millions of words.
    std::vector<WordArray> records(1);
    // The swap leaves m_record empty once exec has started; the record lives in the field from
    // here on.
    records.front().swap(m_record);
    m_field->SetRecords(std::move(records));
    return QDialog::exec();
}

void CEditRecordDlg::accept()
{
    // A refused text keeps the dialog open with the bad character selected.
    if (!RefuseIllegal(m_field))
        QDialog::accept();
}

// ---------------------------------------------------------------- edit several records

CEditRecordsDlg::CEditRecordsDlg(QWidget* parent)
    : CResizingDialog(141, parent)
{
    setWindowTitle(QStringLiteral("Edit multiple records"));
    // Every child below is placed at fixed positions in this 420 by 330 size; the anchors at the
    // end keep them in place when the dialog is resized.
    resize(420, 330);
    auto* top = new QWidget(this);
    top->setGeometry(0, 0, 420, 48);
    AddDialogHeading(top, new QVBoxLayout(top), QStringLiteral("Edit Multiple Records"), 14);
    m_field = new CRecordTextEdit(CRecordTextEdit::Form::Lines, this);
    m_field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_field->setGeometry(10, 52, 300, 214);
    SetControlId(m_field, 1066);
    auto* hint = new QLabel(QStringLiteral("Edit record.\nUse space between words and return between records."), this);
    hint->setGeometry(10, 270, 300, 34);
    SetControlId(hint, 1068);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(320, 52, 90, 26);
    // Neither button is default or auto-default, so Return, which the hint uses between records,
    // does not press OK.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    SetControlId(ok, 1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(320, 84, 90, 26);
    cancel->setAutoDefault(false);
    SetControlId(cancel, 2);
    connect(ok, &QPushButton::clicked, this, &CEditRecordsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CEditRecordsDlg::reject);
    // The strip with the size grip along the bottom edge.
    auto* strip = new QStatusBar(this);
    strip->setSizeGripEnabled(true);
    // 330 - 20 = 310, so the 20-pixel strip sits along the bottom edge.
    strip->setGeometry(0, 330 - 20, 420, 20);
    SetControlId(strip, 1067);
    // The dialog's own grip is off, so only the strip's grip shows.
    setSizeGripEnabled(false);
    // Anchors go by control id: OK (1) and Cancel (2) keep their distance to the right and bottom
    // edges, the field (1066) grows both ways, the strip (1067) follows the bottom and widens, the
    // hint (1068) follows the bottom.
    AddAnchor(1, AnchorMoveRight | AnchorMoveDown);
    AddAnchor(2, AnchorMoveRight | AnchorMoveDown);
    AddAnchor(1066, AnchorStretchRight | AnchorStretchDown);
    AddAnchor(1067, AnchorMoveDown | AnchorStretchRight);
    AddAnchor(1068, AnchorMoveDown);
}

int CEditRecordsDlg::exec()
{
    m_field->SetRecords(std::move(m_records));
    // Clearing after the move leaves m_records in a known empty state.
    m_records.clear();
    return CResizingDialog::exec();
}

void CEditRecordsDlg::accept()
{
    if (!RefuseIllegal(m_field))
        CResizingDialog::accept();
}

// ---------------------------------------------------------------- list appearance

CListAppearanceDlg::CListAppearanceDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Raw data list appearance"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    SetControlId(picture, 160);
    row->addWidget(picture);
    auto* group = new QGroupBox(QStringLiteral("List apperance:"), this);
    auto* boxes = new QVBoxLayout(group);
    const char* texts[3] = { "Color coded list", "Horizontal gridlines", "Vertical gridlines" };
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(texts[i]), group);
        // The ids 1087 to 1089 follow the order of texts; exec and accept use index 0 for colour
        // coding, 1 for horizontal and 2 for vertical gridlines.
        SetControlId(m_boxes[i], 1087 + i);
        boxes->addWidget(m_boxes[i]);
    }
    row->addWidget(group, 1);
    layout->addLayout(row);
    auto* note = new QLabel(QStringLiteral("Please note:\nColor coding may slow down list updates when used with older CPUs"), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    OkCancel(this, layout);
    AddDialogHeading(this, layout, QStringLiteral("Raw Data List Appearance"), 18);
}

int CListAppearanceDlg::exec()
{
    m_boxes[0]->setChecked(m_bColorCoded != 0);
    m_boxes[1]->setChecked(m_bHorzGridLines != 0);
    m_boxes[2]->setChecked(m_bVertGridLines != 0);
    return QDialog::exec();
}

void CListAppearanceDlg::accept()
{
    m_bColorCoded = m_boxes[0]->isChecked() ? 1 : 0;
    m_bHorzGridLines = m_boxes[1]->isChecked() ? 1 : 0;
    m_bVertGridLines = m_boxes[2]->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---------------------------------------------------------------- split record

CSplitRecordDlg::CSplitRecordDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Split Record At . . ."));
    auto* layout = new QVBoxLayout(this);
    m_list = new CWordListView(this);
    SetControlId(m_list, 1002);
    m_list->SetColumnWidth(0, 90);
    m_list->SetColumnWidth(1, 163);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Record is split before:  "), this));
    m_result = new QLineEdit(this);
    m_result->setReadOnly(true);
    SetControlId(m_result, 1003);
    row->addWidget(m_result);
    layout->addLayout(row);
    OkCancel(this, layout);
    connect(m_list, &CWordListView::RowClicked, this, &CSplitRecordDlg::OnClickList);
}

int CSplitRecordDlg::exec()
{
    // The rows read their words from the store as they are drawn.
    std::int32_t length = 0;
    // No store, a negative record or a failed length query all give zero rows.
    if (!m_pRawdata || m_nRecord < 0 || FAILED(m_pRawdata->GetRecordLength(m_nRecord, &length)))
        length = 0;
    IKVBRawdata* store = m_pRawdata;
    const int record = m_nRecord;
    // The lambda holds the store pointer and the record number by value; a row whose GetRecordWord
    // fails shows the word 0.
    m_list->SetWords(int(length), [store, record](int row) {
        std::int32_t word = 0;
        store->GetRecordWord(record, row, &word);
        return word;
    });
    m_result->setText(m_strResult);
    return QDialog::exec();
}

void CSplitRecordDlg::OnClickList()
{
    const int row = m_list->SelectedRow();
    // A click that leaves no row selected changes nothing.
    if (row < 0)
        return;
    m_nWord = row;
    // Row 0 gives "Channel 1 - " followed by that row's second column; m_nWord keeps the
    // zero-based row.
    m_strResult = marlog::CFormat("Channel %d - ", row + 1) + m_list->CellText(row, 1);
    m_result->setText(m_strResult);
}
