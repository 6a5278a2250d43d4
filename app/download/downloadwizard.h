#pragma once
// The KVB download wizard: one page of steps (attach a port, enter the
// deployment information, show the incoming records, reset and download
// from the first record) in front of the download of a document.
#include "listkit/wizardhost/wizardhostdlg.h"
#include "listkit/wizardhost/wizardpage.h"

class CMarlogDoc;
class QCheckBox;

namespace wizardtext {
inline constexpr const char* Overwrite = "The document already contains data.\nOverwrite?";
inline constexpr const char* MovePort =
    "This document is not attached to a COM port.\nThe document \"%1\" is attached to %2.\n"
    "Would you like to move %2 to this document?";
inline constexpr const char* NoPort = "No COM port was selected.  The wizard cannot continue";
inline constexpr const char* Caption = "KVB download wizard";
} // namespace wizardtext

class CDownloadOptionsPage : public CWizardPage {
public:
    static constexpr int TemplateId = 106;
    // Check boxes, in the page's order: port set-up (1037), deployment
    // information (1039), incoming records (1040), reset and download (1038).
    bool m_bOpenPort = false;
    bool m_bManualLog = false;
    bool m_bShowRecords = false;
    bool m_bResetAndDownload = true;

protected:
    void OnInitPage(QWidget* window) override;
    bool DoDataExchange(bool save) override;

private:
    QCheckBox* Box(int id) const;
};

class CDownloadWizard : public CWizardHostDlg {
    Q_OBJECT
public:
    explicit CDownloadWizard(QWidget* parent = nullptr);
    CDownloadOptionsPage& Options() { return m_options; }

private:
    CDownloadOptionsPage m_options;
};

// The wizard on a document, from the overwrite question to the commands
// it leaves for the document's raw data view.
void RunDownloadWizard(CMarlogDoc* document);
