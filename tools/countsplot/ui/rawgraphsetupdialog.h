#pragma once
// The "Graph Setup" dialog of the raw-data graph: title, line width,
// shadows, legend, the channels to plot and the optional fixed time
// window. It works directly on the graph's channel maps.
#include "tools/countsplot/core/rawgraphmodel.h"

#include <QDialog>

class CHoverBitmapButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimeEdit;

class CRawGraphSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit CRawGraphSetupDialog(QWidget* parent = nullptr);

    // The settings shown, and after OK the ones chosen (line width still
    // as chosen; the caller replaces one below 1).
    void SetSettings(const RawGraphSettings& settings) { m_settings = settings; }
    RawGraphSettings Settings() const { return m_settings; }
    // The graph's maps; null leaves the channel list empty.
    void SetMaps(QMap<int, int>* selected, QMap<int, QString>* names);

    // Fills the controls (once, on first show).
    void InitDialog();
    // Unchecks every channel and clears every selection at once.
    void ClearSelection();

    QGroupBox* TitleGroup() const { return m_titleGroup; }
    QLineEdit* TitleEdit() const { return m_titleEdit; }
    QComboBox* LineWidthBox() const { return m_lineWidth; }
    QCheckBox* NoShadowsCheck() const { return m_noShadows; }
    QCheckBox* LegendCheck() const { return m_legend; }
    QListWidget* ChannelList() const { return m_channels; }
    CHoverBitmapButton* ClearButton() const { return m_clear; }
    QGroupBox* FixedTimeGroup() const { return m_timeGroup; }
    QDateEdit* StartDate() const { return m_startDate; }
    QTimeEdit* StartTime() const { return m_startTime; }
    QDateEdit* EndDate() const { return m_endDate; }
    QTimeEdit* EndTime() const { return m_endTime; }
    QLabel* Banner() const { return m_banner; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    RawGraphSettings m_settings;
    QMap<int, int>* m_selected = nullptr;
    QMap<int, QString>* m_names = nullptr;
    bool m_initialised = false;

    QLabel* m_banner;
    QGroupBox* m_titleGroup;
    QLineEdit* m_titleEdit;
    QComboBox* m_lineWidth;
    QCheckBox* m_noShadows;
    QCheckBox* m_legend;
    QListWidget* m_channels;
    CHoverBitmapButton* m_clear;
    QGroupBox* m_timeGroup;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
};
