#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace unitfund {

// The eight events of a policy year, in cycle order. A new step is one
// enumerator here and one row of step_infos (model/step_table.h); every
// table indexed by Step is sized by step_count and checks its rows' order.
enum class Step : std::uint8_t {
    PayPremium,
    AllocateUnits,
    BuyUnits,
    Invest,
    PayExpenses,
    RollOneYear,
    PayAmc,
    DeathBenefit, // the last: a year completes with it
};
inline constexpr std::size_t step_count = static_cast<std::size_t>(Step::DeathBenefit) + 1;

constexpr std::size_t step_index(Step step) {
    return static_cast<std::size_t>(step);
}

// Every step, in cycle order.
inline constexpr std::array<Step, step_count> all_steps = [] {
    std::array<Step, step_count> steps{};
    for (std::size_t i = 0; i < step_count; ++i)
        steps[i] = static_cast<Step>(i);
    return steps;
}();

// Whether a table of rows indexed by Step holds one row per step, in the
// enum's order: each row's `step` equals its index.
template <typename Rows> constexpr bool rows_follow_steps(const Rows& rows) {
    if (rows.size() != step_count)
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (step_index(rows[i].step) != i)
            return false;
    return true;
}

// The step's button caption: "Pay Premium", "Allocate units", ...
std::string_view step_caption(Step step);

// The steps that may run now. Holds at most one step after any operation of a
// Policy, but it is a set because that is what the buttons' enabled states are.
class StepSet {
public:
    constexpr StepSet() = default;
    constexpr static StepSet of(Step step) { return StepSet(bit(step)); }

    constexpr bool contains(Step step) const { return (bits_ & bit(step)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr StepSet with(Step step) const { return StepSet(bits_ | bit(step)); }
    constexpr StepSet without(Step step) const { return StepSet(bits_ & ~bit(step)); }

    friend constexpr bool operator==(StepSet, StepSet) = default;

private:
    using Bits = std::uint16_t;
    static_assert(step_count <= 16, "a StepSet holds one bit per step");
    constexpr explicit StepSet(Bits bits)
        : bits_(bits) {}
    constexpr static Bits bit(Step step) { return static_cast<Bits>(1u << step_index(step)); }
    Bits bits_ = 0;
};

} // namespace unitfund
