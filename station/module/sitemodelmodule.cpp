// The SiteModel plug-in module: class objects of the station and of the
// sensor. The module is never unloaded once loaded.
#include "station/sitemodel.h"
#include "station/tlvsensor.h"

#include "platform/commodule.h"

#include <QObject>

namespace {

class SiteModelModule : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "sitemodel.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        marlog::com::CreateInstanceFn create = nullptr;
        if (clsid == SiteModelClsid)
            create = &marlog::com::CreateInstanceOf<marlog::station::SiteModel>;
        else if (clsid == TLVSensorClsid)
            create = &marlog::com::CreateInstanceOf<marlog::station::TLVSensor>;
        else
            return CLASS_E_CLASSNOTAVAILABLE;
        ComPtr<IClassFactory> factory(marlog::com::NewClassFactory(create), false);
        return factory ? factory->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
    }
};

} // namespace

#include "sitemodelmodule.moc"
