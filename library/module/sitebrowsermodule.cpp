// The SiteBrowser plug-in module: the station library browser control and
// its property page. The module is never unloaded once loaded.
#include "library/ui/sitebrowserctrl.h"

#include "platform/commodule.h"

#include <QObject>

namespace {

class SiteBrowserModule : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "sitebrowser.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        return SiteBrowserGetClassObject(clsid, riid, ppv);
    }
};

} // namespace

#include "sitebrowsermodule.moc"
