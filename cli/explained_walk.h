#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/year_row.h"
#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/steps.h"

namespace unitfund {

// Where each amount column's figure comes from: the step whose explanation
// of that amount holds for it, the last step that wrote the amount before the
// column takes it, and whether the column is one of the year's end figures.
struct ColumnSource {
    Step step;
    bool year_end = false;
};

// Indexed like amount_columns.
inline constexpr std::array<ColumnSource, amount_columns.size()> column_sources = {{
    {Step::PayPremium},         // premium
    {Step::AllocateUnits},      // allocation
    {Step::AllocateUnits},      // non_allocation
    {Step::BuyUnits},           // bid_value
    {Step::BuyUnits},           // spread
    {Step::Invest},             // unit_after_invest
    {Step::Invest},             // sterling_after_invest
    {Step::PayExpenses},        // expenses
    {Step::RollOneYear},        // unit_after_roll
    {Step::RollOneYear},        // sterling_after_roll
    {Step::PayAmc},             // amc
    {Step::DeathBenefit},       // death_benefit
    {Step::PayAmc, true},       // unit_fund: the death benefit leaves the units alone
    {Step::DeathBenefit, true}, // sterling_fund
    {Step::PayPremium, true},   // premiums_paid: only a premium adds to it
}};

inline constexpr std::size_t walk_column_count = 1 + amount_columns.size(); // the year first

struct ExplainedYear {
    YearRow row;
    // For the year and then each amount column, the sentence that the window's
    // tooltip and --explain give for that figure.
    std::array<std::string, walk_column_count> explanations;
};

struct ExplainedWalk {
    std::vector<ExplainedYear> years;     // the years walk_policy completes
    std::vector<std::string> event_lines; // explain_walk's lines, one per step that ran
    std::optional<std::string> failure;   // the model's message, if a step failed
};

// walk_policy and explain_walk in one walk: the rows, each figure's
// explanation, and the event log, which keeps the failing year's steps.
ExplainedWalk explain_years(const AssumptionTexts& texts, const NumberSettings& settings);

} // namespace unitfund
