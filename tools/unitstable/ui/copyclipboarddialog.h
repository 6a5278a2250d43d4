#pragma once
// The "Copy to Clipboard Setup" dialog of the engineering-values list:
// whether to include record number and time tag, and all or the selected
// records.
#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;

class CCopyClipboardDialog : public QDialog {
    Q_OBJECT
public:
    // `anySelected` presets "Selected records", else "All records".
    CCopyClipboardDialog(bool anySelected, QWidget* parent = nullptr);

    bool IncludeTimeTag() const;
    bool AllRecords() const;

    QCheckBox* TimeTagCheck() const { return m_timeTag; }
    QRadioButton* AllRadio() const { return m_all; }
    QRadioButton* SelectedRadio() const { return m_selected; }
    QLabel* Banner() const { return m_banner; }

private:
    QLabel* m_banner;
    QCheckBox* m_timeTag;
    QRadioButton* m_all;
    QRadioButton* m_selected;
};
