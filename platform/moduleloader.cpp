// Plug-in component modules: metadata, registration and loading.
//
// Registration writes the class entries of a module into the registry
// store; lookups read them back and load the module named there. A module
// is loaded only from the plug-in folder, by a bare file name: a registry
// value that holds a path is refused. Loaded modules stay loaded until the
// process ends.
#include "commodule.h"
#include "registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPluginLoader>

#include <map>
#include <memory>

namespace marlog::com {
namespace {

const QString kToolsKey = QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools");
const QString kWizardsKey = QStringLiteral(".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Wizzards");

// A module file name as the registry may hold it: a plain name, no path.
bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A ProgID becomes a registry key name, so it may not hold a separator.
bool isValidProgId(const QString& progId)
{
    return !progId.isEmpty() && !progId.contains(QLatin1Char('\\')) && !progId.contains(QLatin1Char('/'));
}

QString modulePath(const QString& fileName)
{
    return QDir(PluginFolder()).filePath(fileName);
}

bool parseKind(const QString& text, ModuleKind* kind)
{
    static const std::pair<const char*, ModuleKind> kinds[] = {
        { "component", ModuleKind::Component },
        { "tool", ModuleKind::Tool },
        { "wizard", ModuleKind::Wizard },
        { "control", ModuleKind::Control },
    };
    for (const auto& [name, k] : kinds) {
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            *kind = k;
            return true;
        }
    }
    return false;
}

// The plug-in list a module's kind belongs to; empty for other kinds.
QString pluginListKey(ModuleKind kind)
{
    switch (kind) {
    case ModuleKind::Tool:
        return kToolsKey;
    case ModuleKind::Wizard:
        return kWizardsKey;
    default:
        return QString();
    }
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString defaultString(const QString& path)
{
    RegistryKey key;
    if (!key.open(Hive::ClassesRoot, path))
        return QString();
    return key.string(QString()).value_or(QString());
}

void deleteClassesRootKey(const QString& parent, const QString& name)
{
    RegistryKey key;
    if (key.open(Hive::ClassesRoot, parent, false))
        key.deleteSubKey(name);
}

void removePluginListValue(const QString& listKey, const QString& progId)
{
    RegistryKey key;
    if (key.open(Hive::Users, listKey, false))
        key.deleteValue(progId);
}

// Removes one class's entries when they belong to the module.
void unregisterClass(const QString& clsidText, const QString& fileName)
{
    const QString clsidKey = QStringLiteral("CLSID\\") + clsidText;
    if (defaultString(clsidKey + QStringLiteral("\\InprocServer32")) != fileName)
        return;
    const QString progId = defaultString(clsidKey + QStringLiteral("\\ProgID"));
    const QString vi = defaultString(clsidKey + QStringLiteral("\\VersionIndependentProgID"));
    if (isValidProgId(vi) && defaultString(vi + QStringLiteral("\\CLSID")).compare(clsidText, Qt::CaseInsensitive) == 0)
        deleteClassesRootKey(QString(), vi);
    if (isValidProgId(progId)) {
        if (defaultString(progId + QStringLiteral("\\CLSID")).compare(clsidText, Qt::CaseInsensitive) == 0)
            deleteClassesRootKey(QString(), progId);
        removePluginListValue(kToolsKey, progId);
        removePluginListValue(kWizardsKey, progId);
    }
    deleteClassesRootKey(QStringLiteral("CLSID"), clsidText);
}

// Loaded modules by file name. The modules are never unloaded; their
// loaders are released when the process ends.
struct LoadedModules {
    QMutex mutex;
    std::map<QString, std::unique_ptr<QPluginLoader>> byFile;
};

LoadedModules& loaded()
{
    static LoadedModules modules;
    return modules;
}

IComModule* loadModule(const QString& fileName)
{
    auto& m = loaded();
    QMutexLocker lock(&m.mutex);
    auto it = m.byFile.find(fileName);
    QPluginLoader* loader = nullptr;
    if (it != m.byFile.end()) {
        loader = it->second.get();
    } else {
        const QFileInfo file(modulePath(fileName));
        if (!file.isFile())
            return nullptr;
        auto owned = std::make_unique<QPluginLoader>(file.filePath());
        owned->setLoadHints(QLibrary::PreventUnloadHint);
        if (owned->metaData().value(QStringLiteral("IID")).toString() != QLatin1String(IComModule_iid))
            return nullptr;
        loader = owned.get();
        m.byFile.emplace(fileName, std::move(owned));
    }
    return qobject_cast<IComModule*>(loader->instance());
}

} // namespace

QString PluginFolder()
{
    // The program's folder; without an application object, the running
    // executable's.
    const QString programFolder = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(QStringLiteral("../lib/marlog/plugins")));
}

bool ReadModuleInfo(const QString& fileName, ModuleInfo* info, QString* error)
{
    if (!isBareFileName(fileName))
        return fail(error, QStringLiteral("\"%1\" is not a file name inside the plug-in folder").arg(fileName));
    const QString path = modulePath(fileName);
    if (!QFileInfo(path).isFile())
        return fail(error, QStringLiteral("%1: no such module").arg(path));
    QPluginLoader loader(path);
    const QJsonObject meta = loader.metaData();
    if (meta.isEmpty())
        return fail(error, QStringLiteral("%1: not a plug-in module (%2)").arg(fileName, loader.errorString()));
    if (meta.value(QStringLiteral("IID")).toString() != QLatin1String(IComModule_iid))
        return fail(error, QStringLiteral("%1: not a component module").arg(fileName));
    const QJsonObject data = meta.value(QStringLiteral("MetaData")).toObject();

    ModuleInfo result;
    result.fileName = fileName;
    const QString kind = data.value(QStringLiteral("Kind")).toString();
    if (!parseKind(kind, &result.kind))
        return fail(error, QStringLiteral("%1: unknown module kind \"%2\"").arg(fileName, kind));
    const QJsonArray classes = data.value(QStringLiteral("Classes")).toArray();
    if (classes.isEmpty())
        return fail(error, QStringLiteral("%1: the module lists no classes").arg(fileName));
    for (const QJsonValue& v : classes) {
        const QJsonObject c = v.toObject();
        ModuleClass mc;
        mc.progId = c.value(QStringLiteral("ProgID")).toString();
        if (!isValidProgId(mc.progId))
            return fail(error, QStringLiteral("%1: invalid ProgID \"%2\"").arg(fileName, mc.progId));
        mc.versionIndependentProgId = c.value(QStringLiteral("VersionIndependentProgID")).toString();
        if (!mc.versionIndependentProgId.isEmpty() && !isValidProgId(mc.versionIndependentProgId))
            return fail(error, QStringLiteral("%1: invalid ProgID \"%2\"").arg(fileName, mc.versionIndependentProgId));
        const QString clsid = c.value(QStringLiteral("CLSID")).toString();
        if (!GUID::fromString(clsid, &mc.clsid))
            return fail(error, QStringLiteral("%1: invalid class id \"%2\" for %3").arg(fileName, clsid, mc.progId));
        result.classes.append(mc);
    }
    if (info)
        *info = result;
    return true;
}

bool RegisterModule(const QString& fileName, QString* error)
{
    return RegisterModules({ fileName }, error);
}

bool RegisterModules(const QStringList& fileNames, QString* error)
{
    // Every entry of every module in one save of each hive file: a save
    // is flushed to disk, which on a busy disk takes a second or more, and
    // an installation's modules have some hundred entries.
    RegistryBatch classes(Hive::ClassesRoot);
    RegistryBatch lists(Hive::Users);
    for (const QString& fileName : fileNames) {
        ModuleInfo info;
        if (!ReadModuleInfo(fileName, &info, error))
            return false;
        const QString listKey = pluginListKey(info.kind);
        for (const ModuleClass& c : info.classes) {
            const QString clsid = c.clsid.toString();
            const QString clsidKey = QStringLiteral("CLSID\\") + clsid;
            classes.setString(c.progId + QStringLiteral("\\CLSID"), QString(), clsid);
            classes.setString(clsidKey + QStringLiteral("\\ProgID"), QString(), c.progId);
            classes.setString(clsidKey + QStringLiteral("\\InprocServer32"), QString(), info.fileName);
            if (!c.versionIndependentProgId.isEmpty()) {
                const QString vi = c.versionIndependentProgId;
                classes.setString(vi + QStringLiteral("\\CLSID"), QString(), clsid);
                classes.setString(vi + QStringLiteral("\\CurVer"), QString(), c.progId);
                classes.setString(clsidKey + QStringLiteral("\\VersionIndependentProgID"), QString(), vi);
            }
            if (!listKey.isEmpty())
                lists.setString(listKey, c.progId, QString());
        }
    }
    // The plug-in lists name only classes whose entries are there.
    if (!classes.commit() || !lists.commit())
        return fail(error, QStringLiteral("%1: cannot write the registry entries in %2")
                               .arg(fileNames.join(QStringLiteral(", ")), RegistryFolder()));
    return true;
}

bool ModuleRegistered(const ModuleInfo& info)
{
    const QString listKey = pluginListKey(info.kind);
    QStringList listed;
    if (!listKey.isEmpty()) {
        RegistryKey list;
        if (list.open(Hive::Users, listKey))
            listed = list.valueNames();
    }
    for (const ModuleClass& c : info.classes) {
        CLSID clsid;
        if (!ModuleClsidFromProgId(c.progId, &clsid))
            return false;
        if (!listKey.isEmpty() && !listed.contains(c.progId, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool UnregisterModule(const QString& fileName, QString* error)
{
    if (!isBareFileName(fileName))
        return fail(error, QStringLiteral("\"%1\" is not a file name inside the plug-in folder").arg(fileName));
    // The classes the module lists, and any other class entry that still
    // names the module file (left from an older version of it).
    ModuleInfo info;
    if (ReadModuleInfo(fileName, &info, nullptr))
        for (const ModuleClass& c : info.classes)
            unregisterClass(c.clsid.toString(), fileName);
    RegistryKey clsids;
    if (clsids.open(Hive::ClassesRoot, QStringLiteral("CLSID")))
        for (const QString& clsid : clsids.subKeyNames())
            unregisterClass(clsid, fileName);
    return true;
}

bool ModuleClsidFromProgId(const QString& progId, CLSID* clsid)
{
    if (!clsid)
        return false;
    *clsid = GUID_NULL;
    if (!isValidProgId(progId))
        return false;
    return GUID::fromString(defaultString(progId + QStringLiteral("\\CLSID")), clsid);
}

HRESULT ModuleGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const QString fileName = defaultString(QStringLiteral("CLSID\\") + clsid.toString() + QStringLiteral("\\InprocServer32"));
    if (!isBareFileName(fileName))
        return REGDB_E_CLASSNOTREG;
    IComModule* module = loadModule(fileName);
    if (!module)
        return REGDB_E_CLASSNOTREG;
    return module->GetClassObject(clsid, riid, ppv);
}

} // namespace marlog::com
