#include "processwide.h"

#include <QtGlobal>

#include <map>
#include <mutex>
#include <string>

namespace marlog {

void*& ProcessWideSlot(const char* name)
{
    static std::mutex lock;
    // A node-based map: a slot keeps its address while others are added.
    static std::map<std::string, void*> table;
    std::lock_guard guard(lock);
    return table[std::string(name)];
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
