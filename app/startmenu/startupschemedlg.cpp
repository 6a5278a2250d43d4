/*
 * Shows and stores the start-up scheme: whether a new document opens at start-up, and the default
 * serial-port set-up kept under "KVBDef" in the user data folder or a test's override folder.
 * exec() runs OnInitDialog first, which makes the hidden serial bridge once, loads the stored
 * set-up when its ".css" file exists and fills the fields. Configure opens the bridge's port
 * dialog and refreshes the port and device fields; OK stores the bridge set-up and writes the
 * check box as "EmptyDocument" under the current user's start-up key. RunStartupSettings seeds the
 * choice from the process-wide flag and takes it back only on OK.
 */
#include "startmenu/startupschemedlg.h"

#include "devices/serialbridge.h"
#include "dialogs/dialogheading.h"
#include "document/appglobals.h"
#include "listkit/widgets/controlid.h"
#include "listkit/wizardhost/colorbitmapbutton.h"
#include "mainframe/datafolder.h"
#include "marlogapp.h"
#include "platform/registry.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Key colour: the Configure bitmap is filled with it, and SetBitmap is told to treat it as
// transparent.
constexpr QRgb kTransparent = qRgb(0, 128, 128);

// The "Configure" button's picture: a small plug on the transparent colour.
QImage ConfigureBitmap()
{
    // RGB32 carries no alpha, so transparency rests on the key colour alone.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(kTransparent);
    QPainter painter(&image);
    painter.fillRect(3, 5, 8, 6, QColor(64, 64, 64));
    painter.fillRect(11, 6, 3, 1, QColor(160, 160, 160));
    painter.fillRect(11, 9, 3, 1, QColor(160, 160, 160));
    painter.fillRect(0, 7, 3, 2, QColor(0, 0, 0));
    return image;
}
} // namespace

QString& CStartupSchemeDlg::SetupFolderOverride()
{
    // Empty by default, which makes SetupFile use the user data folder.
    static QString folder;
    return folder;
}

CStartupSchemeDlg::CStartupSchemeDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Application startup configuration"));
    // Fixed size, because every control below is placed by absolute geometry.
    setFixedSize(340, 250);
    // The heading on top; the controls below at fixed places, as on the
    // dialog's template, so that the frame group finds what lies inside it.
    auto* headingHost = new QWidget(this);
    headingHost->setGeometry(0, 0, 340, 48);
    auto* headingLayout = new QVBoxLayout(headingHost);
    AddDialogHeading(this, headingLayout, QStringLiteral("Default Startup Scheme"), 14);

    auto* frame = new QGroupBox(this);
    frame->setGeometry(10, 64, 320, 130);
    // Id 1065 is how UpdateFields attaches the frame group to this box.
    SetControlId(frame, 1065);

    m_openNew = new QCheckBox(QStringLiteral("Open new document at startup"), this);
    m_openNew->setGeometry(20, 56, 220, 18); // on the frame's border
    SetControlId(m_openNew, 1061);

    auto* portLabel = new QLabel(QStringLiteral("COM Port:"), this);
    portLabel->setGeometry(24, 88, 90, 20);
    m_port = new QLineEdit(this);
    m_port->setReadOnly(true);
    m_port->setGeometry(120, 88, 196, 22);
    // Port and device fields are read-only; they change only through ShowDefaultPort after a load
    // or a Configure.
    SetControlId(m_port, 1063);

    auto* deviceLabel = new QLabel(QStringLiteral("Device type:"), this);
    deviceLabel->setGeometry(24, 118, 90, 20);
    m_device = new QLineEdit(this);
    m_device->setReadOnly(true);
    m_device->setGeometry(120, 118, 196, 22);
    SetControlId(m_device, 1062);

    m_configure = new CColorBitmapButton(this);
    m_configure->setText(QStringLiteral("Configure"));
    m_configure->setGeometry(120, 152, 110, 26);
    SetControlId(m_configure, 1064);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(150, 214, 84, 26);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(246, 214, 84, 26);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires on user clicks and not on setChecked, so UpdateFields setting the box does not
    // reach OnOpenNewDocumentClicked.
    connect(m_openNew, &QCheckBox::clicked, this, [this] { OnOpenNewDocumentClicked(); });
    connect(m_configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
}

CStartupSchemeDlg::~CStartupSchemeDlg() = default;

QString CStartupSchemeDlg::SetupFile() const
{
    // The folder is joined straight to "KVBDef", so it needs its trailing separator: "/data/"
    // gives "/data/KVBDef".
    const QString folder = SetupFolderOverride().isEmpty() ? UserDataFolder() : SetupFolderOverride();
    return folder + QStringLiteral("KVBDef");
}

int CStartupSchemeDlg::exec()
{
    // OnInitDialog runs on every exec, so a second exec resets port and device to "None" before
    // reloading; the bridge itself is made only once.
    OnInitDialog();
    return QDialog::exec();
}

void CStartupSchemeDlg::OnInitDialog()
{
    m_configure->SetBitmap(ConfigureBitmap(), 16, 16, kTransparent);
    m_configure->SetImagePos(5, -1);
    m_configure->SetTextPos(-1, -1);

    m_strPort = QStringLiteral("None");
    m_strDevice = QStringLiteral("No device connected");
    if (!m_bridge) {
        // The bridge is a hidden child of the dialog and is destroyed with it; Create's result is
        // kept, and a failure is not retried on a later exec.
        m_bridge = new CSerialBridge(this);
        SetControlId(m_bridge, SerialBridgeControlId);
        m_bridge->setObjectName(QStringLiteral("SerialBridge"));
        m_bridge->hide();
        m_bridgeCreated = m_bridge->Create();
    }
    // Without the bridge the fields still show "None" and the check box state, but Configure and
    // OK's store then do nothing.
    if (!m_bridgeCreated) {
        marlog::ui::ShowMessageBox(QStringLiteral("Cannot create SerialBridge\nActiveX possibly not registered"),
            QStringLiteral("Data Reading Program 7413"), MB_OK | MB_ICONERROR, this);
        UpdateFields();
        return;
    }
    // Until the dialog is first confirmed there is no default set-up: the
    // fields keep "None" rather than greet the user with a load failure.
    if (QFileInfo::exists(SetupFile() + QStringLiteral(".css")) && m_bridge->LoadSetup(SetupFile()))
        ShowDefaultPort();
    UpdateFields();
}

void CStartupSchemeDlg::UpdateFields()
{
    m_openNew->setChecked(m_bOpenNewDocument);
    m_port->setText(m_strPort);
    m_device->setText(m_strDevice);
    // Attaches the frame group by id on each update, then enables or greys the controls inside the
    // frame to match the check box.
    m_group.Attach(this, 1065);
    m_group.EnableControls(m_bOpenNewDocument);
}

void CStartupSchemeDlg::ShowDefaultPort()
{
    // Only the first installed port is shown; an empty list or an empty first name resets both
    // fields to their defaults.
    const QStringList ports = m_bridge ? m_bridge->GetInstalledPorts() : QStringList();
    if (!ports.isEmpty() && !ports.first().isEmpty()) {
        m_strPort = ports.first();
        m_strDevice = m_bridge->GetInstalledDevice(m_strPort);
    } else {
        m_strPort = QStringLiteral("None");
        m_strDevice = QStringLiteral("No device connected");
    }
    m_port->setText(m_strPort);
    m_device->setText(m_strDevice);
}

void CStartupSchemeDlg::OnOpenNewDocumentClicked()
{
    // Only the group's enabled state follows the click; nothing is stored until OK.
    m_bOpenNewDocument = m_openNew->isChecked();
    m_group.EnableControls(m_bOpenNewDocument);
}

void CStartupSchemeDlg::OnConfigure()
{
    // The check box is read before the early return, so the choice is kept even when the bridge
    // could not be made.
    m_bOpenNewDocument = m_openNew->isChecked();
    if (!m_bridgeCreated)
        return;
    m_bridge->ShowPortSetupDialog();
    // Refreshes the fields after the port dialog closes, whatever the user chose in it.
    ShowDefaultPort();
}

void CStartupSchemeDlg::accept()
{
    // Without the serial-port control there is no set-up to store; the
    // scheme is still written.
    if (m_bridgeCreated)
        m_bridge->StoreSetup(SetupFile());
    m_bOpenNewDocument = m_openNew->isChecked();
    // When the key cannot be opened it is created; if both fail nothing is written, yet the dialog
    // still closes as accepted.
    RegistryKey key;
    if (!key.open(Hive::CurrentUser, QString::fromLatin1(StartupKeyPath), false))
        key.create(Hive::CurrentUser, QString::fromLatin1(StartupKeyPath));
    if (key.isOpen())
        key.setDword(QStringLiteral("EmptyDocument"), m_bOpenNewDocument ? 1 : 0);
    key.close();
    QDialog::accept();
}

void RunStartupSettings(QWidget* parent)
{
    CStartupSchemeDlg dialog(parent);
    // The dialog starts from the process-wide flag; on Cancel the flag keeps its value and
    // accept's writes are skipped.
    dialog.m_bOpenNewDocument = g_bEmptyDocument != FALSE;
    if (dialog.exec() == QDialog::Accepted)
        g_bEmptyDocument = dialog.m_bOpenNewDocument ? TRUE : FALSE;
}
