#include "processwide.h"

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

} // namespace marlog
