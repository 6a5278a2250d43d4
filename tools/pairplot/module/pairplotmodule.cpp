// The PairPlot plug-in module: the class object of the inter-dependency graph
// control. The module is never unloaded once loaded.
#include "tools/pairplot/ui/pairplotctrl.h"
#include "tools/pairplot/ui/pairplotids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class PairPlotModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "pairplot.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(PairPlotProgId), PairPlotClsid, &CreateInstanceOf<CPairPlotObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "pairplotmodule.moc"
