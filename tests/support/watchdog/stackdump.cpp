/*
 * Forks a child that runs gdb in batch mode against this process, printing every thread's stack on
 * standard error. AllowStackDumps must run first where only ancestors may trace.
 */
#include "stackdump.h"

#include <cstdio>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testwatchdog {

void AllowStackDumps()
{
#ifdef PR_SET_PTRACER
    // gdb runs as this program's child, not its ancestor, so any process is allowed to trace it.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
#endif
}

void DumpAllStacks()
{
    // Flushed before fork, so buffered text is not printed twice and comes before the stacks.
    std::fflush(stdout);
    std::fflush(stderr);
    const std::string pid = std::to_string(getpid());
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "watchdog: cannot start gdb for the stacks\n");
        return;
    }
    if (child == 0) {
        // gdb's own output joins the test's log on standard error.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("gdb", "gdb", "--nx", "--batch", "-p", pid.c_str(), "-ex", "set pagination off", "-ex",
            "thread apply all bt", static_cast<char*>(nullptr));
        std::fprintf(stderr, "watchdog: gdb is not installed here, so no stacks (scripts/install-deps installs it)\n");
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    std::fprintf(stderr, "watchdog: end of the stacks\n");
    std::fflush(stderr);
}

} // namespace testwatchdog
