/*
 * Tests the checked floating-point helpers, which either return the IEEE result or throw
 * FloatingPointError with one of three fixed messages. Each case pairs a display name with a
 * lambda that runs one operation. It then gives either the expected result or, when result is
 * empty, the expected message. The three suites separate operations that must fault, operations
 * that carry an infinite or NaN operand through without a fault, and results near the limits that
 * must pass quietly.
 */
#include "model/checked_arithmetic.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "model/errors.h"

namespace unitfund {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double max = std::numeric_limits<double>::max();

struct ArithmeticCase {
    std::string what;
    std::function<double()> op;
    std::optional<double> result; // empty: the message below is raised
    std::string message;
};
void PrintTo(const ArithmeticCase& c, std::ostream* os) {
    *os << c.what;
}

class CheckedArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

// NaN never equals itself, so an expected NaN is checked with isnan, and every other result must
// compare exactly. A fault must be FloatingPointError with exactly the expected what() text.
TEST_P(CheckedArithmetic, GivesResultOrFault) {
    const ArithmeticCase& c = GetParam();
    if (c.result) {
        const double r = c.op();
        if (std::isnan(*c.result))
            EXPECT_TRUE(std::isnan(r));
        else
            EXPECT_EQ(r, *c.result);
        return;
    }
    try {
        c.op();
        FAIL() << "no fault";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// These match the IEEE overflow, invalid-operation and divide-by-zero conditions the cases
// exercise.
const std::string overflow = "Floating point overflow";
const std::string invalid = "Invalid floating point operation";
const std::string by_zero = "Floating point division by zero";

// Faults come from finite operands that overflow, or from undefined forms such as inf-inf and
// 0*inf. A finite nonzero divided by zero of either sign is a division by zero, while 0/0 is
// invalid. ln of zero is a division by zero, and ln of a negative is invalid. trunc faults on NaN,
// infinity and a magnitude of 2^63 including -2^63, and less faults when comparing a NaN.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckedArithmetic,
    ::testing::Values(
        ArithmeticCase{"max+max", [] { return checked::add(max, max); }, {}, overflow},
        ArithmeticCase{"-max-max", [] { return checked::sub(-max, max); }, {}, overflow},
        ArithmeticCase{"max*2", [] { return checked::mul(max, 2); }, {}, overflow},
        ArithmeticCase{"inf-inf", [] { return checked::sub(inf, inf); }, {}, invalid},
        ArithmeticCase{"inf+-inf", [] { return checked::add(inf, -inf); }, {}, invalid},
        ArithmeticCase{"0*inf", [] { return checked::mul(0, inf); }, {}, invalid},
        ArithmeticCase{"1/0", [] { return checked::div(1, 0); }, {}, by_zero},
        ArithmeticCase{"-1/-0", [] { return checked::div(-1, -0.0); }, {}, by_zero},
        ArithmeticCase{"0/0", [] { return checked::div(0, 0); }, {}, invalid},
        ArithmeticCase{"inf/inf", [] { return checked::div(inf, -inf); }, {}, invalid},
        ArithmeticCase{"max/0.5", [] { return checked::div(max, 0.5); }, {}, overflow},
        ArithmeticCase{"ln(-1)", [] { return checked::ln(-1); }, {}, invalid},
        ArithmeticCase{"ln(-inf)", [] { return checked::ln(-inf); }, {}, invalid},
        ArithmeticCase{"ln(0)", [] { return checked::ln(0); }, {}, by_zero},
        ArithmeticCase{"ln(-0)", [] { return checked::ln(-0.0); }, {}, by_zero},
        ArithmeticCase{"exp(709.79)", [] { return checked::exp(709.79); }, {}, overflow},
        ArithmeticCase{"nan<0", [] { return double(checked::less(nan, 0)); }, {}, invalid},
        ArithmeticCase{"trunc(nan)", [] { return double(checked::trunc(nan)); }, {}, invalid},
        ArithmeticCase{"trunc(inf)", [] { return double(checked::trunc(-inf)); }, {}, invalid},
        ArithmeticCase{"trunc(2^63)", [] { return double(checked::trunc(0x1p63)); }, {}, invalid},
        ArithmeticCase{
            "trunc(-2^63)", [] { return double(checked::trunc(-0x1p63)); }, {}, invalid}));

// An operand that is already infinite or NaN gives its IEEE result without a fault. This holds
// even for inf/0 and nan/0, since neither divides a finite number by zero.
INSTANTIATE_TEST_SUITE_P(
    CarriedAlong, CheckedArithmetic,
    ::testing::Values(ArithmeticCase{"inf*2", [] { return checked::mul(inf, 2); }, inf, ""},
                      ArithmeticCase{"inf+1", [] { return checked::add(inf, 1); }, inf, ""},
                      ArithmeticCase{"inf*-inf", [] { return checked::mul(inf, -inf); }, -inf, ""},
                      ArithmeticCase{"nan-nan", [] { return checked::sub(nan, nan); }, nan, ""},
                      ArithmeticCase{"nan*0", [] { return checked::mul(nan, 0); }, nan, ""},
                      ArithmeticCase{"inf/0", [] { return checked::div(inf, 0); }, inf, ""},
                      ArithmeticCase{"nan/0", [] { return checked::div(nan, 0); }, nan, ""},
                      ArithmeticCase{"1/inf", [] { return checked::div(1, inf); }, 0.0, ""},
                      ArithmeticCase{"ln(inf)", [] { return checked::ln(inf); }, inf, ""},
                      ArithmeticCase{"ln(nan)", [] { return checked::ln(nan); }, nan, ""},
                      ArithmeticCase{"exp(inf)", [] { return checked::exp(inf); }, inf, ""},
                      ArithmeticCase{"exp(-inf)", [] { return checked::exp(-inf); }, 0.0, ""}));

// Underflow and rounding never fault. The cases cover exp at the last argument before overflow,
// exp falling to zero or to the smallest subnormal, and products and quotients that vanish. They
// also cover 0.1+0.2 rounding to 0.30000000000000004. trunc drops the fraction toward zero and
// accepts the largest double below 2^63.
INSTANTIATE_TEST_SUITE_P(
    Quiet, CheckedArithmetic,
    ::testing::Values(
        ArithmeticCase{"exp at its top", [] { return checked::exp(709.782712893384); },
                       std::exp(709.782712893384), ""},
        ArithmeticCase{"exp underflows", [] { return checked::exp(-745.2); }, 0.0, ""},
        ArithmeticCase{"exp subnormal", [] { return checked::exp(-745.1332191019411); },
                       4.9406564584124654e-324, ""},
        ArithmeticCase{"tiny*tiny", [] { return checked::mul(1e-300, 1e-300); }, 0.0, ""},
        ArithmeticCase{"tiny/huge", [] { return checked::div(1e-300, 1e300); }, 0.0, ""},
        ArithmeticCase{"1/4", [] { return checked::div(1, 4); }, 0.25, ""},
        ArithmeticCase{"trunc(60.7)", [] { return double(checked::trunc(60.7)); }, 60.0, ""},
        ArithmeticCase{"trunc(-60.7)", [] { return double(checked::trunc(-60.7)); }, -60.0, ""},
        ArithmeticCase{"trunc below 2^63",
                       [] { return double(checked::trunc(0x1.fffffffffffffp62)); },
                       0x1.fffffffffffffp62, ""},
        ArithmeticCase{"0.1+0.2", [] { return checked::add(0.1, 0.2); }, 0.30000000000000004, ""}));

} // namespace
} // namespace unitfund
