#pragma once
// The "Graph Setup" dialog of the engineering-values graph: chart options,
// manual Y scaling, the fixed time window, and one "Document" page per open
// document on which the channels to plot are checked.
#include "tools/unitsplot/core/engmodel.h"

#include <QDialog>
#include <QList>

class CHoverBitmapButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTimeEdit;

// One document's page: its channels to check and its legend lead text.
class CDocumentPage : public QWidget {
    Q_OBJECT
public:
    CDocumentPage(DocumentId document, QWidget* parent = nullptr);

    DocumentId Document() const { return m_document; }
    bool IsInitialised() const { return m_initialised; }
    bool IsSetUp() const { return m_setUp; }

    // Data handed in before the page is first shown.
    QString leadText;
    bool annotation = true;
    ChannelSelection selection;
    ChannelLabels labels;
    // The lead text the page results in (after Apply).
    QString resultLeadText;

    // Sets the page up from its data, once.
    void SetUp();
    // Unchecks every channel.
    void ClearSelection();
    // Takes the controls into the data.
    void Apply();

    QListWidget* ChannelList() const { return m_list; }
    QGroupBox* AnnotationGroup() const { return m_annotationGroup; }
    QLineEdit* LeadTextEdit() const { return m_leadEdit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    DocumentId m_document;
    bool m_initialised = false;
    bool m_setUp = false;
    QListWidget* m_list;
    QGroupBox* m_annotationGroup;
    QLineEdit* m_leadEdit;
};

class CEngGraphSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit CEngGraphSetupDialog(QWidget* parent = nullptr);
    ~CEngGraphSetupDialog() override;

    // The graph's settings before, and (after OK) the ones chosen.
    void SetSettings(const EngGraphSettings& settings);
    EngGraphSettings Settings() const { return m_settings; }
    // The graph whose per-document maps the pages write into.
    void SetDocuments(EngGraphModel* model) { m_model = model; }

    // Fills the controls (on first show).
    void InitDialog();
    // The smallest record count of the open documents, 0 when unknown.
    int SmallestRecordCount() const;

    const QList<CDocumentPage*>& Pages() const { return m_pages; }
    QTabWidget* PageSheet() const { return m_sheet; }
    QGroupBox* TitleGroup() const { return m_titleGroup; }
    QLineEdit* TitleEdit() const { return m_titleEdit; }
    QComboBox* LineWidthBox() const { return m_lineWidth; }
    QComboBox* AveragingBox() const { return m_averaging; }
    QCheckBox* NoShadowsCheck() const { return m_noShadows; }
    QCheckBox* LegendCheck() const { return m_legend; }
    QGroupBox* ManualScaleGroup() const { return m_scaleGroup; }
    QLineEdit* YMaxEdit() const { return m_yMax; }
    QLineEdit* YMinEdit() const { return m_yMin; }
    QGroupBox* FixedTimeGroup() const { return m_timeGroup; }
    QDateEdit* StartDate() const { return m_startDate; }
    QTimeEdit* StartTime() const { return m_startTime; }
    QDateEdit* EndDate() const { return m_endDate; }
    QTimeEdit* EndTime() const { return m_endTime; }
    CHoverBitmapButton* ClearButton() const { return m_clear; }
    QLabel* Heading() const { return m_heading; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addPage(const DocumentEntry& entry, const QString& title);
    void message(const QString& text);

    EngGraphSettings m_settings;
    EngGraphModel* m_model = nullptr;
    bool m_initialised = false;
    QList<CDocumentPage*> m_pages;

    QLabel* m_heading;
    QGroupBox* m_titleGroup;
    QLineEdit* m_titleEdit;
    QComboBox* m_lineWidth;
    QComboBox* m_averaging;
    QCheckBox* m_noShadows;
    QCheckBox* m_legend;
    QGroupBox* m_scaleGroup;
    QLineEdit* m_yMax;
    QLineEdit* m_yMin;
    QGroupBox* m_timeGroup;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    QTabWidget* m_sheet;
    CHoverBitmapButton* m_clear;
};

inline constexpr const char* kDecimationTip = "Tip:  Check this box to disable decimation on large series.";
