#include "processwide.h"

#include <QtGlobal>

#include <map>
#include <mutex>
#include <string>

namespace marlog {

namespace {
// The values by name; a node-based map, so a slot keeps its address while
// others are added. Destroyed at exit with the values it holds.
struct ValueTable {
    std::mutex lock;
    std::map<std::string, ProcessWideValue> values;
    ~ValueTable()
    {
        for (auto& [name, v] : values)
            if (v.destroy)
                v.destroy(v.value);
    }
};
} // namespace

ProcessWideValue& ProcessWideSlot(const char* name)
{
    static ValueTable table;
    std::lock_guard guard(table.lock);
    return table.values[std::string(name)];
}

namespace {
HelpHook& helpHook()
{
    return ProcessWide<HelpHook>("marlog.help");
}
} // namespace

void SetHelpHook(HelpHook hook)
{
    helpHook() = std::move(hook);
}

bool HasHelpHook()
{
    return bool(helpHook());
}

bool RequestHelp(int context)
{
    // Copied: the hook may be replaced while the guide opens.
    const HelpHook hook = helpHook();
    if (!hook) {
        qCritical("No help is wired into this program: help context %d cannot be shown", context);
        return false;
    }
    hook(context);
    return true;
}

} // namespace marlog
