// The SpectrumPlot plug-in module: the class object of the power spectrum
// graph control. The signal-processing component it creates is linked in.
// The module is never unloaded once loaded.
#include "tools/spectrumplot/ui/spectrumplotctrl.h"
#include "tools/spectrumplot/ui/spectrumplotids.h"

#include "components/dsp/dsptransform.h"
#include "platform/commodule.h"

#include <QObject>

#include <array>
#include <mutex>

namespace {

class SpectrumPlotModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "spectrumplot.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        using namespace marlog::com;
        static std::once_flag dsp;
        std::call_once(dsp, [] { RegisterDspClasses(); });
        static const std::array<ClassEntry, 1> classes = { {
            { QString::fromLatin1(SpectrumPlotProgId), SpectrumPlotClsid, &CreateInstanceOf<CSpectrumPlotObject> },
        } };
        return GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

} // namespace

#include "spectrumplotmodule.moc"
