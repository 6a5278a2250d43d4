/*
 * Lets the user edit a copy of the spectrum settings: the channel, the axis scales, the window,
 * padding and averaging, the fixed period and the store. The constructor builds the widgets and
 * fills them from the copy while m_filling is set, and only then connects the handlers. readFields
 * copies the widgets back into the copy. The two check boxes that enable groups call it so each
 * group follows its box, and accept calls it last, then reads the averages.
 */
#include "spectrumsetupdialog.h"

#include "tools/spectrumplot/core/spectrumcompute.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

CSpectrumSetupDialog::CSpectrumSetupDialog(const QStringList& headings, const SpectrumSettings& settings,
    int halfLength, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setWindowTitle(QStringLiteral("Graph Setup"));
    setObjectName(QStringLiteral("Graph Setup"));
    auto* layout = new QGridLayout(this);

    m_heading = new QLabel(QStringLiteral("FFT Power Spectrum"), this);
    QFont headingFont(QStringLiteral("Arial"), 14);
    headingFont.setBold(true);
    headingFont.setItalic(true);
    m_heading->setFont(headingFont);
    m_heading->setStyleSheet(QStringLiteral("color: rgb(128,0,0)"));
    layout->addWidget(m_heading, 0, 0, 1, 2);

    m_channels = new QListWidget(this);
    // Selection is off, so only the check boxes mark the channel; onChannelChanged keeps exactly
    // one checked.
    m_channels->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_channels, 1, 0, 3, 1);

    auto* axis = new QGroupBox(QStringLiteral("Axis setup:"), this);
    auto* axisLayout = new QVBoxLayout(axis);
    m_logFrequency = new QCheckBox(QStringLiteral("Logarithmic X-axis"), axis);
    m_decibel = new QCheckBox(QStringLiteral("Y-axis expressed in dB"), axis);
    m_periods = new QCheckBox(QStringLiteral("X-axis expressed in periods"), axis);
    for (QCheckBox* box : { m_logFrequency, m_decibel, m_periods })
        axisLayout->addWidget(box);
    layout->addWidget(axis, 1, 1);

    auto* windowing = new QGroupBox(QStringLiteral("Windowing:"), this);
    auto* windowLayout = new QVBoxLayout(windowing);
    m_window = new QButtonGroup(this);
    const char* windowNames[] = { "Square (none)", "Hanning", "Hamming", "Gaussian", "Tapered" };
    // Button ids 0 to 4 equal the SpectrumWindow values, so the checked id is stored as the window
    // directly.
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(windowNames[i]), windowing);
        m_window->addButton(radio, i);
        windowLayout->addWidget(radio);
    }
    layout->addWidget(windowing, 2, 1);

    auto* averaging = new QWidget(this);
    auto* averagingLayout = new QVBoxLayout(averaging);
    averagingLayout->setContentsMargins(0, 0, 0, 0);
    m_zeroPad = new QCheckBox(QStringLiteral("Zero pad up to next power of 2"), averaging);
    averagingLayout->addWidget(m_zeroPad);
    // The averaging box is disabled while padding, which always uses one segment.
    auto* averagingFrame = new QGroupBox(averaging);
    m_averagingGroup = averagingFrame;
    auto* frameLayout = new QFormLayout(averagingFrame);
    m_averages = new QComboBox(averagingFrame);
    frameLayout->addRow(QStringLiteral("Number of averages:"), m_averages);
    m_complex = new QCheckBox(QStringLiteral("Complex averaging"), averagingFrame);
    frameLayout->addRow(m_complex);
    averagingLayout->addWidget(averagingFrame);
    layout->addWidget(averaging, 3, 1);

    const FixedPeriodControls period = MakeFixedPeriodControls(this);
    m_fixedTime = period.check;
    m_timeGroup = period.group;
    m_startDate = period.startDate;
    m_startTime = period.startTime;
    m_endDate = period.endDate;
    m_endTime = period.endTime;
    layout->addWidget(period.box, 4, 0);

    auto* database = new QGroupBox(QStringLiteral("Database:"), this);
    auto* databaseLayout = new QVBoxLayout(database);
    m_database = new QButtonGroup(this);
    auto* raw = new QRadioButton(QStringLiteral("Raw data"), database);
    auto* eng = new QRadioButton(QStringLiteral("Engineering data"), database);
    // Id 1 means engineering values; readFields tests for it.
    m_database->addButton(raw, 0);
    m_database->addButton(eng, 1);
    databaseLayout->addWidget(raw);
    databaseLayout->addWidget(eng);
    layout->addWidget(database, 4, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 5, 0, 1, 2);

    // Controls from the settings.
    m_filling = true;
    for (const QString& heading : headings) {
        auto* item = new QListWidgetItem(heading, m_channels);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The channel setting counts from 0 like the list rows; an index past the list leaves every
    // row unchecked.
    if (QListWidgetItem* current = m_channels->item(m_settings.channel))
        current->setCheckState(Qt::Checked);
    m_logFrequency->setChecked(m_settings.logFrequency);
    m_decibel->setChecked(m_settings.decibel);
    m_periods->setChecked(m_settings.periods);
    if (QAbstractButton* b = m_window->button(m_settings.window))
        b->setChecked(true);
    m_zeroPad->setChecked(m_settings.zeroPad);
    m_averagingGroup->setEnabled(!m_settings.zeroPad);
    // For example, a half length of 64 offers 1, 2, 4, 8 and 16.
    for (int value : AverageChoices(halfLength))
        m_averages->addItem(QString::number(value), value);
    // The first choice is preselected, then replaced by the stored count when it is in the list; a
    // stored 8 selects row 3.
    m_averages->setCurrentIndex(m_averages->count() > 0 ? 0 : -1);
    const int current = m_averages->findData(m_settings.averages);
    if (current >= 0)
        m_averages->setCurrentIndex(current);
    m_complex->setChecked(m_settings.complexAveraging);
    m_fixedTime->setChecked(m_settings.fixedTime);
    m_timeGroup->setEnabled(m_settings.fixedTime);
    SetPickedTime(m_startDate, m_startTime, m_settings.timeStart);
    SetPickedTime(m_endDate, m_endTime, m_settings.timeEnd);
    m_database->button(m_settings.engineering ? 1 : 0)->setChecked(true);
    m_filling = false;

    connect(m_channels, &QListWidget::itemChanged, this, &CSpectrumSetupDialog::onChannelChanged);
    connect(m_zeroPad, &QCheckBox::clicked, this, [this] {
        readFields();
        // The group follows the value that readFields has just stored.
        m_averagingGroup->setEnabled(!m_settings.zeroPad);
    });
    connect(m_fixedTime, &QCheckBox::clicked, this, [this] {
        readFields();
        m_timeGroup->setEnabled(m_settings.fixedTime);
    });
}

void CSpectrumSetupDialog::onChannelChanged(QListWidgetItem*)
{
    // Check changes made while filling, or by the rewrite below, are ignored.
    if (m_filling)
        return;
    // The first checked row other than the current channel becomes the channel: with channel 2 and
    // row 5 newly checked, the channel becomes 5. Unchecking the current row finds no other row,
    // so the channel stays.
    for (int k = 0; k < m_channels->count(); ++k) {
        if (m_channels->item(k)->checkState() == Qt::Checked && k != m_settings.channel) {
            m_settings.channel = k;
            break;
        }
    }
    // Rewrites every row so only the channel's row is checked, with the guard set so these changes
    // do not re-enter the handler.
    m_filling = true;
    for (int k = 0; k < m_channels->count(); ++k)
        m_channels->item(k)->setCheckState(k == m_settings.channel ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    update();
}

void CSpectrumSetupDialog::readFields()
{
    m_settings.logFrequency = m_logFrequency->isChecked();
    m_settings.decibel = m_decibel->isChecked();
    m_settings.periods = m_periods->isChecked();
    // With no window button checked, checkedId gives -1, which becomes Square.
    m_settings.window = std::max(0, m_window->checkedId());
    m_settings.zeroPad = m_zeroPad->isChecked();
    m_settings.complexAveraging = m_complex->isChecked();
    m_settings.fixedTime = m_fixedTime->isChecked();
    m_settings.timeStart = PickedTime(m_startDate, m_startTime);
    m_settings.timeEnd = PickedTime(m_endDate, m_endTime);
    // Any id other than 1, including none, means raw values.
    m_settings.engineering = m_database->checkedId() == 1;
}

void CSpectrumSetupDialog::accept()
{
    readFields();
    // Averages are read only without padding, so padding keeps the previous count. An empty list
    // gives 0, which the computation treats as one segment.
    if (!m_settings.zeroPad)
        m_settings.averages = m_averages->currentIndex() >= 0 ? m_averages->currentData().toInt() : 0;
    QDialog::accept();
}
