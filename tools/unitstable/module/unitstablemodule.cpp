// The UnitsTable plug-in module: the class object of the engineering-values list
// control. The module is never unloaded once loaded.
#include "tools/unitstable/ui/unitstablectrl.h"
#include "tools/unitstable/ui/unitstableids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class UnitsTableModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "unitstable.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(UnitsTableProgId), UnitsTableClsid, &CreateInstanceOf<CUnitsTableObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "unitstablemodule.moc"
