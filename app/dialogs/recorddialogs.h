#pragma once
// The record dialogs of the raw data view. Each only collects and checks
// input: the calling command fills the members before the run and reads
// them after OK.
#include "interfaces/types.h"
#include "listkit/widgets/resizingdialog.h"
#include "platform/timetag.h"

#include <QDate>
#include <QDialog>
#include <QTime>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class CRecordTextEdit;
class CWordListView;
struct IKVBRawdata;

// "Copy to Clipboard Setup".
class CClipboardSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CClipboardSetupDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    int m_bIncludeTimeTag = 0;
    // 0 all records, 1 the selected ones, -1 no choice.
    int m_nRange = -1;

private:
    QCheckBox* m_include = nullptr;
    QButtonGroup* m_range = nullptr;
};

// "Select Date & Time": the value of a time stamp.
class CTimeStampDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTimeStampDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    TimeTag m_start;
    QDate m_date;
    QTime m_time;

    QDateEdit* DatePicker() const { return m_datePicker; }
    QTimeEdit* TimePicker() const { return m_timePicker; }

private:
    QDateEdit* m_datePicker = nullptr;
    QTimeEdit* m_timePicker = nullptr;
};

// "Edit record": one record's words. The field shows the words' text and
// holds the edited text after OK (ReadEditedRecord reads it).
class CEditRecordDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEditRecordDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    // The record's words; handed to the field when the dialog runs.
    WordArray m_record;
    QString m_strLabel = QStringLiteral("Record no:");

    CRecordTextEdit* Field() const { return m_field; }

private:
    CRecordTextEdit* m_field = nullptr;
    QLabel* m_label = nullptr;
};

// "Edit multiple records": one record per line; resizable. After OK the
// field holds the edited lines (ForEachEditedRecord reads them).
class CEditRecordsDlg : public CResizingDialog {
    Q_OBJECT
public:
    explicit CEditRecordsDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    // The records' words, a line each; handed to the field when it runs.
    std::vector<WordArray> m_records;

    CRecordTextEdit* Field() const { return m_field; }

private:
    CRecordTextEdit* m_field = nullptr;
};

// "Raw data list appearance".
class CListAppearanceDlg : public QDialog {
    Q_OBJECT
public:
    explicit CListAppearanceDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    int m_bColorCoded = 0;
    int m_bHorzGridLines = 0;
    int m_bVertGridLines = 0;

private:
    QCheckBox* m_boxes[3] = {};
};

// "Split Record At . . .": the word before which a record is split.
class CSplitRecordDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSplitRecordDlg(QWidget* parent = nullptr);
    int exec() override;

    IKVBRawdata* m_pRawdata = nullptr;
    int m_nRecord = -1;
    int m_nWord = -1;
    QString m_strResult = QStringLiteral("None");

    CWordListView* WordList() const { return m_list; }
    QLineEdit* ResultField() const { return m_result; }
    // A click on the list.
    void OnClickList();

private:
    CWordListView* m_list = nullptr;
    QLineEdit* m_result = nullptr;
};
