#include "model/figures.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/assumptions.h"

namespace unitfund {
namespace {

const NumberSettings uk{}; // "." and ","

struct WalkedStep {
    StepResult result;
    PolicyState after;
};

// Every step of the default policy over its term, on the design's basis or
// one with withdrawals and an allocation rate by year.
std::vector<WalkedStep> walk(const Basis& basis) {
    Policy policy;
    policy.reset(default_assumption_texts(), uk, basis);
    std::vector<WalkedStep> steps;
    while (!policy.available().empty()) {
        const Step next = *std::find_if(all_steps.begin(), all_steps.end(), [&](Step step) {
            return policy.available().contains(step);
        });
        StepResult result = policy.run(next);
        steps.push_back({std::move(result), policy.state()});
    }
    return steps;
}

Basis basis_with_withdrawals() {
    Basis basis;
    basis.allocations = {0.25, 0.9, 1.02};
    basis.withdrawals = {0.1, 0.05};
    return basis;
}

class EveryStep : public ::testing::TestWithParam<bool> {};

// A step's result carries each figure it asks, and a fund it moves is the
// fund the state holds after it: the figure is read from the right field.
TEST_P(EveryStep, CarriesWhatItAsksAndItsFundsAgreeWithTheState) {
    const std::vector<WalkedStep> steps = walk(GetParam() ? basis_with_withdrawals() : Basis{});
    ASSERT_EQ(steps.size(), 5 * step_count);
    for (const WalkedStep& walked : steps) {
        const Step step = step_of(walked.result);
        SCOPED_TRACE(std::string(step_caption(step)));
        ASSERT_FALSE(figures_asked(step).empty());
        for (const Amount amount : figures_asked(step)) {
            const std::optional<double> value = figure_row(amount).from_result.read(walked.result);
            ASSERT_TRUE(value.has_value()) << figure_row(amount).key;
            EXPECT_EQ(figure_value(walked.result, amount), *value);
            if (is_refreshed(amount)) {
                EXPECT_EQ(*value, state_value(amount, walked.after)) << figure_row(amount).key;
            }
        }
        // What the step does not ask, its result does not carry.
        for (const FigureRow& row : figure_rows)
            if (std::find(figures_asked(step).begin(), figures_asked(step).end(), row.amount) ==
                figures_asked(step).end()) {
                EXPECT_FALSE(row.from_result.read(walked.result)) << row.key;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, EveryStep, ::testing::Values(false, true),
                         [](const auto& param_info) {
                             return std::string(param_info.param ? "WithWithdrawals" : "Design");
                         });

TEST(FigureTable, ListsEachStepsFiguresOwnFirst) {
    using A = Amount;
    const auto asked = [](Step step) {
        return std::vector<A>(figures_asked(step).begin(), figures_asked(step).end());
    };
    EXPECT_EQ(asked(Step::PayPremium), (std::vector{A::Premium, A::PremiumsPaid}));
    EXPECT_EQ(asked(Step::AllocateUnits), (std::vector{A::Allocation, A::NonAllocation}));
    EXPECT_EQ(asked(Step::Invest), (std::vector{A::UnitFund, A::SterlingFund}));
    EXPECT_EQ(asked(Step::PayExpenses), (std::vector{A::Expenses, A::SterlingFund}));
    EXPECT_EQ(asked(Step::PayAmc), (std::vector{A::ManagementCharge, A::UnitFund}));
    EXPECT_EQ(asked(Step::DeathBenefit), (std::vector{A::DeathBenefit, A::SterlingFund}));
    EXPECT_TRUE(own_figures(Step::Invest).empty());
    EXPECT_EQ(std::vector<A>(refreshed_figures.begin(), refreshed_figures.end()),
              (std::vector{A::UnitFund, A::SterlingFund, A::PremiumsPaid, A::Year}));
}

} // namespace
} // namespace unitfund
