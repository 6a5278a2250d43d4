// The VelocityCloud plug-in module: the class object of the current scatter plot
// control. The module is never unloaded once loaded.
#include "tools/velocitycloud/ui/velocitycloudctrl.h"
#include "tools/velocitycloud/ui/velocitycloudids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class VelocityCloudModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "velocitycloud.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(VelocityCloudProgId), VelocityCloudClsid, &CreateInstanceOf<CVelocityCloudObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "velocitycloudmodule.moc"
