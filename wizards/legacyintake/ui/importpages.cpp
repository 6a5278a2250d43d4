/*
 * Builds the widgets of the type and setup pages and moves the user's choices between them and the
 * pages' public fields. DoDataExchange(true) reads the button groups into m_type and
 * m_appendMethod. DoDataExchange(false) checks the matching buttons and selects the combo item
 * from the fields. The start field is kept up to date by the combo's activated signal instead of
 * by a save.
 */
#include "importpages.h"

#include "wizards/legacyintake/core/asciiimport.h"

#include "listkit/widgets/controlid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The index becomes the button's id in the group, so checkedId returns it directly. Adding the
// radio to the layout gives it its parent widget.
QRadioButton* addRadio(QButtonGroup* group, QLayout* layout, const QString& text, int id, int index)
{
    auto* radio = new QRadioButton(text);
    SetControlId(radio, id);
    group->addButton(radio, index);
    layout->addWidget(radio);
    return radio;
}

QLabel* addText(QLayout* layout, const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

void CImportTypePage::OnInitPage(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    addText(layout, QStringLiteral("Select the type of file to import.\nThe ASCII file can have any delimiter, except "
                                   "for numbers, but each record must be terminated with a <CR><LF>"));
    auto* box = new QGroupBox(window);
    auto* boxLayout = new QVBoxLayout(box);
    m_group = new QButtonGroup(window);
    addRadio(m_group, boxLayout, QStringLiteral("General ASCII File"), 1001, GeneralAscii);
    addRadio(m_group, boxLayout, QStringLiteral("Date Reading Program 6237 File"), 1000, Program6237);
    layout->addWidget(box);
    layout->addStretch();
}

bool CImportTypePage::DoDataExchange(bool save)
{
    if (save) {
        // checkedId is -1 when no button is checked, which falls back to the general ASCII type.
        m_type = m_group->checkedId() < 0 ? GeneralAscii : m_group->checkedId();
    } else if (QAbstractButton* b = m_group->button(m_type)) {
        b->setChecked(true);
    }
    return true;
}

void CImportSetupPage::OnInitPage(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    addText(layout, QStringLiteral("If the file is a plain ASCII file, the record starts at field 0.\nIf the file "
                                   "includes record numbers and/or time tags, this will have to be encountered for "
                                   "by increasing the field start number."));
    layout->addWidget(new QLabel(QStringLiteral("Record starts at field:")));
    m_fields = new QComboBox(window);
    SetControlId(m_fields, 1002);
    // Items 0 to 15 are added in order, so an item's index equals its field number.
    for (int i = 0; i <= marlog::legacyintake::kMaxStartField; ++i)
        m_fields->addItem(QString::number(i));
    // The start field follows every completed pick.
    QObject::connect(m_fields, &QComboBox::activated, window, [this](int index) { m_startField = index; });
    layout->addWidget(m_fields);
    auto* box = new QGroupBox(QStringLiteral("Appending method:"), window);
    auto* boxLayout = new QVBoxLayout(box);
    m_method = new QButtonGroup(window);
    addRadio(m_method, boxLayout, QStringLiteral("None, clear any old data"), 1003, 0);
    addRadio(m_method, boxLayout, QStringLiteral("Append to end of existing data"), 1004, 1);
    layout->addWidget(box);
    layout->addStretch();
}

bool CImportSetupPage::DoDataExchange(bool save)
{
    if (save) {
        // With no checked button, 0 is saved, which replaces the old records.
        m_appendMethod = m_method->checkedId() < 0 ? 0 : m_method->checkedId();
    } else {
        m_fields->setCurrentIndex(m_startField);
        if (QAbstractButton* b = m_method->button(m_appendMethod))
            b->setChecked(true);
    }
    return true;
}
