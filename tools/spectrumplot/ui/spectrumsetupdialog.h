/*
 * Declares the "Graph Setup" dialog of the power spectrum graph. It is built from the channel
 * headings, the current SpectrumSettings and the half length, and it keeps its own
 * SpectrumSettings copy, which Settings() returns by value. Each control is reachable through an
 * accessor that returns the widget pointer itself, so a caller can read or set a control directly.
 * The private channel-change handler, the field reader and the m_filling flag support the
 * overridden accept().
 */
#pragma once
// The "Graph Setup" dialog of the power spectrum graph: the channel, the
// axes, the time window, padding and averaging, the fixed period and the
// database.
#include "tools/common/ui/timewindowgroup.h"
#include "tools/spectrumplot/core/spectrumsettings.h"

#include <QDialog>
#include <QStringList>

// Forward declarations are enough here because the header only stores and returns pointers to
// these widget types, so their Qt headers stay out of every file that includes it.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimeEdit;

class CSpectrumSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `halfLength` limits the list of averages to a/4.
    CSpectrumSetupDialog(const QStringList& headings, const SpectrumSettings& settings, int halfLength,
        QWidget* parent = nullptr);

    // The settings as the controls give them (after OK).
    SpectrumSettings Settings() const { return m_settings; }

    // These accessors hand out the dialog's own widgets, not copies, so a change made through one
    // shows in the dialog.
    QLabel* Heading() const { return m_heading; }
    QListWidget* ChannelList() const { return m_channels; }
    QCheckBox* LogFrequencyCheck() const { return m_logFrequency; }
    QCheckBox* DecibelCheck() const { return m_decibel; }
    QCheckBox* PeriodsCheck() const { return m_periods; }
    QButtonGroup* WindowGroup() const { return m_window; }
    QCheckBox* ZeroPadCheck() const { return m_zeroPad; }
    QWidget* AveragingGroup() const { return m_averagingGroup; }
    QComboBox* AveragesBox() const { return m_averages; }
    QCheckBox* ComplexCheck() const { return m_complex; }
    QCheckBox* FixedTimeCheck() const { return m_fixedTime; }
    QWidget* FixedTimeGroup() const { return m_timeGroup; }
    QDateEdit* StartDate() const { return m_startDate; }
    QTimeEdit* StartTime() const { return m_startTime; }
    QDateEdit* EndDate() const { return m_endDate; }
    QTimeEdit* EndTime() const { return m_endTime; }
    QButtonGroup* DatabaseGroup() const { return m_database; }

    void accept() override;

private:
    void onChannelChanged(QListWidgetItem* item);
    void readFields();

    // Starts as the settings passed to the constructor; Settings() returns a copy of it.
    SpectrumSettings m_settings;
    bool m_filling = false;
    QLabel* m_heading;
    QListWidget* m_channels;
    QCheckBox* m_logFrequency;
    QCheckBox* m_decibel;
    QCheckBox* m_periods;
    QButtonGroup* m_window;
    QCheckBox* m_zeroPad;
    QWidget* m_averagingGroup;
    QComboBox* m_averages;
    QCheckBox* m_complex;
    QCheckBox* m_fixedTime;
    QWidget* m_timeGroup;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    QButtonGroup* m_database;
};


