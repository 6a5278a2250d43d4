#pragma once
// Registration helpers for the tool module tests: the build tree's regsvr
// run on some modules, and what it left in the registry store.
#include "platform/registry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace fakes {

inline constexpr const char* kToolsListKey = ".DEFAULT\\Software\\Tolvane Instruments\\KVB Reader 7413\\Tools";

struct RegsvrResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray errors;
};

// Runs regsvr (beside the test program) on the given module files.
inline RegsvrResult RunRegsvr(const QStringList& modules)
{
    QProcess regsvr;
    regsvr.start(QCoreApplication::applicationDirPath() + QStringLiteral("/regsvr"), modules);
    RegsvrResult r;
    r.finished = regsvr.waitForFinished(30000);
    r.exitCode = regsvr.exitCode();
    r.errors = regsvr.readAllStandardError();
    return r;
}

// The ProgIDs listed under the "Tools" plug-in list, or nothing when the
// key is missing (opened reports whether it was there).
inline QStringList ListedTools(bool* opened)
{
    RegistryKey list;
    *opened = list.open(Hive::Users, QString::fromLatin1(kToolsListKey));
    return *opened ? list.valueNames() : QStringList();
}

// The class id a ProgID is registered with ("" when it is not).
inline QString RegisteredClsid(const QString& progId, bool* opened)
{
    RegistryKey cls;
    *opened = cls.open(Hive::ClassesRoot, progId + QStringLiteral("\\CLSID"));
    return *opened ? cls.string(QString()).value_or(QString()) : QString();
}

} // namespace fakes
