#pragma once
// Runs a compiled function: allocates nothing and looks up no names.
#include "program.h"

namespace marlog::formula {

// Computes every function term of `program` in order, writing each named
// term's value to its slot in `values`, and gives the value of the last one
// (0.0 when there is none). The program must end with End; `frames` must
// hold program.maxFrames entries.
double Evaluate(const Program& program, double* values, Frame* frames);

} // namespace marlog::formula
