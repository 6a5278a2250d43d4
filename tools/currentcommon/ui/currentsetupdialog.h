#pragma once
// "Graph Setup" of the current tools, in the form of the stick graph, the
// scatter plot or the progressive vector diagram: title, shadows, averaging,
// line width, the meter's channel pair, the fixed time window, and the
// tool's own option (block averaging, kilometres or manual axis scaling).
#include "tools/currentcommon/core/currentsettings.h"

#include <QDialog>

class CStyledStatic;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
struct ITLVEngdata;

class CCurrentSetupDialog : public QDialog {
    Q_OBJECT
public:
    CCurrentSetupDialog(current::ToolKind kind, QWidget* parent = nullptr);

    current::ToolKind Kind() const { return m_kind; }

    // The values the dialog starts from and, after OK, the chosen ones.
    current::CurrentSettings settings;
    ITLVEngdata* engdata = nullptr;
    // The four pickers; start and end of the window after OK.
    TimeTag startDate = TimeTag::now(), startTime = TimeTag::now();
    TimeTag endDate = TimeTag::now(), endTime = TimeTag::now();

    // Sets the controls up from the values.
    void InitDialog();
    // The window start and end as the pickers give them.
    TimeTag WindowStart() const;
    TimeTag WindowEnd() const;

    void accept() override;

    CStyledStatic* Heading() const { return m_heading; }
    QCheckBox* ShowTitleCheck() const { return m_showTitle; }
    QLineEdit* TitleEdit() const { return m_titleEdit; }
    QCheckBox* NoShadowsCheck() const { return m_noShadows; }
    QComboBox* AveragingBox() const { return m_averaging; }
    QLabel* AveragingLabel() const { return m_averagingLabel; }
    QComboBox* LineWidthBox() const { return m_lineWidth; }
    QCheckBox* OptionCheck() const { return m_option; }
    QCheckBox* ManualScaleCheck() const { return m_manualScale; }
    QLineEdit* ManualAxisEdit() const { return m_manualAxis; }
    QRadioButton* PresetButton(current::MeterPreset preset) const;
    CStyledStatic* SpeedLabel() const { return m_speedLabel; }
    CStyledStatic* DirectionLabel() const { return m_directionLabel; }
    QCheckBox* FixedTimeCheck() const { return m_fixedTime; }
    QDateEdit* StartDate() const { return m_startDate; }
    QTimeEdit* StartTime() const { return m_startTime; }
    QDateEdit* EndDate() const { return m_endDate; }
    QTimeEdit* EndTime() const { return m_endTime; }

    // The radio handlers.
    void OnPreset(current::MeterPreset preset);

private:
    // Takes the controls into the values; false (after the range message)
    // when the manual axis value is refused.
    bool readControls();
    void writeChannelLabels();
    void enableFrames();
    void fillAveraging();

    current::ToolKind m_kind;
    CStyledStatic* m_heading;
    QCheckBox* m_showTitle;
    QLineEdit* m_titleEdit;
    QCheckBox* m_noShadows;
    QLabel* m_averagingLabel;
    QComboBox* m_averaging;
    QComboBox* m_lineWidth = nullptr;
    QCheckBox* m_option = nullptr;
    QCheckBox* m_manualScale = nullptr;
    QLineEdit* m_manualAxis = nullptr;
    QRadioButton* m_presets[3];
    CStyledStatic* m_speedLabel;
    CStyledStatic* m_directionLabel;
    QCheckBox* m_fixedTime;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
};

// The message of a refused manual axis value.
inline constexpr const char* kManualAxisRangeText = "Please enter a number between 0 and 10000000.";
