#pragma once
// A page of a wizard host: an object that keeps the page's data and, while
// the wizard runs, a child window showing them. The object belongs to the
// wizard that registered it and outlives the window, so the wizard reads
// the page's members after the dialog has closed.
#include <QPointer>
#include <QWidget>

class CWizardPage {
public:
    CWizardPage() = default;
    virtual ~CWizardPage();
    CWizardPage(const CWizardPage&) = delete;
    CWizardPage& operator=(const CWizardPage&) = delete;

    // Creates the window as a child of parent: OnInitPage builds the
    // controls, then UpdateData(false) shows the members in them.
    QWidget* Create(QWidget* parent);
    // Destroys the window; the members stay.
    void DestroyWindow();
    QWidget* Window() const { return m_window; }

    // Moves the data between members and controls: save = true takes the
    // controls' values into the members after checking them; false when a
    // value is refused (the page has shown why and keeps the focus).
    // Does nothing (true) while the page has no window.
    bool UpdateData(bool save);

protected:
    virtual void OnInitPage(QWidget* window) = 0;
    virtual bool DoDataExchange(bool save) { return true; }

private:
    QPointer<QWidget> m_window;
};
