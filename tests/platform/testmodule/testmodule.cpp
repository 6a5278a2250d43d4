// A component module for the runtime's tests: one class answering 42.
#include "greeter.h"

#include "platform/commodule.h"

#include <QObject>

namespace {

class Greeter final : public ComObject<ITestGreeter> {
public:
    HRESULT Answer(int* value) override
    {
        // A null out-pointer gets E_POINTER and nothing is written; any other call writes 42 and
        // succeeds.
        if (!value)
            return E_POINTER;
        *value = 42;
        return S_OK;
    }
};

} // namespace

class TestModule : public QObject, public IComModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IComModule_iid FILE "testmodule.json")
    Q_INTERFACES(IComModule)

public:
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) override
    {
        // This table is static, so it is built once, on the first call; its one entry pairs the
        // program id and class id with a factory that creates Greeter.
        static const marlog::com::ClassEntry classes[] = {
            { QString::fromLatin1(kTestGreeterProgId), CLSID_TestGreeter, &marlog::com::CreateInstanceOf<Greeter> },
        };
        return marlog::com::GetClassObjectFromTable(classes, clsid, riid, ppv);
    }
};

#include "testmodule.moc"
