/*
 * Builds the statistics graph's "Graph Setup" dialog in code. It has the channel list, statistical
 * or histogram cell settings, the fixed period, and the statistics, format and database groups,
 * with a single Close button tied to accept(). The constructor fills the controls from its copy
 * m_values. Channel ticks go straight into the caller's ChannelSelection through ApplyTicks, with
 * m_filling silencing the item changes the dialog causes itself. readFields copies the controls
 * into m_values only when every number parses; it runs on accept and on clicks of the mode radios
 * and the fixed-time box.
 */
#include "summarysetupdialog.h"

#include "platform/cnumbers.h"
#include "platform/ui/messagebox.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/common/ui/timewindowgroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using marlog::CAtoi;
using marlog::CFormat;
using marlog::CStrtod;
using marlog::CStrtoi;

namespace {

// The whole text as a number, as the framework's number fields read it.
bool ReadDouble(const QLineEdit* edit, double* value)
{
    // The trimmed text must be consumed entirely: "12.5" is read, while "12.5x" or "" is rejected
    // and leaves *value unchanged.
    const QString text = edit->text().trimmed();
    qsizetype used = 0;
    const double v = CStrtod(text, &used);
    if (text.isEmpty() || used != text.size())
        return false;
    *value = v;
    return true;
}

bool ReadInt(const QLineEdit* edit, int* value)
{
    const QString text = edit->text().trimmed();
    qsizetype used = 0;
    const int v = CStrtoi(text, &used);
    if (text.isEmpty() || used != text.size())
        return false;
    *value = v;
    return true;
}

QString NumberText(double v)
{
    // With %g, 3.0 shows as "3" and very small or large values use exponent form.
    return CFormat("%g", v);
}

} // namespace

CSummarySetupDialog::CSummarySetupDialog(ChannelSelection* selection, const SummarySettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_selection(selection)
    , m_values(settings)
{
    setWindowTitle(QStringLiteral("Graph Setup"));
    setObjectName(QStringLiteral("Graph Setup"));
    auto* layout = new QGridLayout(this);

    m_heading = new QLabel(this);
    layout->addWidget(m_heading, 0, 0, 1, 2);
    m_channels = new QListWidget(this);
    // Rows cannot be selected; they change only through their check boxes.
    m_channels->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_channels, 1, 0, 3, 1);

    auto* cells = new QWidget(this);
    auto* cellsLayout = new QVBoxLayout(cells);
    cellsLayout->setContentsMargins(0, 0, 0, 0);
    m_statistical = new QRadioButton(QStringLiteral("Use statistical settings:"), cells);
    m_statGroup = new QGroupBox(cells);
    auto* statLayout = new QFormLayout(m_statGroup);
    m_spanFactor = new QLineEdit(m_statGroup);
    m_cells = new QLineEdit(m_statGroup);
    statLayout->addRow(QStringLiteral("Horizontal span factor:"), m_spanFactor);
    statLayout->addRow(QStringLiteral("Cells on each side of mean:"), m_cells);
    m_histogramRadio = new QRadioButton(QStringLiteral("Use histogram settings:"), cells);
    m_histGroup = new QGroupBox(cells);
    auto* histLayout = new QFormLayout(m_histGroup);
    m_start = new QLineEdit(m_histGroup);
    m_end = new QLineEdit(m_histGroup);
    m_step = new QLineEdit(m_histGroup);
    histLayout->addRow(QStringLiteral("Start value:"), m_start);
    histLayout->addRow(QStringLiteral("End value:"), m_end);
    histLayout->addRow(QStringLiteral("Step value:"), m_step);
    cellsLayout->addWidget(m_statistical);
    cellsLayout->addWidget(m_statGroup);
    cellsLayout->addWidget(m_histogramRadio);
    cellsLayout->addWidget(m_histGroup);
    // A QButtonGroup is exclusive by default, so exactly one of the two modes can be checked.
    auto* settingsGroup = new QButtonGroup(this);
    settingsGroup->addButton(m_statistical, 0);
    settingsGroup->addButton(m_histogramRadio, 1);
    layout->addWidget(cells, 1, 1);

    const FixedPeriodControls period = MakeFixedPeriodControls(this);
    m_fixedTime = period.check;
    m_timeGroup = period.group;
    m_startDate = period.startDate;
    m_startTime = period.startTime;
    m_endDate = period.endDate;
    m_endTime = period.endTime;
    layout->addWidget(period.box, 4, 0);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* statistics = new QGroupBox(QStringLiteral("Statistics:"), right);
    auto* statisticsLayout = new QFormLayout(statistics);
    m_keyFigures = new QCheckBox(QStringLiteral("Show Key Figures"), statistics);
    m_noise = new QComboBox(statistics);
    // Editable, so any count can be typed besides the listed odd values.
    m_noise->setEditable(true);
    m_noise->addItems({ QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("9"),
        QStringLiteral("11"), QStringLiteral("13") });
    statisticsLayout->addRow(m_keyFigures);
    statisticsLayout->addRow(QStringLiteral("NoiseStd\nAverage:"), m_noise);
    auto* format = new QGroupBox(QStringLiteral("Format:"), right);
    auto* formatLayout = new QFormLayout(format);
    m_noShadows = new QCheckBox(QStringLiteral("No shadows"), format);
    m_lineWidth = new QComboBox(format);
    // Items "1" to "9"; index 1 holds "2", the fallback used below.
    for (int w = 1; w <= 9; ++w)
        m_lineWidth->addItem(QString::number(w));
    formatLayout->addRow(m_noShadows);
    formatLayout->addRow(QStringLiteral("Line width:"), m_lineWidth);
    auto* database = new QGroupBox(QStringLiteral("Database:"), right);
    auto* databaseLayout = new QVBoxLayout(database);
    m_database = new QButtonGroup(this);
    auto* raw = new QRadioButton(QStringLiteral("Raw data"), database);
    auto* eng = new QRadioButton(QStringLiteral("Engineering data"), database);
    m_database->addButton(raw, 0);
    m_database->addButton(eng, 1);
    databaseLayout->addWidget(raw);
    databaseLayout->addWidget(eng);
    rightLayout->addWidget(statistics);
    rightLayout->addWidget(format);
    rightLayout->addWidget(database);
    layout->addWidget(right, 4, 1);

    auto* buttons = new QDialogButtonBox(this);
    // Close is the only button and has AcceptRole, so it runs accept() and its validation.
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 5, 0, 1, 2);

    // Initialisation needs a selection and headings of the same, non-zero
    // size.
    const SummarySettings& s = m_values;
    if (m_selection && !m_selection->flags.empty() && m_selection->flags.size() == m_selection->headings.size()) {
        m_heading->setText(QStringLiteral("Distribution Graph"));
        QFont font(QStringLiteral("Arial"), 16);
        font.setBold(true);
        font.setItalic(true);
        m_heading->setFont(font);
        m_heading->setStyleSheet(QStringLiteral("color: rgb(128,0,0)"));
        m_filling = true;
        for (const auto& [index, flag] : m_selection->flags) {
            auto* item = new QListWidgetItem(m_selection->headings[index], m_channels);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(flag == 1 ? Qt::Checked : Qt::Unchecked);
        }
        m_filling = false;
        m_timeGroup->setEnabled(s.fixedTime);
        enableGroups();
    }
    m_statistical->setChecked(!s.histogram);
    m_histogramRadio->setChecked(s.histogram);
    m_spanFactor->setText(NumberText(s.spanFactor));
    m_cells->setText(QString::number(s.cellsEachSide));
    m_start->setText(NumberText(s.startValue));
    m_end->setText(NumberText(s.endValue));
    m_step->setText(NumberText(s.stepValue));
    m_fixedTime->setChecked(s.fixedTime);
    SetPickedTime(m_startDate, m_startTime, s.timeStart);
    SetPickedTime(m_endDate, m_endTime, s.timeEnd);
    m_keyFigures->setChecked(s.showKeyFigures);
    m_noise->setEditText(QString::number(s.noiseAverage));
    m_noShadows->setChecked(s.noShadows);
    const int width = m_lineWidth->findText(QString::number(s.lineWidth));
    // A width outside 1 to 9 selects "2".
    m_lineWidth->setCurrentIndex(width >= 0 ? width : 1);
    // Button id 0 is raw and 1 is engineering, matching readFields' checkedId() == 1.
    m_database->button(s.engineering ? 1 : 0)->setChecked(true);

    // Connected after the list is filled, so the initial check states never reach
    // onChannelChanged.
    connect(m_channels, &QListWidget::itemChanged, this, &CSummarySetupDialog::onChannelChanged);
    for (QRadioButton* radio : { m_statistical, m_histogramRadio })
        connect(radio, &QRadioButton::clicked, this, [this] {
            // The result of readFields is ignored here: a bad field shows its warning, yet the
            // groups still switch.
            readFields();
            enableGroups();
        });
    connect(m_fixedTime, &QCheckBox::clicked, this, [this] {
        readFields();
        m_timeGroup->setEnabled(m_fixedTime->isChecked());
    });
}

void CSummarySetupDialog::enableGroups()
{
    const bool histogram = m_histogramRadio->isChecked();
    m_statGroup->setEnabled(!histogram);
    m_histGroup->setEnabled(histogram);
}

void CSummarySetupDialog::onChannelChanged(QListWidgetItem*)
{
    // Ignores changes the dialog makes itself and a list whose row count differs from the
    // selection's flags.
    if (m_filling || !m_selection || std::size_t(m_channels->count()) != m_selection->flags.size())
        return;
    std::vector<bool> ticked;
    for (int k = 0; k < m_channels->count(); ++k)
        ticked.push_back(m_channels->item(k)->checkState() == Qt::Checked);
    const std::vector<bool> marks = m_selection->ApplyTicks(ticked);
    // setCheckState emits itemChanged again; with m_filling set, those calls return at once.
    m_filling = true;
    for (int k = 0; k < m_channels->count(); ++k)
        m_channels->item(k)->setCheckState(marks[std::size_t(k)] ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

bool CSummarySetupDialog::readFields()
{
    // Works on a copy so that a failed read leaves m_values as it was.
    SummarySettings v = m_values;
    struct DoubleField {
        QLineEdit* edit;
        double* value;
    };
    // All four numbers are checked whatever the mode, in this order; the first bad one gets the
    // focus and its text selected.
    for (const DoubleField& f : { DoubleField { m_spanFactor, &v.spanFactor }, DoubleField { m_start, &v.startValue },
             DoubleField { m_end, &v.endValue }, DoubleField { m_step, &v.stepValue } }) {
        if (!ReadDouble(f.edit, f.value)) {
            ToolRuntimeMessage(this, QString::fromLatin1(kEnterNumberText), MB_OK | MB_ICONWARNING);
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    }
    if (!ReadInt(m_cells, &v.cellsEachSide)) {
        ToolRuntimeMessage(this, QString::fromLatin1(kEnterIntegerText), MB_OK | MB_ICONWARNING);
        m_cells->setFocus();
        m_cells->selectAll();
        return false;
    }
    v.histogram = m_histogramRadio->isChecked();
    v.fixedTime = m_fixedTime->isChecked();
    v.timeStart = PickedTime(m_startDate, m_startTime);
    v.timeEnd = PickedTime(m_endDate, m_endTime);
    v.showKeyFigures = m_keyFigures->isChecked();
    // These two combo texts go through CAtoi without a check.
    v.noiseAverage = CAtoi(m_noise->currentText());
    v.noShadows = m_noShadows->isChecked();
    v.lineWidth = CAtoi(m_lineWidth->currentText());
    v.engineering = m_database->checkedId() == 1;
    m_values = v;
    return true;
}

void CSummarySetupDialog::accept()
{
    // An invalid field keeps the dialog open.
    if (!readFields())
        return;
    QDialog::accept();
}
