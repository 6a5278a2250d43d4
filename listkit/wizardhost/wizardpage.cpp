/*
 * Builds the page's window around the lasting page object: Create discards any old window, builds
 * the controls, then fills them from the members.
 */
#include "wizardpage.h"

CWizardPage::~CWizardPage()
{
    DestroyWindow();
}

QWidget* CWizardPage::Create(QWidget* parent)
{
    DestroyWindow();
    m_window = new QWidget(parent);
    OnInitPage(m_window);
    DoDataExchange(false);
    return m_window;
}

void CWizardPage::DestroyWindow()
{
    delete m_window.data();
    m_window = nullptr;
}

bool CWizardPage::UpdateData(bool save)
{
    if (!m_window)
        return true;
    return DoDataExchange(save);
}
