/*
 * The import wizard's dialog: it fills the host's layout template, adds the type page and the
 * setup page, and lets OnOK act as Next on the first page and as Finish on the last.
 */
#include "importwizarddlg.h"

#include "wizards/common/wizardmessages.h"
#include "wizards/common/wizardplugin.h"

#include "platform/ui/pictures.h"
#include "platform/ui/messagebox.h"

#include <QPushButton>

WizardHostTemplate CImportWizardDlg::ImportLayout()
{
    WizardHostTemplate t;
    t.templateId = 102;
    t.backId = 1008;
    t.lineId = 1006;
    t.captionId = 1007;
    t.frameId = 1009;
    t.pictureId = 1011;
    t.picture = marlog::ui::Picture(marlog::ui::kWizardsScope, 205); // bitmap 205
    t.smallIcon = QIcon(marlog::wizards::WizardIcon(16));                 // icon 203
    return t;
}

CImportWizardDlg::CImportWizardDlg(QWidget* parent)
    : CWizardHostDlg(parent, ImportLayout())
{
    SetTitle(QStringLiteral("KVB Import Wizard"));
    AddPage(QStringLiteral("Start\tSelect the type of import you will perform"), &m_typePage, 206);
    AddPage(QStringLiteral("ASCII Import\tSetup parameters"), &m_setupPage, 204);
}

void CImportWizardDlg::OnOK()
{
    // On the first page, OK works as Next. The 6237 type shows a message and closes as accepted,
    // and Run imports only for the general ASCII type.
    if (GetCurrentPage() == 0) {
        m_typePage.UpdateData(true);
        if (m_typePage.m_type == CImportTypePage::Program6237) {
            marlog::wizards::WizardMessageBox(QString::fromLatin1(kImportWizardCaption),
                                              QStringLiteral("This section has not been implemented"),
                                              MB_OK | MB_ICONEXCLAMATION);
            DestroyPages();
            EndDialog(QDialog::Accepted);
            return;
        }
        if (GetPageCount() > 1) {
            SetActivePage(1);
            // Next turns into Finish only when the setup page is the last page.
            if (GetCurrentPage() == GetPageCount() - 1)
                NextButton()->setText(QStringLiteral("&Finish"));
            BackButton()->setEnabled(true);
        }
        return;
    }
    // Every page saves its widgets before the pages are destroyed, so the fields Run reads after
    // exec hold the user's choices.
    for (int i = 0; i < GetPageCount(); ++i)
        GetPage(i)->UpdateData(true);
    DestroyPages();
    EndDialog(QDialog::Accepted);
}
