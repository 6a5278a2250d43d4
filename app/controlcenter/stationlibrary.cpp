#include "controlcenter/stationlibrary.h"

#include "controlcenter/ccbar.h"
#include "mainframe/mainframe.h"

#include "interfaces/icontrolwindow.h"
#include "platform/comruntime.h"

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
    // The window belongs to the control object: the tab keeps the object
    // alive exactly as long as the window (the tab stores the library files
    // before its children go).
    IControlWindow* object = control.detach();
    QObject::connect(window, &QObject::destroyed, [object] { object->Release(); });
    libraryWindow() = window;
    return window;
}

void AddStationToLibrary(quintptr station)
{
    QWidget* library = libraryWindow();
    if (!library || !station)
        return;
    bool added = false;
    QMetaObject::invokeMethod(library, "AddStationToLibrary", Qt::DirectConnection, Q_RETURN_ARG(bool, added),
        Q_ARG(IUnknown*, reinterpret_cast<IUnknown*>(station)));
}

} // namespace

void InstallStationLibrary()
{
    CCCTabWnd::SetStationsFactory(&CreateStationLibrary);
    CMainFrame::hooks().addStationToLibrary = &AddStationToLibrary;
}
