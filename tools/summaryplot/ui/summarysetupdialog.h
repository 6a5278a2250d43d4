#pragma once
// The "Graph Setup" dialog of the statistics graph: the channel, the
// statistical or histogram cell settings, the fixed period, the key
// figures and noise average, the format and the database. Channel ticks
// change the control's selection at once; the other values are taken as
// they were last read from the controls, however the dialog is closed.
#include "tools/summaryplot/core/distribution.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTimeEdit;

class CSummarySetupDialog : public QDialog {
    Q_OBJECT
public:
    // `selection` is the control's own; the dialog changes its flags.
    CSummarySetupDialog(ChannelSelection* selection, const SummarySettings& settings, QWidget* parent = nullptr);

    // The values last read from the controls (or the ones handed in).
    SummarySettings Values() const { return m_values; }

    QLabel* Heading() const { return m_heading; }
    QListWidget* ChannelList() const { return m_channels; }
    QRadioButton* StatisticalRadio() const { return m_statistical; }
    QRadioButton* HistogramRadio() const { return m_histogramRadio; }
    QGroupBox* StatisticalGroup() const { return m_statGroup; }
    QGroupBox* HistogramGroup() const { return m_histGroup; }
    QLineEdit* SpanFactorEdit() const { return m_spanFactor; }
    QLineEdit* CellsEdit() const { return m_cells; }
    QLineEdit* StartEdit() const { return m_start; }
    QLineEdit* EndEdit() const { return m_end; }
    QLineEdit* StepEdit() const { return m_step; }
    QCheckBox* FixedTimeCheck() const { return m_fixedTime; }
    QGroupBox* FixedTimeGroup() const { return m_timeGroup; }
    QDateEdit* StartDate() const { return m_startDate; }
    QTimeEdit* StartTime() const { return m_startTime; }
    QDateEdit* EndDate() const { return m_endDate; }
    QTimeEdit* EndTime() const { return m_endTime; }
    QCheckBox* KeyFiguresCheck() const { return m_keyFigures; }
    QComboBox* NoiseAverageBox() const { return m_noise; }
    QCheckBox* NoShadowsCheck() const { return m_noShadows; }
    QComboBox* LineWidthBox() const { return m_lineWidth; }
    QButtonGroup* DatabaseGroup() const { return m_database; }

    void accept() override;

private:
    void onChannelChanged(QListWidgetItem* item);
    // Reads every field; false (with the number message) when a number
    // field does not read as a number.
    bool readFields();
    void enableGroups();

    ChannelSelection* m_selection;
    SummarySettings m_values;
    bool m_filling = false;
    QLabel* m_heading;
    QListWidget* m_channels;
    QRadioButton* m_statistical;
    QRadioButton* m_histogramRadio;
    QGroupBox* m_statGroup;
    QGroupBox* m_histGroup;
    QLineEdit* m_spanFactor;
    QLineEdit* m_cells;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLineEdit* m_step;
    QCheckBox* m_fixedTime;
    QGroupBox* m_timeGroup;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    QCheckBox* m_keyFigures;
    QComboBox* m_noise;
    QCheckBox* m_noShadows;
    QComboBox* m_lineWidth;
    QButtonGroup* m_database;
};

inline constexpr const char* kEnterNumberText = "Please enter a number.";
inline constexpr const char* kEnterIntegerText = "Please enter an integer.";
