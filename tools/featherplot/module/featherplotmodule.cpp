// The FeatherPlot plug-in module: the class object of the stick graph
// control. The module is never unloaded once loaded.
#include "tools/featherplot/ui/featherplotctrl.h"
#include "tools/featherplot/ui/featherplotids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class FeatherPlotModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "featherplot.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(FeatherPlotProgId), FeatherPlotClsid, &CreateInstanceOf<CFeatherPlotObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "featherplotmodule.moc"
