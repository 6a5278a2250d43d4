#pragma once
// The component runtime: classes by ProgID and class id, created in-process.
//
// Classes come from two places: classes linked into the program register
// themselves with RegisterComClass (a library offers a function that does
// it for all of its classes); classes of plug-in modules are found through
// the registry store's HKEY_CLASSES_ROOT entries that regsvr wrote, and the
// module is loaded from the installation's plug-in folder.
#include "comptr.h"

#include <QString>
#include <QStringList>

#include "platform_export.h"

namespace marlog::com {

// Creates a new instance and queries riid into *ppv.
using CreateInstanceFn = HRESULT (*)(REFIID riid, void** ppv);

struct ClassEntry {
    QString progId;
    CLSID clsid;
    CreateInstanceFn create = nullptr;
};

// Makes a class linked into this process creatable. A later entry with the
// same class id replaces the earlier one.
MARLOG_PLATFORM_EXPORT void RegisterComClass(const ClassEntry& entry);
MARLOG_PLATFORM_EXPORT void UnregisterComClass(REFCLSID clsid);

// Class id of a ProgID: classes linked in first, then the registry store.
MARLOG_PLATFORM_EXPORT HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid);

// The class object (IClassFactory) of a class.
MARLOG_PLATFORM_EXPORT HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);

// Class factory creation in one step.
MARLOG_PLATFORM_EXPORT HRESULT CreateInstance(REFCLSID clsid, REFIID riid, void** ppv);

// A class factory over a CreateInstanceFn, for modules and linked classes.
MARLOG_PLATFORM_EXPORT IClassFactory* NewClassFactory(CreateInstanceFn create);

// Convenience for the usual implementation of a CreateInstanceFn.
template <class Impl>
HRESULT CreateInstanceOf(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    Impl* obj = new Impl();
    obj->Unknown()->AddRef();
    const HRESULT hr = obj->QueryInterface(riid, ppv);
    obj->Unknown()->Release();
    return hr;
}

} // namespace marlog::com

// Creates an in-process component object by ProgID and returns one
// interface: *out is set to NULL first; TRUE only when every step
// succeeded (class id, class object, instance as IUnknown, the interface).
// Shows no message of its own.
MARLOG_PLATFORM_EXPORT BOOL CreateComObject(const QString& progId, REFIID iid, void** out);

template <class I>
BOOL CreateComObject(const QString& progId, ComPtr<I>& out)
{
    return CreateComObject(progId, I::iid, out.putVoid());
}
