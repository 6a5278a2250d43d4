// The CountsPlot plug-in module: the class object of the raw-data graph
// control. The module is never unloaded once loaded.
#include "tools/countsplot/ui/countsplotctrl.h"
#include "tools/countsplot/ui/countsplotids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class CountsPlotModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "countsplot.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(CountsPlotProgId), CountsPlotClsid, &CreateInstanceOf<CCountsPlotObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "countsplotmodule.moc"
