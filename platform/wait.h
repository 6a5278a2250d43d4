#pragma once
// Blocks the calling thread for the given time without processing its
// messages: no event of the thread is delivered meanwhile.
#include <chrono>
#include <thread>

inline void WaitMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
