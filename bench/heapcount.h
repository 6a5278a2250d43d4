#pragma once
// Heap accounting of everything a benchmark program allocates through
// operator new (the stores' arrays among it): current and peak bytes.
// Replaces the global operator new and delete, so include it in exactly one
// source file of a program.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace heapcount {
inline std::atomic<std::size_t> g_heapNow { 0 };
inline std::atomic<std::size_t> g_heapPeak { 0 };

inline void* Allocate(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    const std::size_t now = g_heapNow += malloc_usable_size(p);
    std::size_t peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) { }
    return p;
}

inline void Free(void* p)
{
    if (!p)
        return;
    g_heapNow -= malloc_usable_size(p);
    std::free(p);
}

// Starts a new peak from the heap in use now; returns that.
inline std::size_t RestartPeak()
{
    const std::size_t now = g_heapNow.load();
    g_heapPeak = now;
    return now;
}
} // namespace heapcount

void* operator new(std::size_t n) { return heapcount::Allocate(n); }
void* operator new[](std::size_t n) { return heapcount::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return heapcount::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { heapcount::Free(p); }
void operator delete[](void* p) noexcept { heapcount::Free(p); }
void operator delete(void* p, std::size_t) noexcept { heapcount::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { heapcount::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heapcount::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heapcount::Free(p); }
