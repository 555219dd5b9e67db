#pragma once

#include <cstdint>

namespace unitfund::checked {

// binary64 operations that report the arithmetic faults a student's inputs can
// cause, by testing each result instead of trapping, so that nothing else in
// the process (a GUI toolkit's own arithmetic) can ever trip them.
//
// Overflow: an infinite result from finite operands   -> "Floating point overflow"
// Invalid:  inf - inf, 0 * inf, ln of a negative, a NaN compared, an age that
//           cannot be truncated                       -> "Invalid floating point operation"
// ln(0), a finite non-zero number divided by zero    -> "Floating point division by zero"
// Operations that merely carry an infinity or a NaN along (inf * 2, nan + 1)
// raise nothing, and underflow to a subnormal or zero is silent.
// Each throws FloatingPointError and returns the IEEE result otherwise.

double add(double a, double b);
double sub(double a, double b);
double mul(double a, double b);

// a / b: a finite non-zero a over +-0 is a division by zero, 0 / 0 and
// inf / inf are invalid, a finite quotient too large an overflow;
// inf / 0 = inf and nan / 0 = nan quietly.
//   1 / 0 -> division by zero   0 / 0 -> invalid   1 / 4 -> 0.25   1e308 / 0.1 -> overflow
double div(double a, double b);

// Natural logarithm: ln(+-0) is a division by zero, ln(x < 0) invalid,
// ln(+inf) = +inf and ln(nan) = nan quietly.
double ln(double x);

// e^x: overflow for finite x above ln(DBL_MAX) = 709.782712893384, quietly 0
// below -745.1332191019411; exp(+inf) = +inf, exp(-inf) = 0, exp(nan) = nan.
double exp(double x);

// a < b, where a NaN operand is an invalid operation.
bool less(double a, double b);

// Truncation toward zero to a 64-bit integer: NaN, an infinity, or a
// magnitude of 2^63 or more is invalid. 60.7 -> 60, -0.5 -> 0.
std::int64_t trunc(double x);

} // namespace unitfund::checked
