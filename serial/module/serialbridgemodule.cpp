// The SerialBridge plug-in module: the serial-port server control and its
// property page. The module is never unloaded once loaded.
#include "serial/serialbridgecom.h"

#include "platform/commodule.h"

#include <QObject>

namespace {

class SerialBridgeModule : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "serialbridge.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        return SerialBridgeGetClassObject(clsid, riid, ppv);
    }
};

} // namespace

#include "serialbridgemodule.moc"
