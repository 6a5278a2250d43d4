#pragma once
// Plug-in component modules.
//
// A module is a Qt plugin whose root object implements IComModule. Its
// metadata (the JSON file given to Q_PLUGIN_METADATA) lists its classes:
//   { "Kind": "component" | "tool" | "wizard" | "control",
//     "Classes": [ { "ProgID": "...", "CLSID": "{...}" } ] }
// A class may also name a "VersionIndependentProgID".
// Registering a module (regsvr) writes, for every class,
//   HKEY_CLASSES_ROOT\<ProgID>\CLSID              (default) = {clsid}
//   HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID        (default) = <ProgID>
//   HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 (default) = <module file name>
// and, for tools and wizards, the ProgID as a value name under the plug-in
// lists the main program reads. Modules are loaded only from the plug-in
// folder of the installation and are never unloaded.
#include "comruntime.h"

#include <QObject>
#include <QtPlugin>

class IComModule {
public:
    virtual ~IComModule() = default;
    // DllGetClassObject: the class object of one of the module's classes.
    virtual HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) = 0;
};

#define IComModule_iid "com.tolvane.marlog.IComModule/1.0"
Q_DECLARE_INTERFACE(IComModule, IComModule_iid)

namespace marlog::com {

// The usual IComModule::GetClassObject of a module: the class factory of
// the table entry with that class id, else CLASS_E_CLASSNOTAVAILABLE.
template <class Table>
HRESULT GetClassObjectFromTable(const Table& classes, REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (const ClassEntry& entry : classes) {
        if (entry.clsid == clsid) {
            ComPtr<IClassFactory> factory;
            factory.attach(NewClassFactory(entry.create));
            return factory->QueryInterface(riid, ppv);
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace marlog::com

namespace marlog::com {

// The folder modules are loaded from: lib/marlog/plugins beside the
// program's bin/ folder (the build tree has the same layout).
MARLOG_PLATFORM_EXPORT QString PluginFolder();

enum class ModuleKind { Component, Tool, Wizard, Control };

struct ModuleClass {
    QString progId;
    CLSID clsid;
    // The name without the version ("VersionIndependentProgID" in the
    // metadata), whose current version is progId; empty when there is none.
    QString versionIndependentProgId;
};

struct ModuleInfo {
    QString fileName; // inside PluginFolder()
    ModuleKind kind = ModuleKind::Component;
    QList<ModuleClass> classes;
};

// Reads a module's metadata without running its code. fileName is a bare
// file name inside PluginFolder(); a name with a path is refused.
MARLOG_PLATFORM_EXPORT bool ReadModuleInfo(const QString& fileName, ModuleInfo* info, QString* error);

// Writes / removes the registry entries of a module (DllRegisterServer,
// DllUnregisterServer). Unregistering removes only entries that name this
// module's file, including stale ones of classes it no longer lists.
MARLOG_PLATFORM_EXPORT bool RegisterModule(const QString& fileName, QString* error);
MARLOG_PLATFORM_EXPORT bool UnregisterModule(const QString& fileName, QString* error);
// Registers several modules together, with one save of each registry file
// for all their entries; none is registered when the metadata of one
// cannot be read (said in *error) or the registry cannot be written.
MARLOG_PLATFORM_EXPORT bool RegisterModules(const QStringList& fileNames, QString* error);

// Whether the registry store holds a module's registration whole: every
// class's ProgID names its class id and, for a tool or a wizard, stands in
// its plug-in list. Registration saves the class entries and the lists in
// two files, so a registration cut short between the two leaves the
// classes without their list entries.
MARLOG_PLATFORM_EXPORT bool ModuleRegistered(const ModuleInfo& info);

// Lookups through the registry store, used by the runtime after the classes
// linked into the process. A class whose registered module is not a bare
// file name, or not a component module in PluginFolder(), is not
// registered (REGDB_E_CLASSNOTREG); a loaded module is never unloaded.
MARLOG_PLATFORM_EXPORT bool ModuleClsidFromProgId(const QString& progId, CLSID* clsid);
MARLOG_PLATFORM_EXPORT HRESULT ModuleGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);

} // namespace marlog::com
