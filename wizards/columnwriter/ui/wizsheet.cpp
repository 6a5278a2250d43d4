/*
 * Drives the wizard's page sequence. AddPage registers pages in order, showing the sheet activates
 * page 0, and each Press method moves the active index only after the current page accepts leaving
 * through OnWizardNext or OnWizardBack and then OnKillActive. Activate builds a page's controls on
 * its first showing and reloads them from the members each time, then lets the page offer its
 * buttons with SetWizardButtons, whose mask also gates every Press method. Finish accepts the
 * dialog once the active page's values pass OnKillActive, while Cancel rejects it without calling
 * any page.
 */
#include "wizsheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CWizPropertyPage::CWizPropertyPage(int templateId)
    : m_templateId(templateId)
{
}

void CWizPropertyPage::Activate()
{
    // On the first showing OnInitDialog must build the controls before UpdateData(false) can fill
    // them; later showings only refill, so values kept in the members reappear.
    if (!m_built) {
        m_built = true;
        OnInitDialog();
        UpdateData(false);
    } else {
        UpdateData(false);
    }
    // Runs last, when the controls already hold the members' values.
    OnSetActive();
}

CWizSheet::CWizSheet(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setMinimumSize(600, 420);
    auto* layout = new QVBoxLayout(this);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_back = new QPushButton(QStringLiteral("< &Back"), this);
    m_next = new QPushButton(QStringLiteral("&Next >"), this);
    m_finish = new QPushButton(QStringLiteral("&Finish"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : { m_back, m_next, m_finish, m_cancel }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &CWizSheet::PressBack);
    connect(m_next, &QPushButton::clicked, this, &CWizSheet::PressNext);
    connect(m_finish, &QPushButton::clicked, this, &CWizSheet::PressFinish);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Before any page is active only Next is offered; each page's OnSetActive may replace this.
    SetWizardButtons(Next);
}

void CWizSheet::AddPage(CWizPropertyPage* page)
{
    // The back pointer is what Sheet() returns to the page.
    page->m_sheet = this;
    m_pages.append(page);
    m_stack->addWidget(page);
}

void CWizSheet::SetWizardButtons(int buttons)
{
    m_buttons = buttons;
    m_back->setEnabled(buttons & Back);
    // Finish takes the place of Next.
    m_next->setVisible(!(buttons & Finish));
    m_next->setEnabled(buttons & Next);
    m_finish->setVisible(buttons & Finish);
    (buttons & Finish ? m_finish : m_next)->setDefault(true);
}

void CWizSheet::setVisible(bool visible)
{
    // Only the first showing picks page 0; m_active then stays at or above 0, so hiding and
    // showing again keeps the current page. With no pages nothing is activated and ActivePage()
    // stays null.
    if (visible && m_active < 0 && !m_pages.isEmpty())
        setActive(0);
    QDialog::setVisible(visible);
}

void CWizSheet::setActive(int index)
{
    // Built before it is shown, so that its controls show with it.
    m_active = index;
    m_pages.at(index)->Activate();
    m_stack->setCurrentIndex(index);
}

void CWizSheet::PressNext()
{
    CWizPropertyPage* page = ActivePage();
    // A press is ignored when the mask lacks Next or the active page is the last, so neither a
    // click nor a direct call can run past the end.
    if (!page || !(m_buttons & Next) || m_active + 1 >= m_pages.size())
        return;
    // OnWizardNext runs before OnKillActive saves the values; false from either keeps the page and
    // the index.
    if (!page->OnWizardNext() || !page->OnKillActive())
        return;
    setActive(m_active + 1);
}

void CWizSheet::PressBack()
{
    CWizPropertyPage* page = ActivePage();
    // Page 0 has nowhere to go back to, whatever the mask says.
    if (!page || !(m_buttons & Back) || m_active <= 0)
        return;
    if (!page->OnWizardBack() || !page->OnKillActive())
        return;
    setActive(m_active - 1);
}

void CWizSheet::PressFinish()
{
    CWizPropertyPage* page = ActivePage();
    if (!page || !(m_buttons & Finish))
        return;
    // Finish still saves the active page; a failed range check keeps the dialog open instead of
    // accepting it.
    if (!page->OnKillActive())
        return;
    accept();
}
