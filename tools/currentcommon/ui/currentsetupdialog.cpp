/*
 * Builds the "Graph Setup" form for one ToolKind and carries its values in and out through the
 * public fields settings, engdata and the four time tags. The caller fills those fields, calls
 * InitDialog to push them into the controls, and runs the dialog. readControls pulls the controls
 * back into the fields on each checkbox or preset click and again on OK, so the fields always hold
 * what the user last saw. Stick and progressive get the line width and option rows, while scatter
 * gets manual axis scaling instead; the widgets a kind lacks stay null. accept refuses an invalid
 * manual axis value and clamps averaging to at least 1.
 */
#include "currentsetupdialog.h"

#include "currentids.h"

#include "interfaces/itlvengdata.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/styledstatic.h"
#include "platform/cnumbers.h"
#include "platform/ui/messagebox.h"
#include "speedpairdialog.h"
#include "tools/common/ui/timewindowgroup.h"
#include "tools/common/ui/toolruntime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace current;

namespace {

// Tags and returns the widget, so that creation and numbering fit in one expression.
template <class W>
W* Numbered(W* widget, int id)
{
    SetControlId(widget, id);
    return widget;
}

void SetPickers(QDateEdit* date, QTimeEdit* time, const TimeTag& dateValue, const TimeTag& timeValue)
{
    // An invalid tag leaves the picker at whatever value it already shows.
    if (dateValue.valid)
        date->setDate(dateValue.toDateTime().date());
    if (timeValue.valid)
        time->setTime(timeValue.toDateTime().time());
}

TimeTag DateOf(const QDateEdit* edit)
{
    const QDate d = edit->date();
    return TimeTag::fromParts(d.year(), d.month(), d.day());
}

TimeTag TimeOf(const QTimeEdit* edit)
{
    const QTime t = edit->time();
    // Only the time of day is carried, on a fixed day; CombineDateTime joins it with the date from
    // DateOf.
    return TimeTag::fromParts(1899, 12, 30, t.hour(), t.minute(), t.second());
}

} // namespace

CCurrentSetupDialog::CCurrentSetupDialog(ToolKind kind, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
{
    setWindowTitle(QStringLiteral("Graph Setup"));
    SetControlId(this, IDD_CURRENT_SETUP);
    // A default title, used until the caller assigns its own settings.
    settings.title = ToolCaption(kind);
    auto* layout = new QVBoxLayout(this);
    m_heading = Numbered(new CStyledStatic(ToolCaption(kind), this), IDC_SETUP_HEADING);
    layout->addWidget(m_heading);

    auto* titleFrame = Numbered(new QGroupBox(this), IDC_TITLE_FRAME);
    auto* titleRow = new QHBoxLayout(titleFrame);
    m_showTitle = Numbered(new QCheckBox(QStringLiteral("Show Title"), titleFrame), IDC_SHOW_TITLE);
    m_titleEdit = Numbered(new QLineEdit(titleFrame), IDC_TITLE_TEXT);
    titleRow->addWidget(m_showTitle);
    titleRow->addWidget(m_titleEdit);
    layout->addWidget(titleFrame);

    auto* grid = new QGridLayout;
    m_noShadows = Numbered(new QCheckBox(QStringLiteral("No shadows"), this), IDC_NO_SHADOWS);
    grid->addWidget(m_noShadows, 0, 0, 1, 2);
    m_averagingLabel = new QLabel(kind == ToolKind::Stick ? QStringLiteral("Average number:")
                                                          : QStringLiteral("Moving Average:"),
        this);
    m_averaging = Numbered(new QComboBox(this), IDC_AVERAGING);
    grid->addWidget(m_averagingLabel, 1, 0);
    grid->addWidget(m_averaging, 1, 1);
    // Kind-dependent rows: m_lineWidth and m_option exist only outside scatter, and m_manualScale
    // and m_manualAxis only in scatter; later code tests these pointers before use.
    if (kind != ToolKind::Scatter) {
        m_lineWidth = Numbered(new QComboBox(this), IDC_LINE_WIDTH);
        // Items "1" to "9", so the index is the width minus 1; index -1 leaves no item selected
        // until InitDialog sets one.
        for (int w = 1; w <= 9; ++w)
            m_lineWidth->addItem(QString::number(w));
        m_lineWidth->setCurrentIndex(-1);
        grid->addWidget(new QLabel(QStringLiteral("Line width:"), this), 2, 0);
        grid->addWidget(m_lineWidth, 2, 1);
        m_option = Numbered(new QCheckBox(kind == ToolKind::Stick ? QStringLiteral("Decimate avg.")
                                                                  : QStringLiteral("km"),
                                this),
            IDC_OPTION_CHECK);
        grid->addWidget(m_option, 3, 0, 1, 2);
    } else {
        m_manualScale = Numbered(new QCheckBox(QStringLiteral("Use manual axis scaling:"), this), IDC_MANUAL_SCALE);
        m_manualAxis = Numbered(new QLineEdit(this), IDC_MANUAL_AXIS);
        grid->addWidget(m_manualScale, 2, 0);
        grid->addWidget(m_manualAxis, 2, 1);
        // Reads the controls before toggling the axis edit; readControls checks the axis text as
        // well, so an unreadable value brings up the range message on this click.
        connect(m_manualScale, &QCheckBox::clicked, this, [this] {
            readControls();
            m_manualAxis->setVisible(m_manualScale->isChecked());
            update();
        });
    }
    layout->addLayout(grid);

    auto* meter = new QGroupBox(QStringLiteral("Current Meter Selection:"), this);
    auto* meterRows = new QVBoxLayout(meter);
    m_presets[0] = Numbered(new QRadioButton(QStringLiteral("VKM-9, VKM-9 MkII, VKM-11"), meter), IDC_PRESET_VKM9);
    m_presets[1] = Numbered(new QRadioButton(QStringLiteral("VKM-7, VKM-8"), meter), IDC_PRESET_VKM7);
    m_presets[2] = Numbered(new QRadioButton(QStringLiteral("Custom selection"), meter), IDC_PRESET_CUSTOM);
    // Button i stands for MeterPreset(i), so the buttons must be added in the enum's order: Vkm9,
    // Vkm7, Custom.
    for (int i = 0; i < 3; ++i) {
        meterRows->addWidget(m_presets[i]);
        connect(m_presets[i], &QRadioButton::clicked, this, [this, i] { OnPreset(MeterPreset(i)); });
    }
    m_speedLabel = Numbered(new CStyledStatic(meter), IDC_SPEED_LABEL);
    m_directionLabel = Numbered(new CStyledStatic(meter), IDC_DIRECTION_LABEL);
    meterRows->addWidget(m_speedLabel);
    meterRows->addWidget(m_directionLabel);
    layout->addWidget(meter);

    auto* timeFrame = Numbered(new QGroupBox(this), IDC_TIME_FRAME);
    auto* timeGrid = new QGridLayout(timeFrame);
    m_fixedTime = Numbered(new QCheckBox(QStringLiteral("Fixed start and end time"), timeFrame), IDC_FIXED_TIME);
    // The same pickers as every graph set-up, laid out two to a row.
    const TimeWindowEdits pickers = MakeTimeWindowPickers(timeFrame);
    // The shared pickers get this dialog's own control numbers.
    m_startDate = Numbered(pickers.startDate, IDC_START_DATE);
    m_startTime = Numbered(pickers.startTime, IDC_START_TIME);
    m_endDate = Numbered(pickers.endDate, IDC_END_DATE);
    m_endTime = Numbered(pickers.endTime, IDC_END_TIME);
    timeGrid->addWidget(m_fixedTime, 0, 0, 1, 4);
    timeGrid->addWidget(new QLabel(QStringLiteral("Start date:"), timeFrame), 1, 0);
    timeGrid->addWidget(m_startDate, 1, 1);
    timeGrid->addWidget(new QLabel(QStringLiteral("Start time:"), timeFrame), 1, 2);
    timeGrid->addWidget(m_startTime, 1, 3);
    timeGrid->addWidget(new QLabel(QStringLiteral("End date:"), timeFrame), 2, 0);
    timeGrid->addWidget(m_endDate, 2, 1);
    timeGrid->addWidget(new QLabel(QStringLiteral("End time:"), timeFrame), 2, 2);
    timeGrid->addWidget(m_endTime, 2, 3);
    layout->addWidget(timeFrame);

    // The checkbox clicks read the controls first, then enable or disable the title edit and the
    // pickers to match.
    connect(m_showTitle, &QCheckBox::clicked, this, [this] {
        readControls();
        enableFrames();
    });
    connect(m_fixedTime, &QCheckBox::clicked, this, [this] {
        readControls();
        enableFrames();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QRadioButton* CCurrentSetupDialog::PresetButton(MeterPreset preset) const
{
    // Indexed by the enum value, in the same order the constructor added the buttons.
    return m_presets[int(preset)];
}

void CCurrentSetupDialog::InitDialog()
{
    m_heading->SetFontName(QStringLiteral("Arial"))
        .SetFontSize(20)
        .SetFontBold(true)
        .SetFontItalic(true)
        .SetTextColor(QColor(128, 0, 0));
    m_heading->setText(ToolCaption(m_kind));

    // Checks the button whose index PresetOf gives for the current channel pair.
    m_presets[int(PresetOf(settings.series.speedChannel, settings.series.directionChannel))]->setChecked(true);
    writeChannelLabels();
    // Needs settings and engdata already assigned by the caller.
    fillAveraging();
    if (m_manualScale)
        m_manualAxis->setVisible(settings.manualScale);

    m_showTitle->setChecked(settings.showTitle);
    m_titleEdit->setText(settings.title);
    m_noShadows->setChecked(settings.noShadows);
    if (m_lineWidth)
        m_lineWidth->setCurrentIndex(settings.lineWidth >= 1 && settings.lineWidth <= 9 ? settings.lineWidth - 1 : -1);
    if (m_option)
        m_option->setChecked(m_kind == ToolKind::Stick ? settings.series.decimate : settings.kilometres);
    if (m_manualScale) {
        m_manualScale->setChecked(settings.manualScale);
        // %g formatting, so that 2.5 shows as "2.5".
        m_manualAxis->setText(marlog::CFormat("%g", settings.manualAxis));
    }
    m_fixedTime->setChecked(settings.series.fixedTime);
    // Both pickers of a pair are seeded with the tags set by the caller; the date picker takes the
    // date part and the time picker the time part.
    SetPickers(m_startDate, m_startTime, startDate, startTime);
    SetPickers(m_endDate, m_endTime, endDate, endTime);
    // Brings the enabled state in line with the checkboxes just set.
    enableFrames();
}

void CCurrentSetupDialog::fillAveraging()
{
    m_averaging->clear();
    std::int32_t count = 0;
    // The choices come from the record count only when engdata answers S_OK. The first choice is
    // selected at first, and a later exact match with the saved averaging takes over.
    if (engdata && engdata->GetRecordCount(&count) == S_OK) {
        for (int n : AveragingChoices(count)) {
            m_averaging->addItem(QString::number(n));
            if (m_averaging->count() == 1 || n == settings.series.averaging)
                m_averaging->setCurrentIndex(m_averaging->count() - 1);
        }
    } else {
        // Without data there is a single choice, "1".
        m_averaging->addItem(QStringLiteral("1"));
        m_averaging->setCurrentIndex(0);
    }
    // A prefix match, first hit wins; it replaces the selection made above, and no hit leaves that
    // selection as it is.
    const int match = m_averaging->findText(QString::number(settings.series.averaging), Qt::MatchStartsWith);
    if (match >= 0)
        m_averaging->setCurrentIndex(match);
}

void CCurrentSetupDialog::enableFrames()
{
    // The title edit is usable only with "Show Title", and the four pickers only with the fixed
    // window.
    m_titleEdit->setEnabled(m_showTitle->isChecked());
    const bool fixed = m_fixedTime->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> { m_startDate, m_startTime, m_endDate, m_endTime })
        w->setEnabled(fixed);
}

void CCurrentSetupDialog::writeChannelLabels()
{
    // Two-digit channel numbers; for example, channel 2 reads "Ch.02".
    m_speedLabel->setText(marlog::CFormat("Speed based on - Ch.%02u", unsigned(settings.series.speedChannel)));
    m_directionLabel->setText(
        marlog::CFormat("Direction based on - Ch.%02u", unsigned(settings.series.directionChannel)));
    // The font and colour are applied again after each text change, and repaint paints them at
    // once.
    for (CStyledStatic* label : { m_speedLabel, m_directionLabel }) {
        label->SetFontName(QStringLiteral("Arial")).SetFontSize(12).SetTextColor(QColor(0, 0, 128));
        label->repaint();
    }
}

void CCurrentSetupDialog::OnPreset(MeterPreset preset)
{
    // Keeps the user's edits in settings before the channel pair changes.
    readControls();
    m_presets[int(preset)]->setChecked(true);
    SeriesParams& p = settings.series;
    switch (preset) {
    // Fixed pairs: Vkm9 uses speed 2 and direction 3, and Vkm7 uses speed 6 and direction 5.
    case MeterPreset::Vkm9:
        p.speedChannel = 2;
        p.directionChannel = 3;
        break;
    case MeterPreset::Vkm7:
        p.speedChannel = 6;
        p.directionChannel = 5;
        break;
    case MeterPreset::Custom: {
        // Starts from the current pair; on cancel the pair is kept, though the Custom button stays
        // checked.
        CSpeedPairDialog pair(this);
        pair.speedChannel = p.speedChannel;
        pair.directionChannel = p.directionChannel;
        pair.engdata = engdata;
        if (pair.Run() == QDialog::Accepted) {
            p.speedChannel = pair.speedChannel;
            p.directionChannel = pair.directionChannel;
        }
        break;
    }
    }
    // The labels show the pair now in settings, whichever preset set it.
    writeChannelLabels();
}

bool CCurrentSetupDialog::readControls()
{
    settings.showTitle = m_showTitle->isChecked();
    settings.title = m_titleEdit->text();
    settings.noShadows = m_noShadows->isChecked();
    // An unselected combo gives index -1, so the width is 0.
    if (m_lineWidth)
        settings.lineWidth = m_lineWidth->currentIndex() + 1;
    if (m_option) {
        if (m_kind == ToolKind::Stick)
            settings.series.decimate = m_option->isChecked();
        else
            settings.kilometres = m_option->isChecked();
    }
    settings.series.fixedTime = m_fixedTime->isChecked();
    // Date and time are stored apart; WindowStart and WindowEnd join them.
    startDate = DateOf(m_startDate);
    startTime = TimeOf(m_startTime);
    endDate = DateOf(m_endDate);
    endTime = TimeOf(m_endTime);
    if (m_manualScale) {
        settings.manualScale = m_manualScale->isChecked();
        // The whole trimmed text must parse, with no characters left over, to a value in [0,
        // kManualAxisMax]. For example, "12abc" uses 2 of its 5 characters and is refused, and so
        // is empty text; NaN fails the negated range test.
        const QString text = m_manualAxis->text().trimmed();
        qsizetype used = 0;
        const double value = marlog::CStrtod(text, &used);
        if (text.isEmpty() || used != text.size() || !(value >= 0.0 && value <= kManualAxisMax)) {
            marlog::ui::ShowMessageBox(QString::fromLatin1(kManualAxisRangeText), QString(), MB_OK | MB_ICONEXCLAMATION,
                this);
            m_manualAxis->setFocus();
            m_manualAxis->selectAll();
            // Fields read before the axis check keep their new values; the false return stops
            // accept.
            return false;
        }
        settings.manualAxis = value;
    }
    return true;
}

TimeTag CCurrentSetupDialog::WindowStart() const
{
    // Joins the start date picker's date with the start time picker's time.
    return CombineDateTime(startDate, startTime);
}

TimeTag CCurrentSetupDialog::WindowEnd() const
{
    return CombineDateTime(endDate, endTime);
}

void CCurrentSetupDialog::accept()
{
    if (!readControls())
        return;
    // toInt yields 0 for text it cannot read, which the clamp below raises to 1.
    settings.series.averaging = m_averaging->currentText().toInt();
    if (settings.series.averaging < 1)
        settings.series.averaging = 1;
    QDialog::accept();
}
