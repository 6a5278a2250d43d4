#pragma once
// The five pages of the export wizard. They edit one set of export
// settings held by the sheet, which the writer reads after the sheet has
// closed with Finish.
#include "wizards/columnwriter/core/exportsettings.h"
#include "wizards/columnwriter/ui/wizsheet.h"

#include <functional>

class CPageTitleButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// What the pages edit.
struct ExportSheetData {
    marlog::columnwriter::ExportSettings settings;
    QString sourceName;
    QString sourceFolder;
    enum FileType { Type6237 = 0, TypeStandard = 1, TypeCustom = 2 };
    int fileType = Type6237;
    QString registryFormat; // "ExportDateFormat" as read when the run began
};

// A page with the wizard's picture at the left and its title strip.
class CExportPage : public CWizPropertyPage {
    Q_OBJECT
public:
    CExportPage(int templateId, const QString& name, ExportSheetData& data);
    CPageTitleButton* TitleStrip() const { return m_strip; }

protected:
    void OnInitDialog() final;
    virtual void BuildControls(QWidget* area, QVBoxLayout* layout) = 0;

    ExportSheetData& m_data;

private:
    QString m_name;
    CPageTitleButton* m_strip = nullptr;
};

// "Files": source and target, engineering values, open mode.
class CWizPage1 : public CExportPage {
    Q_OBJECT
public:
    explicit CWizPage1(ExportSheetData& data);
    bool OnWizardNext() override;

    // The file dialog of "Browse..."; tests replace it. Gets the current
    // target name, gives the chosen path (empty: cancelled).
    using FileChooser = std::function<QString(const QString& initialName)>;
    static void SetFileChooser(FileChooser chooser);

protected:
    void BuildControls(QWidget* area, QVBoxLayout* layout) override;
    void OnSetActive() override;
    bool UpdateData(bool save) override;

private:
    void browse();
    QLineEdit* m_sourceFolder = nullptr;
    QLineEdit* m_sourceName = nullptr;
    QLineEdit* m_targetFolder = nullptr;
    QLineEdit* m_targetName = nullptr;
    QCheckBox* m_engineering = nullptr;
};

// "Select Filetype": the two presets or the custom pages, the time format.
class CWizPage1_2 : public CExportPage {
    Q_OBJECT
public:
    explicit CWizPage1_2(ExportSheetData& data);
    QString PreviewText() const;

protected:
    void BuildControls(QWidget* area, QVBoxLayout* layout) override;
    void OnSetActive() override;
    bool UpdateData(bool save) override;

private:
    void applyType();
    void setup();
    QButtonGroup* m_types = nullptr;
    QLabel* m_preview = nullptr;
};

// "ASCII Setup 1": separators, end mark, row contents, header.
class CWizPage2 : public CExportPage {
    Q_OBJECT
public:
    explicit CWizPage2(ExportSheetData& data);
    bool OnWizardNext() override;
    bool OnWizardBack() override;

protected:
    void BuildControls(QWidget* area, QVBoxLayout* layout) override;
    void OnSetActive() override;
    bool UpdateData(bool save) override;

private:
    void takeBoxes(bool withEndMark);
    QComboBox* m_channel = nullptr;
    QComboBox* m_record = nullptr;
    QComboBox* m_eof = nullptr;
    QCheckBox* m_timeTags = nullptr;
    QCheckBox* m_numbers = nullptr;
    QCheckBox* m_header = nullptr;
    QPlainTextEdit* m_headerText = nullptr;
};

// "ASCII Setup 2": label line, channel order, every Nth record.
class CWizPage3 : public CExportPage {
    Q_OBJECT
public:
    explicit CWizPage3(ExportSheetData& data);

protected:
    void BuildControls(QWidget* area, QVBoxLayout* layout) override;
    bool UpdateData(bool save) override;

private:
    QCheckBox* m_labelLine = nullptr;
    QCheckBox* m_standard = nullptr;
    QLineEdit* m_order = nullptr;
    QLineEdit* m_everyNth = nullptr;
};

// "Overview": the settings as text.
class CWizPage4 : public CExportPage {
    Q_OBJECT
public:
    explicit CWizPage4(ExportSheetData& data);
    QString OverviewText() const;

protected:
    void BuildControls(QWidget* area, QVBoxLayout* layout) override;
    void OnSetActive() override;

private:
    QPlainTextEdit* m_overview = nullptr;
};

// The sheet "Export to ASCII, Rawdata" with its five pages.
class CExportWizSheet : public CWizSheet {
    Q_OBJECT
public:
    explicit CExportWizSheet(QWidget* parent = nullptr);
    ExportSheetData m_data;
    CWizPage1* m_page1;
    CWizPage1_2* m_page1_2;
    CWizPage2* m_page2;
    CWizPage3* m_page3;
    CWizPage4* m_page4;
};
