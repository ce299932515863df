// Functions: interpolation (exponential) functions and calculator
// functions with their domain and range, evaluated for the ports that use
// them as linearisation functions.
#ifndef ZYG_FUNCTIONS_H
#define ZYG_FUNCTIONS_H

#include "BinderMemory.h"
#include "Limits.h"
#include "ObjectKind.h"

namespace zyg {

class Linearization;

// The function's outputs for its inputs (as many as it has), each input
// clamped to the domain and each output to the range; false for anything
// that is not a function of ours.
bool evaluate(const ZygFunction* function, const float* inputs, float* outputs);

// The tables a port composites through when the function is its
// linearisation function: made at the first call and kept with the
// function. Null for a function that is not one input to one output, or
// without memory.
const Linearization* linearizationOf(const ZygFunction* function);
// Gives back the tables kept for functions alike (the library's stop).
void releaseKeptLinearizations();

} // namespace zyg

#endif // ZYG_FUNCTIONS_H
