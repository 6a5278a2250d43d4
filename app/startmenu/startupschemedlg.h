#pragma once
// "Application startup configuration": whether the program opens a new
// document at start-up or shows the start menu, and the default serial
// port set-up ("KVBDef" in the program directory) that new documents use.
#include <QDialog>

#include "listkit/widgets/framegroup.h"

class CColorBitmapButton;
class CSerialBridge;
class QCheckBox;
class QLineEdit;

inline constexpr const char* StartupKeyPath = "SOFTWARE\\Tolvane Instruments\\KVB Reader 7413\\Startup";

class CStartupSchemeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStartupSchemeDlg(QWidget* parent = nullptr);
    ~CStartupSchemeDlg() override;

    int exec() override;
    void accept() override;

    // Set by the caller before the run and taken back after OK.
    bool m_bOpenNewDocument = false;
    QString m_strPort;
    QString m_strDevice;

    QCheckBox* OpenNewDocumentBox() const { return m_openNew; }
    QLineEdit* PortField() const { return m_port; }
    QLineEdit* DeviceField() const { return m_device; }
    CColorBitmapButton* ConfigureButton() const { return m_configure; }
    CSerialBridge* SerialBridge() const { return m_bridge; }

    // The folder that holds "KVBDef"; the program directory unless a test
    // sets another.
    static QString& SetupFolderOverride();

private:
    void OnInitDialog();
    void OnOpenNewDocumentClicked();
    void OnConfigure();
    void ShowDefaultPort();
    void UpdateFields();
    QString SetupFile() const;

    QCheckBox* m_openNew = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_device = nullptr;
    CColorBitmapButton* m_configure = nullptr;
    CSerialBridge* m_bridge = nullptr;
    bool m_bridgeCreated = false;
    CFrameGroup m_group;
};

// Runs the dialog for the main frame's Setting > Startup and takes the
// choice into the process-wide start-up scheme.
void RunStartupSettings(QWidget* parent);
