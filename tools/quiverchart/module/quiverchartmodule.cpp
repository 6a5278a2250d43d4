// The QuiverChart plug-in module: the class object of the progressive vector diagram
// control. The module is never unloaded once loaded.
#include "tools/quiverchart/ui/quiverchartctrl.h"
#include "tools/quiverchart/ui/quiverchartids.h"

#include "platform/commodule.h"

#include <QObject>

#include <array>

namespace {

class QuiverChartModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "quiverchart.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(QuiverChartProgId), QuiverChartClsid, &CreateInstanceOf<CQuiverChartObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "quiverchartmodule.moc"
