// The SummaryPlot plug-in module: the class object of the statistics graph
// control. The module is never unloaded once loaded.
#include "tools/summaryplot/ui/summaryplotctrl.h"
#include "tools/summaryplot/ui/summaryplotids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class SummaryPlotModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "summaryplot.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(SummaryPlotProgId), SummaryPlotClsid, &CreateInstanceOf<CSummaryPlotObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "summaryplotmodule.moc"
