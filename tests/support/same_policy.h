#pragma once

#include <bit>
#include <cstdint>
#include <tuple>

#include "model/assumptions.h"
#include "model/policy.h"

namespace unitfund::testing_support {

// Two policies are the same when every field holds the same bits: a NaN
// equals itself and -0 differs from +0, which the structs' operator== cannot
// say. The fields are listed by structured bindings, which must name every
// member: a field added to a struct stops these lines compiling until it is
// compared too.

inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
inline bool same_bits(std::int32_t a, std::int32_t b) {
    return a == b;
}
template <typename T, std::size_t N>
bool same_bits(const std::array<T, N>& a, const std::array<T, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!same_bits(a[i], b[i]))
            return false;
    return true;
}
template <typename... T> bool same_bits(const std::tuple<T...>& a, const std::tuple<T...>& b) {
    return std::apply(
        [&](const auto&... x) {
            return std::apply([&](const auto&... y) { return (same_bits(x, y) && ...); }, b);
        },
        a);
}

inline auto fields(const Assumptions& a) {
    const auto& [premiums, allocation1, allocation2, bo_spread, amc, unit_i, sterling_i, initial_e,
                 renewal_e, increase_e, term, sa, age, q] = a;
    return std::tie(premiums, allocation1, allocation2, bo_spread, amc, unit_i, sterling_i,
                    initial_e, renewal_e, increase_e, term, sa, age, q);
}

inline auto fields(const PolicyState& s) {
    const auto& [year, premiums_paid, unit_fund, sterling_fund, actual_premium, actual_allocation,
                 bid_price, fund_invested] = s;
    return std::tie(year, premiums_paid, unit_fund, sterling_fund, actual_premium,
                    actual_allocation, bid_price, fund_invested);
}

inline bool same_policy(const Policy& a, const Policy& b) {
    return same_bits(fields(a.assumptions()), fields(b.assumptions())) &&
           same_bits(fields(a.state()), fields(b.state())) && a.available() == b.available();
}

} // namespace unitfund::testing_support
