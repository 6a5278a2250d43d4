#pragma once
// The report list's column dialogs: "Customize columns" chooses and orders
// the shown columns, "Column format" edits label, second label, width,
// alignment and sort key type of the shown columns.
#include "listkit/reportlist/core/columnset.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CReportColumnsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReportColumnsDlg(QWidget* parent = nullptr);
    // The set the dialog edits; OK writes its shown order.
    void SetColumnSet(CReportColumnSet* set);

    void accept() override;

private:
    void Fill();
    void OnAdd();
    void OnRemove();
    void OnMove(bool up);
    void UpdateButtons();
    static std::vector<int> SelectedRows(QListWidget* list);

    CReportColumnSet* m_set = nullptr;
    std::unique_ptr<ReportColumnsChoice> m_choice;
    QListWidget* m_free = nullptr;
    QListWidget* m_shown = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_ok = nullptr;
};

class CReportColumnFormatDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReportColumnFormatDlg(QWidget* parent = nullptr);
    ~CReportColumnFormatDlg() override;
    // The set the dialog edits; it works on a copy until OK.
    void SetColumnSet(CReportColumnSet* set);
    // Width of the measuring text; by default measured in the dialog's font.
    void SetMeasureWidth(int width) { m_measure = width; }

    void accept() override;

private:
    void ShowDefinition(int index);
    void StoreWidth();
    void StoreLabel();
    void StoreLabel2();
    void StoreFormat();
    void StoreAlign(int format);
    int Current() const;

    CReportColumnSet* m_set = nullptr;
    std::unique_ptr<CReportColumnSet> m_copy;
    int m_measure = 0;
    QListWidget* m_list = nullptr;
    QComboBox* m_format = nullptr;
    QLabel* m_editor = nullptr;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_label2 = nullptr;
    QLineEdit* m_width = nullptr;
    QRadioButton* m_left = nullptr;
    QRadioButton* m_center = nullptr;
    QRadioButton* m_right = nullptr;
    QButtonGroup* m_align = nullptr;
};
