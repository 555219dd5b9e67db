#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace unitfund {

// The eight events of a policy year, in cycle order.
enum class Step : std::uint8_t {
    PayPremium,
    AllocateUnits,
    BuyUnits,
    Invest,
    PayExpenses,
    RollOneYear,
    PayAmc,
    DeathBenefit,
};
inline constexpr std::array<Step, 8> all_steps = {
    Step::PayPremium,  Step::AllocateUnits, Step::BuyUnits, Step::Invest,
    Step::PayExpenses, Step::RollOneYear,   Step::PayAmc,   Step::DeathBenefit,
};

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
    constexpr explicit StepSet(std::uint8_t bits)
        : bits_(bits) {}
    constexpr static std::uint8_t bit(Step step) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(step));
    }
    std::uint8_t bits_ = 0;
};

} // namespace unitfund
