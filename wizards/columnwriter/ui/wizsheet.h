#pragma once
// The export wizard's sheet: pages shown one at a time with Back, Next,
// Finish and Cancel, each page choosing which of them it offers. A page's
// window is built the first time it is shown and reloaded from the
// members whenever it is shown again.
#include <QDialog>
#include <QList>

class QPushButton;
class QStackedWidget;

class CWizSheet;

class CWizPropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit CWizPropertyPage(int templateId);

    CWizSheet* Sheet() const { return m_sheet; }
    int TemplateId() const { return m_templateId; }
    bool IsBuilt() const { return m_built; }

    // Called by the sheet.
    void Activate();
    // Leaving the page: false keeps it.
    virtual bool OnWizardNext() { return true; }
    virtual bool OnWizardBack() { return true; }
    // Takes the controls' values into the members (with the range checks);
    // false keeps the page.
    virtual bool OnKillActive() { return UpdateData(true); }

protected:
    // Builds the controls, once.
    virtual void OnInitDialog() = 0;
    // Offers the page's buttons; default: nothing changes.
    virtual void OnSetActive() { }
    virtual bool UpdateData(bool save) { return true; }

private:
    friend class CWizSheet;
    CWizSheet* m_sheet = nullptr;
    int m_templateId;
    bool m_built = false;
};

class CWizSheet : public QDialog {
    Q_OBJECT
public:
    enum Buttons { Back = 0x1, Next = 0x2, Finish = 0x4 };

    explicit CWizSheet(const QString& title, QWidget* parent = nullptr);

    void AddPage(CWizPropertyPage* page);
    int PageCount() const { return int(m_pages.size()); }
    CWizPropertyPage* Page(int index) const { return m_pages.value(index); }
    int ActiveIndex() const { return m_active; }
    CWizPropertyPage* ActivePage() const { return Page(m_active); }
    void SetWizardButtons(int buttons);
    int WizardButtons() const { return m_buttons; }

    QPushButton* BackButton() const { return m_back; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* FinishButton() const { return m_finish; }
    QPushButton* CancelButton() const { return m_cancel; }

    void setVisible(bool visible) override;

    // The buttons' actions.
    void PressBack();
    void PressNext();
    void PressFinish();

private:
    void setActive(int index);

    QStackedWidget* m_stack;
    QList<CWizPropertyPage*> m_pages;
    int m_active = -1;
    int m_buttons = 0;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
    QPushButton* m_cancel;
};
