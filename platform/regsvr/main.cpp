// regsvr [--unregister] [module file name ...]
//
// Registers every component module in the plug-in folder of this
// installation (or only the named ones, given by their file names in that
// folder), or removes their registration. Exit status: 0 when every module
// was handled, 1 when one or more failed, 2 on a usage error or a missing
// plug-in folder.
#include "platform/commodule.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>

namespace {

// Writes one line in the local encoding; used both for the report on stdout and for errors on
// stderr.
void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// The word shown for a module kind in the report; any kind not listed here is shown as a plain
// component.
const char* kindName(marlog::com::ModuleKind kind)
{
    switch (kind) {
    case marlog::com::ModuleKind::Tool:
        return "tool";
    case marlog::com::ModuleKind::Wizard:
        return "wizard";
    case marlog::com::ModuleKind::Control:
        return "control";
    default:
        return "component";
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Made first, because arguments() needs the application object.
    QCoreApplication app(argc, argv);
    bool unregister = false;
    QStringList named;
    // The program's own name is skipped; options and module names may be mixed in any order.
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args) {
        if (a == QLatin1String("--unregister") || a == QLatin1String("-u")) {
            unregister = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            print(stdout, QStringLiteral("usage: regsvr [--unregister] [module ...]\n"
                                         "Registers every component module in %1\n"
                                         "(or the named ones), or removes their registration, in %2.")
                              .arg(marlog::com::PluginFolder(), RegistryFolder()));
            return 0;
        } else if (a.startsWith(QLatin1Char('-'))) {
            print(stderr, QStringLiteral("regsvr: unknown option \"%1\" (usage: regsvr [--unregister] [module ...])").arg(a));
            return 2;
        } else {
            named.append(a);
        }
    }

    const QDir folder(marlog::com::PluginFolder());
    if (!folder.exists()) {
        print(stderr, QStringLiteral("regsvr: the plug-in folder %1 does not exist").arg(folder.path()));
        return 2;
    }
    int failures = 0;
    int handled = 0;
    // With no names, every file of the plug-in folder is tried in name order; named files are
    // taken just as given.
    const QStringList modules = named.isEmpty() ? folder.entryList(QDir::Files, QDir::Name) : named;
    for (const QString& name : modules) {
        // Only the folder scan skips files that are not libraries; a named file is always tried.
        if (named.isEmpty() && !QLibrary::isLibrary(name))
            continue;
        marlog::com::ModuleInfo info;
        QString error;
        // A module whose information cannot be read cannot be registered; when unregistering, its
        // entries are still removed where possible, and it then counts as handled.
        if (!marlog::com::ReadModuleInfo(name, &info, &error)) {
            // Unregistering also clears what a broken module left behind.
            if (unregister && marlog::com::UnregisterModule(name, &error)) {
                ++handled;
                continue;
            }
            print(stderr, QStringLiteral("regsvr: %1").arg(error));
            ++failures;
            continue;
        }
        // Each module is handled on its own, so one failure does not stop the rest.
        const bool ok = unregister ? marlog::com::UnregisterModule(name, &error)
                                   : marlog::com::RegisterModule(name, &error);
        if (!ok) {
            print(stderr, QStringLiteral("regsvr: %1").arg(error));
            ++failures;
            continue;
        }
        ++handled;
        // The report line lists the prog ids of the classes the module declares.
        QStringList progIds;
        for (const auto& c : info.classes)
            progIds.append(c.progId);
        print(stdout, QStringLiteral("%1 %2 (%3): %4")
                          .arg(unregister ? QStringLiteral("Unregistered") : QStringLiteral("Registered"), name,
                              QLatin1String(kindName(info.kind)), progIds.join(QStringLiteral(", "))));
    }
    // The summary is printed every time, even when nothing was handled.
    print(stdout, QStringLiteral("regsvr: %1 module(s) %2, %3 failed; registry in %4")
                      .arg(handled)
                      .arg(unregister ? QStringLiteral("unregistered") : QStringLiteral("registered"))
                      .arg(failures)
                      .arg(RegistryFolder()));
    // Status 1 when any module failed, 0 otherwise, including when no module was handled.
    return failures ? 1 : 0;
}
