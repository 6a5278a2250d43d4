/*
 * Wraps the station library tree in a widget that a host can embed directly or create through the
 * component runtime as an object answering IControlWindow. The constructor sends library message
 * boxes to the platform box, builds the tree and passes on its drag and hand-over signals, and
 * resizing keeps the tree covering the widget. LoadLibrary first seeds missing library files from
 * an installation folder, then has the tree read them. The folder can be overridden for the whole
 * process. The class object and the registration map the same two class ids to ControlObject
 * wrappers: one around the control and one around an empty property page.
 */
#include "library/ui/sitebrowserctrl.h"
#include "library/ui/stationlibrarytree.h"

#include "library/libraryfiles.h"
#include "library/librarymessages.h"

#include "interfaces/icontrolwindow.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString& installationFolder()
{
    // Function-local static, so there is one folder per process. It stays empty until
    // SetSiteBrowserInstallationFolder writes it.
    static QString folder;
    return folder;
}

QString InstallationFolder()
{
    if (!installationFolder().isEmpty())
        return installationFolder();
    // Fallback when no folder was set. For an executable in /opt/x/bin this gives
    // /opt/x/bin/../share/marlog, the share/marlog folder beside bin.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/marlog"));
}

void UseLibraryMessageBoxes()
{
    // Each control construction installs the presenter again. The lambda captures nothing, so
    // every call installs the same behaviour.
    marlog::library::SetLibraryBoxPresenter([](const QString& text, const QString& caption, unsigned type) {
        return marlog::ui::ShowMessageBox(text, caption, type);
    });
}

template <class Window>
class ControlObject : public ComObject<IControlWindow> {
public:
    // m_window is a QPointer, so it reads null once the window was deleted elsewhere, for example
    // by its parent widget; deleting null then does nothing.
    ~ControlObject() override { delete m_window.data(); }

    // The window is created on the first call only. Later calls reuse it and re-parent it when the
    // parent differs, so one object owns at most one window. A null out-pointer gives E_POINTER
    // before anything is created.
    HRESULT CreateControlWindow(QWidget* parent, int controlId, QWidget** window) override
    {
        if (!window)
            return E_POINTER;
        if (!m_window)
            m_window = new Window(parent);
        else if (m_window->parentWidget() != parent)
            m_window->setParent(parent);
        m_window->setProperty("controlId", controlId);
        m_window->setVisible(true);
        *window = m_window.data();
        return S_OK;
    }

private:
    QPointer<Window> m_window;
};

// The property page has no controls and no properties.
class CSiteBrowserPropPage : public QWidget {
public:
    using QWidget::QWidget;
};

using SiteBrowserObject = ControlObject<CSiteBrowserCtrl>;
using SiteBrowserPropPageObject = ControlObject<CSiteBrowserPropPage>;

} // namespace

void SetSiteBrowserInstallationFolder(const QString& folder) { installationFolder() = folder; }

CSiteBrowserCtrl::CSiteBrowserCtrl(QWidget* parent) : QWidget(parent)
{
    UseLibraryMessageBoxes();
    setObjectName(QStringLiteral("SiteBrowserCtrl"));
    // The tree starts at 50x50 until the first resizeEvent gives it the control's full area.
    m_tree = new marlog::library::CStationLibraryTree(this);
    m_tree->setGeometry(0, 0, 50, 50);
    // Signal-to-signal connections, so the host sees the tree's signals as the control's own.
    connect(m_tree, &marlog::library::CStationLibraryTree::ImageListActive, this, &CSiteBrowserCtrl::ImageListActive);
    connect(m_tree, &marlog::library::CStationLibraryTree::ImageListPassive, this, &CSiteBrowserCtrl::ImageListPassive);
    connect(m_tree, &marlog::library::CStationLibraryTree::StationOnClipboard, this,
            &CSiteBrowserCtrl::StationOnClipboard);
}

CSiteBrowserCtrl::~CSiteBrowserCtrl() = default;

void CSiteBrowserCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tree's own border sits outside the control's top and left edge.
    const QRect r = rect();
    // Example: a 200x100 control gives the tree (-2, -2, 202, 102), so its right and bottom edges
    // still end at 200 and 100.
    m_tree->setGeometry(r.left() - 2, r.top() - 2, r.width() + 2, r.height() + 2);
}

bool CSiteBrowserCtrl::AddStationToLibrary(IUnknown* station)
{
    return m_tree->addStationToLibrary(station);
}

void CSiteBrowserCtrl::StoreLibrary(const QString& folder)
{
    m_tree->storeLibrary(folder);
}

void CSiteBrowserCtrl::LoadLibrary(const QString& folder)
{
    // Seeding runs first, so the tree's load finds every file it reads, whether copied or newly
    // created.
    marlog::library::SeedLibraryFolder(folder, InstallationFolder());
    m_tree->loadLibrary(folder);
}

void CSiteBrowserCtrl::AboutBox()
{
    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("About SiteBrowser"));
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(QStringLiteral("SiteBrowser Control, Version 1.0"), &dlg));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    layout->addWidget(buttons);
    // Modal and on the stack. The label, layout and buttons are children of dlg and go with it
    // when the function returns.
    dlg.exec();
}

CSiteBrowserCtrl* CreateSiteBrowserCtrl(QWidget* parent)
{
    return new CSiteBrowserCtrl(parent);
}

HRESULT SiteBrowserGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    marlog::com::CreateInstanceFn create = nullptr;
    // Any other class id returns CLASS_E_CLASSNOTAVAILABLE with *ppv already set to null.
    if (clsid == SiteBrowserCtrlClsid)
        create = &marlog::com::CreateInstanceOf<SiteBrowserObject>;
    else if (clsid == SiteBrowserPropPageClsid)
        create = &marlog::com::CreateInstanceOf<SiteBrowserPropPageObject>;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    ComPtr<IClassFactory> factory(marlog::com::NewClassFactory(create), false);
    // A null factory is reported as E_OUTOFMEMORY; otherwise QueryInterface decides whether riid
    // is answered.
    return factory ? factory->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
}

void RegisterSiteBrowserClasses()
{
    // Uses the same creators as SiteBrowserGetClassObject, so both ways of creating the classes
    // build the same objects.
    marlog::com::RegisterComClass({QString::fromLatin1(SiteBrowserCtrlProgId), SiteBrowserCtrlClsid,
                                   &marlog::com::CreateInstanceOf<SiteBrowserObject>});
    marlog::com::RegisterComClass({QString::fromLatin1(SiteBrowserPropPageProgId), SiteBrowserPropPageClsid,
                                   &marlog::com::CreateInstanceOf<SiteBrowserPropPageObject>});
}
