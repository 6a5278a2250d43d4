// The FormulaEngine plug-in module: the class factory of FunctionParser.
#include "functionparser.h"

#include "platform/commodule.h"

#include <QObject>

namespace {

// The plug-in's entry object; Qt's plugin loader creates it, and the host asks it for class
// factories through IComModule.
class FormulaEngineModule final : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "formulaengine.json")
    Q_INTERFACES(IComModule)

public:
    // Only FunctionParser's class id is served; any other leaves *ppv null and returns
    // CLASS_E_CLASSNOTAVAILABLE. Each call makes a new factory, and its QueryInterface decides
    // whether riid is supported.
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!(clsid == FunctionParserClsid))
            return CLASS_E_CLASSNOTAVAILABLE;
        ComPtr<IClassFactory> factory;
        factory.attach(marlog::com::NewClassFactory(&marlog::com::CreateInstanceOf<marlog::formula::CFunctionParser>));
        return factory->QueryInterface(riid, ppv);
    }
};

} // namespace

#include "module.moc"
