/*
 * Runs a fixed-size modal wizard. The constructor builds the controls from the template, and the
 * first show creates every page window over the hidden frame and shows page 0. Next, Back and
 * Cancel move through the pages. Leaving a page requires its UpdateData(true) to succeed. Finish
 * asks every page in order, then destroys the page windows and accepts. Cancel, Escape and closing
 * destroy the windows and reject without taking any data.
 */
#include "wizardhostdlg.h"

#include "listkit/widgets/controlid.h"
#include "platform/processwide.h"
#include "platform/ui/pictures.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The host's template in pixels (319 by 198 dialog units).
constexpr QSize kDialogSize(479, 322);
// The caption and the page frame share one column; Back and Next touch each other, and Cancel sits
// 6 pixels to their right.
constexpr QRect kPictureRect(10, 11, 124, 255);
constexpr QRect kCaptionRect(146, 11, 323, 18);
constexpr QRect kFrameRect(146, 34, 323, 237);
constexpr QRect kLineRect(10, 280, 459, 2);
constexpr QRect kBackRect(237, 289, 75, 23);
constexpr QRect kNextRect(312, 289, 75, 23);
constexpr QRect kCancelRect(393, 289, 75, 23);

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

} // namespace

CWizardHostDlg::CWizardHostDlg(QWidget* parent, const WizardHostTemplate& layout)
    : QDialog(parent)
    , m_layout(layout)
    , m_title(QStringLiteral("Wizard"))
{
    // The window title is replaced by m_title in OnInitDialog, so SetTitle takes effect if it is
    // called before the first show.
    setWindowTitle(QStringLiteral("Wizard"));
    buildControls();
}

// The page objects may be gone already (members of a derived wizard die
// first); their windows are children of this dialog and go with it.
CWizardHostDlg::~CWizardHostDlg() = default;

void CWizardHostDlg::buildControls()
{
    setFixedSize(kDialogSize);

    m_picture = new QLabel(this);
    m_picture->setGeometry(kPictureRect);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setPixmap(m_layout.picture.isNull() ? marlog::ui::Picture(marlog::ui::kWizardsScope, 205) : m_layout.picture);
    SetControlId(m_picture, m_layout.pictureId);

    m_caption = new CWizardCaptionButton(this);
    m_caption->setGeometry(kCaptionRect);
    SetControlId(m_caption, m_layout.captionId);

    m_frame = new QFrame(this);
    m_frame->setGeometry(kFrameRect);
    // The frame is never shown; it only supplies the rectangle every page window is placed into.
    m_frame->hide();
    SetControlId(m_frame, m_layout.frameId);

    m_line = new QFrame(this);
    m_line->setGeometry(kLineRect);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    SetControlId(m_line, m_layout.lineId);

    m_back = new QPushButton(QStringLiteral("<< Back"), this);
    m_back->setGeometry(kBackRect);
    m_back->setEnabled(false);
    // With no auto-default on Back and Cancel, Enter always goes to Next, the default button.
    m_back->setAutoDefault(false);
    SetControlId(m_back, m_layout.backId);

    m_next = new QPushButton(QStringLiteral("Next >>"), this);
    m_next->setGeometry(kNextRect);
    m_next->setDefault(true);
    SetControlId(m_next, kIdOk);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setGeometry(kCancelRect);
    m_cancel->setAutoDefault(false);
    SetControlId(m_cancel, kIdCancel);

    connect(m_next, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_back, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CWizardHostDlg::AddPage(const QString& title, CWizardPage* page, int templateId)
{
    m_pages.append(page);
    m_titles.append(title);
    m_templateIds.append(templateId);
}

CWizardPage* CWizardHostDlg::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

QString CWizardHostDlg::GetPageTitle(int index) const
{
    return index >= 0 && index < m_titles.size() ? m_titles.at(index) : QString();
}

int CWizardHostDlg::GetPageTemplateId(int index) const
{
    return index >= 0 && index < m_templateIds.size() ? m_templateIds.at(index) : 0;
}

QRect CWizardHostDlg::PageFrameRect() const
{
    return m_frame->geometry();
}

void CWizardHostDlg::setVisible(bool visible)
{
    // OnInitDialog runs before the window becomes visible, so the pages are created and page 0 is
    // shown in the first frame drawn.
    if (visible && !m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

bool CWizardHostDlg::OnInitDialog()
{
    setWindowIcon(m_layout.smallIcon.isNull() ? marlog::ui::PictureIcon(marlog::ui::kWizardsScope, 203) : m_layout.smallIcon);
    if (!m_pages.isEmpty()) {
        const QRect frame = PageFrameRect();
        for (CWizardPage* page : std::as_const(m_pages)) {
            if (!page)
                continue;
            QWidget* window = page->Create(this);
            window->setGeometry(frame);
            window->hide();
        }
        // m_current is still −1 here, so no page is asked for data before page 0 shows.
        SetActivePage(0);
    }
    setWindowTitle(m_title);
    m_back->setText(QStringLiteral("<< &Back"));
    // With fewer than two pages the first page is already the last, so the button starts as
    // Finish.
    m_next->setText(m_pages.size() < 2 ? QStringLiteral("&Finish") : QStringLiteral("&Next >>"));
    m_cancel->setText(QStringLiteral("&Cancel"));
    return true;
}

bool CWizardHostDlg::SetActivePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return false;
    // On the first switch there is no current page and nothing is validated. A refusal returns
    // before anything changes, so the current page stays.
    if (CWizardPage* current = GetPage(m_current)) {
        if (!current->UpdateData(true))
            return false;
        if (current->Window())
            current->Window()->hide();
    }
    m_current = index;
    if (CWizardPage* page = m_pages.at(index); page && page->Window())
        page->Window()->show();
    m_caption->setText(m_titles.at(index));
    m_caption->update();
    return true;
}

void CWizardHostDlg::OnOK()
{
    const int last = int(m_pages.size()) - 1;
    // Also true with no pages (last is −1), which accepts straight away.
    if (m_current >= last) {
        // Every page's data in order; a page that refuses its values keeps
        // the wizard open on that page.
        for (int i = 0; i < m_pages.size(); ++i) {
            CWizardPage* page = m_pages.at(i);
            if (page && !page->UpdateData(true)) {
                // Jumps straight to the refusing page without asking the shown page for data, and
                // sets the button state that SetActivePage would not set.
                if (i != m_current) {
                    if (CWizardPage* shown = GetPage(m_current); shown && shown->Window())
                        shown->Window()->hide();
                    m_current = i;
                    if (page->Window())
                        page->Window()->show();
                    m_caption->setText(m_titles.at(i));
                    m_next->setText(i == last ? QStringLiteral("&Finish") : QStringLiteral("&Next >>"));
                    m_back->setEnabled(i > 0);
                }
                return;
            }
        }
        DestroyPages();
        EndDialog(QDialog::Accepted);
        return;
    }
    // If the current page refuses, m_current stays the same and the label check below sees no
    // change.
    SetActivePage(m_current + 1);
    if (m_current == last)
        m_next->setText(QStringLiteral("&Finish"));
    m_back->setEnabled(true);
}

void CWizardHostDlg::OnBack()
{
    const int last = int(m_pages.size()) - 1;
    if (m_current > 0) {
        const bool wasLast = m_current == last;
        // Going back from the last page turns Finish back into Next; a refusal by the current page
        // leaves everything as it was.
        if (SetActivePage(m_current - 1) && wasLast)
            m_next->setText(QStringLiteral("&Next >>"));
    }
    if (m_current <= 0)
        m_back->setEnabled(false);
}

void CWizardHostDlg::OnCancel()
{
    DestroyPages();
    EndDialog(QDialog::Rejected);
}

void CWizardHostDlg::DestroyPages()
{
    for (CWizardPage* page : std::as_const(m_pages))
        if (page)
            page->DestroyWindow();
}

void CWizardHostDlg::keyPressEvent(QKeyEvent* event)
{
    // A help context of 0 or less lets F1 fall through to QDialog's default handling.
    if (event->key() == Qt::Key_F1 && m_layout.helpContext > 0) {
        // The program's guide opens through the one help of the process,
        // also when this wizard runs inside a plug-in module.
        emit HelpRequested(m_layout.helpContext);
        marlog::RequestHelp(m_layout.helpContext);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
