#include "controlcenter/stationlibrary.h"

#include "controlcenter/ccbar.h"
#include "mainframe/mainframe.h"

#include "interfaces/icontrolwindow.h"
#include "platform/comruntime.h"
#include "platform/stationtokens.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace {

constexpr const char* kSiteBrowserProgId = "SITEBROWSER.SiteBrowserCtrl.1";

QPointer<QWidget>& libraryWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QWidget* CreateStationLibrary(QWidget* parent)
{
    ComPtr<IControlWindow> control;
    if (!CreateComObject(QString::fromLatin1(kSiteBrowserProgId), control) || !control)
        return nullptr;
    QWidget* window = nullptr;
    if (FAILED(control->CreateControlWindow(parent, StationLibraryControlId, &window)) || !window)
        return nullptr;
    // The window belongs to the control object, which deletes it when it
    // goes. The object goes with the page that holds the window (the tab
    // stores the library files before its children go): releasing it as
    // the window itself is destroyed would delete that window twice.
    IControlWindow* object = control.detach();
    QObject::connect(parent, &QObject::destroyed, [object] { object->Release(); });
    libraryWindow() = window;
    return window;
}

void AddStationToLibrary(std::int32_t token)
{
    QWidget* library = libraryWindow();
    const ComPtr<IUnknown> station = marlog::LookupStation(token);
    if (!library || !station)
        return;
    bool added = false;
    QMetaObject::invokeMethod(library, "AddStationToLibrary", Qt::DirectConnection, Q_RETURN_ARG(bool, added),
        Q_ARG(IUnknown*, station.get()));
}

} // namespace

void InstallStationLibrary()
{
    CCCTabWnd::SetStationsFactory(&CreateStationLibrary);
    CMainFrame::hooks().addStationToLibrary = &AddStationToLibrary;
}
