#pragma once
// A modal wizard: a sequence of pages shown one at a time over an invisible
// page frame, with a caption strip above them and the buttons Back,
// Next/Finish and Cancel. A wizard derives from it (or builds it), owns its
// page objects, registers them with AddPage before the dialog runs and
// reads their members after exec() returned Accepted.
//
// The pages' windows are created when the dialog is first shown and
// destroyed when it ends by Finish or Cancel. Control ids (controlid.h)
// follow the dialog template the host is built on.
#include "listkit/wizardhost/wizardcaptionbutton.h"
#include "listkit/wizardhost/wizardpage.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

// The layout a host is built from: its control ids, picture and icon.
struct WizardHostTemplate {
    int templateId = 101;
    int backId = 1077;
    int lineId = 1006;
    int captionId = 1010;
    int frameId = 1076;
    int pictureId = 1078;
    QPixmap picture; // drawn at the top left; a default picture when null
    QIcon smallIcon; // the window's icon; a default icon when null
    int helpContext = 7; // what F1 asks help for; 0 = the host has no help

    // Template 101, the main program's wizards.
    static WizardHostTemplate Standard() { return WizardHostTemplate {}; }
};

class CWizardHostDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWizardHostDlg(QWidget* parent = nullptr, const WizardHostTemplate& layout = WizardHostTemplate::Standard());
    ~CWizardHostDlg() override;

    // The window title, "Wizard" until the wizard sets another.
    void SetTitle(const QString& title) { m_title = title; }
    const QString& Title() const { return m_title; }

    // Appends a page; the text before a tab of the title shows at the left
    // of the caption strip, the text after it at the right.
    void AddPage(const QString& title, CWizardPage* page, int templateId);
    // Takes the data of the current page (false when refused: the page
    // stays) and hides it, then shows the page at index with its title.
    // False also when there is no such page.
    virtual bool SetActivePage(int index);
    CWizardPage* GetPage(int index) const;
    int GetPageCount() const { return int(m_pages.size()); }
    // -1 until the first page is shown.
    int GetCurrentPage() const { return m_current; }
    QString GetPageTitle(int index) const;
    int GetPageTemplateId(int index) const;
    // Destroys the window of every page; the page objects stay.
    void DestroyPages();

    QPushButton* NextButton() const { return m_next; }
    QPushButton* BackButton() const { return m_back; }
    QPushButton* CancelButton() const { return m_cancel; }
    CWizardCaptionButton* CaptionStrip() const { return m_caption; }
    // The rectangle every page window takes, in the dialog's coordinates.
    QRect PageFrameRect() const;
    const WizardHostTemplate& Layout() const { return m_layout; }

    void setVisible(bool visible) override;

signals:
    // F1 in the wizard: the help context to open (the template's). The
    // guide opens through marlog::RequestHelp as well.
    void HelpRequested(int context);

protected:
    // Creates the page windows, shows page 0 and sets the button texts.
    // Runs once, when the dialog is first shown.
    virtual bool OnInitDialog();
    // Next or Finish.
    virtual void OnOK();
    virtual void OnBack();
    // Destroys the page windows and ends the dialog with Rejected; no page
    // data are taken.
    virtual void OnCancel();
    void reject() override { OnCancel(); }
    // F1 asks for the template's help context and is handled here.
    void keyPressEvent(QKeyEvent* event) override;
    // Ends the dialog with the result.
    void EndDialog(int result) { QDialog::done(result); }

private:
    void buildControls();

    WizardHostTemplate m_layout;
    QString m_title;
    QList<CWizardPage*> m_pages;
    QStringList m_titles;
    QList<int> m_templateIds;
    int m_current = -1;
    bool m_initialised = false;

    QLabel* m_picture = nullptr;
    QFrame* m_frame = nullptr;
    QFrame* m_line = nullptr;
    CWizardCaptionButton* m_caption = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_back = nullptr;
};
