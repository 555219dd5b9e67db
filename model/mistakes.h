#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/figures.h"
#include "model/policy.h"
#include "model/steps.h"

namespace unitfund {

// The usual mistakes. A new one is one enumerator and one row of
// mistake_infos.
enum class Mistake : std::uint8_t {
    SpreadForgotten,
    SpreadOnPremium,
    FirstYearRateLater,
    ChargeBeforeGrowth,
    ChargeNotTaken,
    GrowthOnPremiumOnly,
    SterlingInterestForgotten,
    ExpensesNotInflated,
    ExpensesInflatedOnceMore,
    DeathCostOnSumAssured,
    MortalityOfYoungerAge,
    MortalityOfOlderAge,
    SignReversed, // the last
};
inline constexpr std::size_t mistake_count = static_cast<std::size_t>(Mistake::SignReversed) + 1;

// What a mistake's wrong figure is worked out from: the step's result with
// its operands, the policy as the step left it (its assumptions and basis),
// and this year's earlier results (the growth the charge follows).
struct MistakeOperands {
    const StepResult& result;
    const Policy& policy;
    std::span<const StepResult> earlier_this_year; // in cycle order
};

struct MistakeInfo {
    Mistake mistake;
    std::string_view name;     // for a results page: "spread forgotten"
    std::string_view sentence; // what the student did: "You used the offer price"
    // The figure the mistake gives, or none where it does not apply to this
    // figure (or gives the right figure, as the year-1 rate does in year 1).
    std::optional<double> (*wrong)(const MistakeOperands& operands, Amount figure);
};

extern const std::array<MistakeInfo, mistake_count> mistake_infos;

const MistakeInfo& mistake_info(Mistake mistake);

// The mistakes whose wrong figure the answer equals (within `tolerance`),
// in the table's order; none for the right figure itself.
std::vector<Mistake> mistakes_matching(const MistakeOperands& operands, Amount figure,
                                       double answer, double tolerance);

} // namespace unitfund
