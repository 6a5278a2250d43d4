#pragma once
// Where every thread of this program stands, printed on standard error:
// gdb attached to the program itself, for a test that cannot finish.

namespace testwatchdog {

// Lets a debugger started by this program attach to it where the system
// allows only a program's ancestors to (the usual ptrace setting).
void AllowStackDumps();

// Prints the stack of every thread of this program on standard error, or
// says why it cannot.
void DumpAllStacks();

} // namespace testwatchdog
