// The UnitsPlot plug-in module: the class object of the engineering-values
// graph control. The module is never unloaded once loaded.
#include "tools/unitsplot/ui/unitsplotctrl.h"
#include "tools/unitsplot/ui/unitsplotids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class UnitsPlotModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "unitsplot.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(UnitsPlotProgId), UnitsPlotClsid, &CreateInstanceOf<CUnitsPlotObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "unitsplotmodule.moc"
