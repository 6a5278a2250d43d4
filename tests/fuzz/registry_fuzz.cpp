// The registry store as the program reads it, on an arbitrary hive file:
// every key is walked, every value read as text and as a number. No crash,
// no hang; a key that lists a sub key can open it.
#include "platform/registry.h"

#include "hivefile.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

void Walk(const QString& path, int depth, int* budget)
{
    if (depth > 8 || --*budget < 0)
        return;
    RegistryKey key;
    if (!key.open(Hive::CurrentUser, path))
        return;
    for (const QString& name : key.valueNames()) {
        key.string(name);
        key.dword(name);
    }
    for (const QString& sub : key.subKeyNames()) {
        const QString subPath = path.isEmpty() ? sub : path + QLatin1Char('\\') + sub;
        RegistryKey probe;
        if (!probe.open(Hive::CurrentUser, subPath))
            std::abort();
        Walk(subPath, depth + 1, budget);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QFile file(FuzzHiveFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    int budget = 256;
    Walk(QString(), 0, &budget);
    RegistryKey settings;
    if (settings.open(Hive::CurrentUser, QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings")))
        settings.string(QStringLiteral("ExportDateFormat"));
    return 0;
}
