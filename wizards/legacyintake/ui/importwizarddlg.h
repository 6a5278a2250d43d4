#pragma once
// The import wizard's dialog: the wizard host on the library's own layout,
// whose Next on the first page stops at once for the file type that has no
// reader.
#include "wizards/legacyintake/ui/importpages.h"

#include "listkit/wizardhost/wizardhostdlg.h"

inline constexpr const char* kImportWizardCaption = "Import Wizard COM";

class CImportWizardDlg : public CWizardHostDlg {
    Q_OBJECT
public:
    explicit CImportWizardDlg(QWidget* parent = nullptr);

    // Template 102 of the import library.
    static WizardHostTemplate ImportLayout();

    CImportTypePage m_typePage;
    CImportSetupPage m_setupPage;

protected:
    void OnOK() override;
};
