#pragma once
// Process-wide values that static libraries reach: a static library linked
// both into the program and into a plug-in module has two copies of its
// own function-local statics, so a hook set by one is not seen by the
// other. A value kept here lives once, in this shared library, under its
// name; every copy of the static library finds the same one.
//
// The value is made on first use and lives until the process ends, when
// the table destroys it (plug-in modules are never unloaded, so the code it
// refers to is still there then).
#include "platform_export.h"

#include <functional>

namespace marlog {

// The slot of one name: empty until someone stores a value there, with
// the function that destroys it at exit.
struct ProcessWideValue {
    void* value = nullptr;
    void (*destroy)(void*) = nullptr;
};
MARLOG_PLATFORM_EXPORT ProcessWideValue& ProcessWideSlot(const char* name);

// The one value of this name; every caller must ask with the same type.
template <class T>
T& ProcessWide(const char* name)
{
    ProcessWideValue& slot = ProcessWideSlot(name);
    if (!slot.value) {
        slot.value = new T();
        slot.destroy = [](void* p) { delete static_cast<T*>(p); };
    }
    return *static_cast<T*>(slot.value);
}

// The program's help: opens the user's guide at a help context. The
// program sets it once at start-up; windows that live in static libraries
// or plug-in modules (the wizard host) ask for help through it.
using HelpHook = std::function<void(int context)>;
MARLOG_PLATFORM_EXPORT void SetHelpHook(HelpHook hook);
MARLOG_PLATFORM_EXPORT bool HasHelpHook();
// Opens the guide at the context through the hook. Without a hook nothing
// can be shown: false, after a critical log line naming the context (the
// program itself refuses to start without one).
MARLOG_PLATFORM_EXPORT bool RequestHelp(int context);

} // namespace marlog
