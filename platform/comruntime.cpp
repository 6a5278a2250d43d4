/*
 * Keeps a table of classes linked into the process, keyed by class id, and resolves ProgIDs and
 * class ids against it first, then through the plug-in module lookups. The table is edited and
 * read only under its mutex, and each GetClassObject call for a linked class wraps that entry's
 * create function in a new FunctionClassFactory.
 */
#include "comruntime.h"
#include "commodule.h"

#include <QMutex>
#include <QMutexLocker>

#include <unordered_map>

namespace marlog::com {
namespace {

class FunctionClassFactory final : public ComObject<IClassFactory> {
public:
    explicit FunctionClassFactory(CreateInstanceFn create) : m_create(create) { }
    // Clears *ppv before any check, so a refused call never leaves a stale pointer; aggregation is
    // refused, and the rest is left to the wrapped function.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_create(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    CreateInstanceFn m_create;
};

struct LinkedClasses {
    QMutex mutex;
    std::unordered_map<GUID, ClassEntry, GuidHash> byClsid;
};

// Built on first use, so the table exists even when a class registers itself during static
// initialization elsewhere.
LinkedClasses& linked()
{
    static LinkedClasses table;
    return table;
}

} // namespace

void RegisterComClass(const ClassEntry& entry)
{
    auto& t = linked();
    QMutexLocker lock(&t.mutex);
    t.byClsid[entry.clsid] = entry;
}

void UnregisterComClass(REFCLSID clsid)
{
    auto& t = linked();
    QMutexLocker lock(&t.mutex);
    t.byClsid.erase(clsid);
}

HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = GUID_NULL;
    if (progId.isEmpty())
        return CO_E_CLASSSTRING;
    {
        auto& t = linked();
        QMutexLocker lock(&t.mutex);
        // A linear, case-insensitive scan; if two linked entries share a ProgID, the map's
        // unspecified order decides which one wins.
        for (const auto& [id, entry] : t.byClsid) {
            if (entry.progId.compare(progId, Qt::CaseInsensitive) == 0) {
                *clsid = id;
                return S_OK;
            }
        }
    }
    return ModuleClsidFromProgId(progId, clsid) ? S_OK : CO_E_CLASSSTRING;
}

IClassFactory* NewClassFactory(CreateInstanceFn create)
{
    auto* f = new FunctionClassFactory(create);
    f->AddRef();
    return f;
}

HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Only the function pointer leaves the locked block, so the factory is made and the module
    // lookup runs with the mutex released.
    CreateInstanceFn create = nullptr;
    {
        auto& t = linked();
        QMutexLocker lock(&t.mutex);
        auto it = t.byClsid.find(clsid);
        if (it != t.byClsid.end())
            create = it->second.create;
    }
    if (create) {
        ComPtr<IClassFactory> factory;
        // The ComPtr takes over the reference NewClassFactory added, so the factory is freed here
        // unless QueryInterface handed out another.
        factory.attach(NewClassFactory(create));
        return factory->QueryInterface(riid, ppv);
    }
    return ModuleGetClassObject(clsid, riid, ppv);
}

HRESULT CreateInstance(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT hr = GetClassObject(clsid, IClassFactory::iid, factory.putVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(nullptr, riid, ppv);
}

} // namespace marlog::com

BOOL CreateComObject(const QString& progId, REFIID iid, void** out)
{
    if (!out)
        return FALSE;
    *out = nullptr;
    CLSID clsid;
    if (FAILED(marlog::com::CLSIDFromProgID(progId, &clsid)))
        return FALSE;
    ComPtr<IClassFactory> factory;
    if (FAILED(marlog::com::GetClassObject(clsid, IClassFactory::iid, factory.putVoid())) || !factory)
        return FALSE;
    ComPtr<IUnknown> unknown;
    // Asks for IUnknown first and the wanted interface afterwards; the null checks also catch a
    // success code that came with no object.
    if (FAILED(factory->CreateInstance(nullptr, IUnknown::iid, unknown.putVoid())) || !unknown)
        return FALSE;
    void* result = nullptr;
    if (FAILED(unknown->QueryInterface(iid, &result)) || !result)
        return FALSE;
    *out = result;
    return TRUE;
}
