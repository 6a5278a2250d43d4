/*
 * Builds the Control Center as a dock widget that holds a tab window with a "Stations" page and a
 * "Tooling" page. The station library control comes from a process-wide factory installed through
 * SetStationsFactory; without a factory, the Stations page stays an empty widget. The control is
 * driven by name through its meta-object. LoadLibrary runs at creation and StoreLibrary runs once
 * at close, and the control's StationOnClipboard signal becomes a WM_STATION_TRANSFER message
 * posted to the main window. CCCBar::Create must follow construction, and it fails when the
 * factory returns no control.
 */
#include "ccbar.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"

#include "addinctrl.h"
#include "mainframe/datafolder.h"
#include "mainframe/frameaccess.h"
#include "mainframe/mainframe.h"
#include "resources/appresources.h"

#include "listkit/widgets/controlid.h"
#include "platform/stationtokens.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QDir>
#include <QStandardPaths>

#include <QCloseEvent>
#include <QVBoxLayout>

namespace {
// A function-local static, so the factory object is constructed on first use by either the setter
// or Create.
CCCTabWnd::StationsFactory& stationsFactory()
{
    static CCCTabWnd::StationsFactory f;
    return f;
}
} // namespace

void CCCTabWnd::SetStationsFactory(StationsFactory factory)
{
    stationsFactory() = std::move(factory);
}

bool CCCTabWnd::HasStationsFactory()
{
    // An empty std::function converts to false, so this reports whether a factory was installed.
    return bool(stationsFactory());
}

CCCTabWnd::CCCTabWnd(QWidget* parent) : QTabWidget(parent)
{
    SetControlId(this, CCTabWndId);
    setTabPosition(QTabWidget::South);
}

CCCTabWnd::~CCCTabWnd()
{
    // Stores the library here unless the main frame already did so as it closed.
    StoreLibrary();
}

void CCCTabWnd::StoreLibrary()
{
    if (m_libraryStored)
        return;
    // The flag is set before the call, so the main frame's request and the destructor's together
    // write the files at most once.
    m_libraryStored = true;
    // The method is looked up by signature first, so a control that lacks it is skipped instead of
    // invoked.
    if (m_library && m_library->metaObject()->indexOfMethod("StoreLibrary(QString)") >= 0)
        QMetaObject::invokeMethod(m_library, "StoreLibrary", Q_ARG(QString, UserDataFolder()));
}


void CCCTabWnd::OnStationOnClipboard(int token)
{
    if (token == 0)
        return;
    // The message is posted rather than sent, so the main frame handles it later. The token
    // travels as the text that StationTransferText makes of it.
    PostWindowMessage(marlog::ui::MainWindow(), WM_STATION_TRANSFER, 0, 0,
        QVariant(marlog::StationTransferText(token)));
}

bool CCCTabWnd::Create()
{
    InitMarlogResources();
    m_addIn = new CAddInCtrl(this);
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowStatusText(QStringLiteral("Loading ActiveX objects..."));
    m_stations = new QWidget(this);
    if (stationsFactory()) {
        m_library = stationsFactory()(m_stations);
        if (!m_library) {
            marlog::ui::ShowMessageBox(
                QStringLiteral("Cannot create KVB Station Tree\nActiveX possibly not registered"),
                QStringLiteral("Data Reading Program 7413"), MB_ICONERROR | MB_OK);
            // Create returns before any tab is added, and CCCBar::Create then leaves the bar
            // without a widget.
            return false;
        }
        SetControlId(m_library, StationLibraryControlId);
        // The control's library files and its hand-over event, by name.
        const QMetaObject* meta = m_library->metaObject();
        if (meta->indexOfMethod("LoadLibrary(QString)") >= 0)
            QMetaObject::invokeMethod(m_library, "LoadLibrary", Q_ARG(QString, UserDataFolder()));
        if (meta->indexOfSignal("StationOnClipboard(int)") >= 0)
            connect(m_library, SIGNAL(StationOnClipboard(int)), this, SLOT(OnStationOnClipboard(int)));
        auto* layout = new QVBoxLayout(m_stations);
        // Zero margins let the library control fill the whole Stations page.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_library);
    }
    addTab(m_stations, AppIcon(IconStationsTab), QStringLiteral("Stations"));
    addTab(m_addIn, AppIcon(IconToolingTab), QStringLiteral("Tooling"));
    setCurrentIndex(0);
    // Stations is made current first and Tooling second, which leaves the Tooling tab current.
    setCurrentIndex(1);
    return true;
}

CCCBar::CCCBar(QWidget* parent) : QDockWidget(QStringLiteral("Control Center"), parent)
{
    SetControlId(this, CCBarId);
    setObjectName(QStringLiteral("ControlCenter"));
    SetHelpContext(this, HelpControlCenter);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
}

bool CCCBar::Create()
{
    m_tabs = new CCCTabWnd(this);
    if (!m_tabs->Create())
        return false;
    setWidget(m_tabs);
    return true;
}

void CCCBar::closeEvent(QCloseEvent* event)
{
    // The close button only hides the bar; View > Control Center shows it.
    hide();
    // Ignoring the event keeps the dock widget alive; only hide() took effect.
    event->ignore();
}
