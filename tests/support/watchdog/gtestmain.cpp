// The main() of the GoogleTest programs: GoogleTest's own, with a watchdog
// as Qt Test has one. A test that does not finish within
// QTEST_FUNCTION_TIMEOUT milliseconds (five minutes when unset) is ended:
// its name and every thread's stack go to the log, then the program
// aborts, well before CTest would end it without a word.
#include "stackdump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::chrono::milliseconds TestTimeout()
{
    if (const char* text = std::getenv("QTEST_FUNCTION_TIMEOUT")) {
        char* end = nullptr;
        const long ms = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && ms > 0)
            return std::chrono::milliseconds(ms);
        std::fprintf(stderr, "watchdog: QTEST_FUNCTION_TIMEOUT=%s is not a number of milliseconds\n", text);
    }
    return std::chrono::minutes(5);
}

// Watches one test at a time from a thread of its own.
class Watchdog : public testing::EmptyTestEventListener {
public:
    explicit Watchdog(std::chrono::milliseconds timeout)
        : m_timeout(timeout)
        , m_thread([this] { Watch(); })
    {
    }
    ~Watchdog() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void OnTestStart(const testing::TestInfo& test) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_running = std::string(test.test_suite_name()) + "." + test.name();
            m_deadline = std::chrono::steady_clock::now() + m_timeout;
            ++m_started;
        }
        m_changed.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_running.clear();
        }
        m_changed.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (m_running.empty()) {
                m_changed.wait(lock);
                continue;
            }
            const unsigned long long started = m_started;
            if (m_changed.wait_until(lock, m_deadline, [&] { return m_quit || m_started != started || m_running.empty(); }))
                continue;
            std::fprintf(stderr, "\nwatchdog: %s did not finish within %lld ms; the stacks of all threads:\n",
                m_running.c_str(), static_cast<long long>(m_timeout.count()));
            testwatchdog::DumpAllStacks();
            std::fprintf(stderr, "watchdog: %s timed out\n", m_running.c_str());
            std::fflush(stderr);
            std::abort();
        }
    }

    const std::chrono::milliseconds m_timeout;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_running;
    std::chrono::steady_clock::time_point m_deadline;
    unsigned long long m_started = 0;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testwatchdog::AllowStackDumps();
    // Appended by GoogleTest's list of listeners, which owns and deletes it
    // (joining its thread) when the program ends.
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(TestTimeout()));
    return RUN_ALL_TESTS();
}
