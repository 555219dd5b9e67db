#include "model/checked_arithmetic.h"

#include <cmath>

#include "model/errors.h"

namespace unitfund::checked {
namespace {

// The fault of a result r computed from a and b by +, - or x: infinity out of
// finite operands is an overflow; NaN out of non-NaN operands (inf - inf,
// 0 x inf) is invalid. Anything carried along from an operand is not a fault.
double check(double r, double a, double b) {
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
        throw FloatingPointError(Fault::Overflow);
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b))
        throw FloatingPointError(Fault::InvalidOperation);
    return r;
}

} // namespace

double add(double a, double b) {
    return check(a + b, a, b);
}
double sub(double a, double b) {
    return check(a - b, a, b);
}
double mul(double a, double b) {
    return check(a * b, a, b);
}

double div(double a, double b) {
    if (b == 0 && a != 0 && std::isfinite(a))
        throw FloatingPointError(Fault::DivisionByZero);
    return check(a / b, a, b);
}

double ln(double x) {
    if (x == 0)
        throw FloatingPointError(Fault::DivisionByZero);
    if (x < 0)
        throw FloatingPointError(Fault::InvalidOperation);
    return std::log(x);
}

double exp(double x) {
    const double r = std::exp(x);
    if (std::isinf(r) && std::isfinite(x))
        throw FloatingPointError(Fault::Overflow);
    return r;
}

bool less(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        throw FloatingPointError(Fault::InvalidOperation);
    return a < b;
}

std::int64_t trunc(double x) {
    // 2^63 itself does not fit; every double below it in magnitude does.
    constexpr double limit = 9223372036854775808.0;
    if (!(std::fabs(x) < limit)) // also catches NaN
        throw FloatingPointError(Fault::InvalidOperation);
    return static_cast<std::int64_t>(x);
}

} // namespace unitfund::checked
