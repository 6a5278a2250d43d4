#pragma once
// The chart properties dialog: the time axis's step and label format, and
// the value axis's range.
#include <QDialog>

class CChartView;
class QComboBox;
class QLineEdit;

class CChartPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit CChartPropertiesDialog(CChartView* chart);

    // The step choices: "Automatic" (0.0) and the time axis's table.
    QComboBox* StepBox() const { return m_step; }
    QLineEdit* FormatEdit() const { return m_format; }
    QLineEdit* YMaxEdit() const { return m_yMax; }
    QLineEdit* YMinEdit() const { return m_yMin; }

    void accept() override;

private:
    CChartView* m_chart;
    QComboBox* m_step = nullptr;
    QLineEdit* m_format = nullptr;
    QLineEdit* m_yMax = nullptr;
    QLineEdit* m_yMin = nullptr;
};
