/*
 * Builds the set-up dialog shown before the list copies values to the clipboard: a banner with a
 * save icon, a check box for the record number and time tag, and two radio buttons for all or only
 * the selected records, above OK and Cancel. The caller reads the choices through IncludeTimeTag
 * and AllRecords once the dialog is accepted.
 */
#include "copyclipboarddialog.h"

#include "tools/common/ui/dialogbanner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

CCopyClipboardDialog::CCopyClipboardDialog(bool anySelected, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Copy to Clipboard Setup"));
    setObjectName(QStringLiteral("Copy to Clipboard Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32));
    top->addWidget(icon);
    m_banner = new QLabel(QStringLiteral("Copy values to clipboard"), this);
    StyleDialogBanner(m_banner, 14);
    top->addWidget(m_banner, 1);
    layout->addLayout(top);

    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    m_timeTag = new QCheckBox(QStringLiteral("Include time tag and record number"), group);
    m_all = new QRadioButton(QStringLiteral("All records"), group);
    m_selected = new QRadioButton(QStringLiteral("Selected records"), group);
    groupLayout->addWidget(m_timeTag);
    groupLayout->addWidget(m_all);
    groupLayout->addWidget(m_selected);
    layout->addWidget(group);
    // The time tag always starts off. The two radio buttons share the group box, so checking one
    // clears the other: "Selected records" when the list had a selection, else "All records".
    m_timeTag->setChecked(false);
    (anySelected ? m_selected : m_all)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CCopyClipboardDialog::IncludeTimeTag() const
{
    return m_timeTag->isChecked();
}

bool CCopyClipboardDialog::AllRecords() const
{
    // False means only the selected records, since exactly one of the two exclusive radio buttons
    // is checked.
    return m_all->isChecked();
}
