#pragma once
// The "Graph Setup" dialog of the inter-dependency graph: the dependent
// document among the open ones (by default only those whose time tags
// match the own document's), the independent channel, the dependent
// channels, the axis of the independent channel and the chart options.
// It works on the graph's channel maps directly.
#include "tools/pairplot/core/pairmodel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class CInterDepSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit CInterDepSetupDialog(PairGraphModel* model, QWidget* parent = nullptr);

    // The chosen settings (after OK) and the dependent document's index.
    PairGraphSettings Settings() const { return m_settings; }
    int DependentDocument() const { return m_dependent; }
    bool ResetZoom() const { return m_resetZoom; }
    // True when another dependent document was picked (the graph's maps
    // then describe that document).
    bool DocumentChanged() const { return m_documentChanged; }

    // Fills the controls (once, on first show).
    void InitDialog();
    // Lists the documents that may give the dependent channels.
    void FillDocumentList();

    QLabel* Banner() const { return m_banner; }
    QLineEdit* IndependentDocumentEdit() const { return m_ownTitle; }
    QComboBox* DocumentBox() const { return m_documents; }
    QCheckBox* TimeTagCheck() const { return m_timeTag; }
    QCheckBox* LegendCheck() const { return m_legend; }
    QListWidget* IndependentList() const { return m_independent; }
    QListWidget* DependentList() const { return m_dependentList; }
    QRadioButton* XAxisRadio() const { return m_onX; }
    QRadioButton* YAxisRadio() const { return m_onY; }
    QGroupBox* TitleGroup() const { return m_titleGroup; }
    QLineEdit* TitleEdit() const { return m_titleEdit; }
    QCheckBox* LineCheck() const { return m_lines; }
    QCheckBox* ResetZoomCheck() const { return m_reset; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillDependentList();
    void onIndependentChanged(int row);
    void onDocumentChosen(int position);

    PairGraphModel* m_model;
    PairGraphSettings m_settings;
    DocumentReference m_own;
    int m_dependent = -1;
    int m_position = -1; // combo position of the dependent document
    bool m_resetZoom = false;
    bool m_documentChanged = false;
    bool m_initialised = false;
    bool m_filling = false;

    QLabel* m_banner;
    QLineEdit* m_ownTitle;
    QComboBox* m_documents;
    QCheckBox* m_timeTag;
    QCheckBox* m_legend;
    QListWidget* m_independent;
    QListWidget* m_dependentList;
    QRadioButton* m_onX;
    QRadioButton* m_onY;
    QGroupBox* m_titleGroup;
    QLineEdit* m_titleEdit;
    QCheckBox* m_lines;
    QCheckBox* m_reset;
};
