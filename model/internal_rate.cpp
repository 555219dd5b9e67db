#include "model/internal_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/checked_arithmetic.h"
#include "model/errors.h"
#include "model/number_chars.h"

namespace unitfund {

namespace {

// The search needs the sign of the sum right where it is nearly 0, and
// 1 + j for a rate j near 0 keeps only a few of j's bits in one double. So
// 1 + j is held exactly as a pair of doubles, and the sum is evaluated in
// double-double arithmetic: a value is an unevaluated sum hi + lo with lo
// below half an ulp of hi. This arithmetic is the search's own; it cannot
// overflow (every value is kept scaled, below) and its rounding decides
// nothing but the last of the rate's bits, so it is not checked.
struct Wide {
    double hi = 0;
    double lo = 0;
};

// a + b exactly (Knuth).
Wide two_sum(double a, double b) {
    const double s = a + b;
    const double b_part = s - a;
    return {s, (a - (s - b_part)) + (b - b_part)};
}

// a + b exactly, when |a| >= |b| or a is 0.
Wide quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a x b exactly (Dekker), for operands of magnitude below 2^995 whose
// product does not underflow: here every operand is at most 4.
Wide two_product(double a, double b) {
    const auto split = [](double x) {
        const double c = 134217729.0 * x; // 2^27 + 1
        const double high = c - (c - x);
        return Wide{high, x - high};
    };
    const double p = a * b;
    const Wide x = split(a);
    const Wide y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Wide operator+(Wide a, Wide b) {
    Wide s = two_sum(a.hi, b.hi);
    const Wide t = two_sum(a.lo, b.lo);
    s = quick_two_sum(s.hi, s.lo + t.hi);
    return quick_two_sum(s.hi, s.lo + t.lo);
}

Wide operator*(Wide a, Wide b) {
    const Wide p = two_product(a.hi, b.hi);
    return quick_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Wide scaled_by(Wide a, int power_of_two) {
    return {std::ldexp(a.hi, power_of_two), std::ldexp(a.lo, power_of_two)};
}

// 1 / d for d.hi in [1, 2): one Newton correction of the double quotient.
Wide reciprocal(Wide d) {
    const double q = 1 / d.hi;
    const Wide product = Wide{q, 0} * d;
    const Wide remainder = Wide{1, 0} + Wide{-product.hi, -product.lo};
    return quick_two_sum(q, remainder.hi / d.hi);
}

// mantissa x 2^exponent, the mantissa's hi in [1, 2) in magnitude or the
// whole value 0: no power of a rate, however far from 1, and no sum of
// flows, however large, leaves the range of a double.
struct Scaled {
    Wide mantissa;
    int exponent = 0;
};

Scaled normalised(Wide mantissa, int exponent) {
    if (mantissa.hi == 0)
        return {};
    const int shift = std::ilogb(mantissa.hi);
    return {scaled_by(mantissa, -shift), exponent + shift};
}

// a + b, the smaller aligned to the larger: what drops below the smallest
// double on the way is far beneath the larger's last bit.
Scaled operator+(Scaled a, Scaled b) {
    if (a.mantissa.hi == 0)
        return b;
    if (b.mantissa.hi == 0)
        return a;
    const int top = std::max(a.exponent, b.exponent);
    return normalised(
        scaled_by(a.mantissa, a.exponent - top) + scaled_by(b.mantissa, b.exponent - top), top);
}

Scaled operator*(Scaled a, Scaled b) {
    if (a.mantissa.hi == 0 || b.mantissa.hi == 0)
        return {};
    return normalised(a.mantissa * b.mantissa, a.exponent + b.exponent);
}

int sign_of(const Scaled& a) {
    return a.mantissa.hi > 0 ? 1 : a.mantissa.hi < 0 ? -1 : 0;
}

// |a| < |b|.
bool smaller(const Scaled& a, const Scaled& b) {
    if (b.mantissa.hi == 0)
        return false;
    if (a.mantissa.hi == 0)
        return true;
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent;
    const auto magnitude = [](const Wide& w) { return w.hi < 0 ? Wide{-w.hi, -w.lo} : w; };
    const Wide x = magnitude(a.mantissa);
    const Wide y = magnitude(b.mantissa);
    return x.hi < y.hi || (x.hi == y.hi && x.lo < y.lo);
}

// The sum of the flows at rate j, times a positive power of 1 + j, so with
// the sum's sign. The flows are those from the first non-zero one to the
// last. At j <= 0, x = 1 + j is at most 1 and the sum times (1 + j)^last is
// the polynomial in x with the last flow as its constant; above 0,
// x = 1 / (1 + j) is below 1 and the sum times (1 + j)^first is the
// polynomial in x with the first flow as its constant. Either way Horner's
// rule only ever multiplies by a number at most 1.
Scaled sum_at(double j, std::span<const double> flows) {
    const Wide one_plus_j = two_sum(1, j);
    Scaled x;
    if (j <= 0) {
        x = normalised(one_plus_j, 0);
    } else {
        const int shift = std::ilogb(one_plus_j.hi);
        x = normalised(reciprocal(scaled_by(one_plus_j, -shift)), -shift);
    }
    const auto flow = [](double f) { return normalised({f, 0}, 0); };
    Scaled sum;
    if (j <= 0) {
        for (const double f : flows)
            sum = sum * x + flow(f);
    } else {
        for (auto f = flows.rbegin(); f != flows.rend(); ++f)
            sum = sum * x + flow(*f);
    }
    return sum;
}

// The doubles in their order as integers: -0 and +0 are both 0, the
// neighbours of a double are the integers either side of it.
std::int64_t order_of(double x) {
    const auto bits = static_cast<std::int64_t>(bits_of(x));
    return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
}

double double_at(std::int64_t order) {
    if (order >= 0)
        return double_of_bits(static_cast<std::uint64_t>(order));
    const std::uint64_t sign = std::uint64_t{1} << 63;
    return double_of_bits(static_cast<std::uint64_t>(-order) | sign);
}

int sign_of(double x) {
    return checked::less(0, x) ? 1 : checked::less(x, 0) ? -1 : 0;
}

} // namespace

int sign_changes(std::span<const double> flows) {
    int changes = 0;
    int last = 0;
    for (const double f : flows) {
        const int sign = sign_of(f);
        if (sign == 0)
            continue;
        if (last != 0 && sign != last)
            ++changes;
        last = sign;
    }
    return changes;
}

std::optional<double> internal_rate_of_return(std::span<const double> all_flows) {
    if (sign_changes(all_flows) != 1)
        return std::nullopt;
    if (std::any_of(all_flows.begin(), all_flows.end(), [](double f) { return std::isinf(f); }))
        return std::nullopt;
    // Zeros before the first flow and after the last change neither the
    // root nor the sum's sign; dropping them keeps the constant term of each
    // polynomial non-zero.
    const auto non_zero = [](double f) { return f != 0; };
    const auto first = std::find_if(all_flows.begin(), all_flows.end(), non_zero);
    const auto last = std::find_if(all_flows.rbegin(), all_flows.rend(), non_zero).base();
    const std::span<const double> flows(first, last);
    const int sign_at_high_rates = sign_of(flows.front());

    std::int64_t low = order_of(std::nextafter(-1.0, 0.0));
    std::int64_t high = order_of(std::numeric_limits<double>::max());
    const int sign_at_low = sign_of(sum_at(double_at(low), flows));
    const int sign_at_high = sign_of(sum_at(double_at(high), flows));
    if (sign_at_low == 0)
        return double_at(low);
    if (sign_at_high == 0)
        return double_at(high);
    if (sign_at_low == sign_at_high) {
        // Only one root, so it lies outside the doubles searched.
        if (sign_at_low == sign_at_high_rates)
            return double_at(low); // between -1 and the double above it
        throw FloatingPointError(Fault::Overflow);
    }
    // Each turn halves the integers between the ends, so at most 64 turns
    // bring them to neighbours, where the bracket can shrink no further.
    while (static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) > 1) {
        const std::int64_t middle =
            low + static_cast<std::int64_t>(
                      (static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low)) / 2);
        const int sign = sign_of(sum_at(double_at(middle), flows));
        if (sign == 0)
            return double_at(middle);
        (sign == sign_at_low ? low : high) = middle;
    }
    // Of the two neighbours, the one where the sum is nearer 0 is the
    // nearer the root: the sum is a straight line over so short a span.
    const double below = double_at(low);
    const double above = double_at(high);
    return smaller(sum_at(above, flows), sum_at(below, flows)) ? above : below;
}

} // namespace unitfund
