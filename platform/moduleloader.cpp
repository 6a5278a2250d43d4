// Placeholder lookups until plug-in modules can be registered: nothing is
// found through the registry store.
#include "commodule.h"

#include <QCoreApplication>
#include <QDir>

namespace marlog::com {

QString PluginFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/marlog/plugins"));
}

bool ModuleClsidFromProgId(const QString&, CLSID*) { return false; }

HRESULT ModuleGetClassObject(REFCLSID, REFIID, void** ppv)
{
    if (ppv)
        *ppv = nullptr;
    return REGDB_E_CLASSNOTREG;
}

} // namespace marlog::com
