#pragma once
// The two pages of the import wizard: the kind of file, and the reading
// parameters (start field, append or replace).
#include "listkit/wizardhost/wizardpage.h"

class QButtonGroup;
class QComboBox;

// Template 206: "General ASCII File" (index 0) or "Date Reading Program
// 6237 File" (index 1).
class CImportTypePage : public CWizardPage {
public:
    enum { GeneralAscii = 0, Program6237 = 1 };
    int m_type = GeneralAscii;

protected:
    void OnInitPage(QWidget* window) override;
    bool DoDataExchange(bool save) override;

private:
    QButtonGroup* m_group = nullptr;
};

// Template 204: the field a record starts at (0 to 15) and the appending
// method (0 clears the old records, 1 appends).
class CImportSetupPage : public CWizardPage {
public:
    int m_startField = 0;
    int m_appendMethod = 0;

protected:
    void OnInitPage(QWidget* window) override;
    bool DoDataExchange(bool save) override;

private:
    QComboBox* m_fields = nullptr;
    QButtonGroup* m_method = nullptr;
};
