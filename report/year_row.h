#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/steps.h"
#include "texts/amounts.h"

namespace unitfund {

// Every amount the window shows in one policy year, as the steps showed it,
// the two rates the profit test reads besides, and the sum at risk that the
// report shows beside the death benefit's cost. Which step fills which
// field is the column table's (amount_columns), not this struct's.
struct YearRow {
    std::int32_t year = 0;
    double premium = 0;
    double allocation = 0;
    double non_allocation = 0;
    double bid_value = 0;
    double spread = 0;
    double unit_after_invest = 0;
    double sterling_after_invest = 0;
    double expenses = 0;
    double unit_after_roll = 0;
    double sterling_after_roll = 0;
    double amc = 0;
    double death_benefit = 0;
    double unit_fund = 0;
    double sterling_fund = 0;
    double premiums_paid = 0;
    double sum_at_risk = 0;     // what the death benefit's cost was worked on; not a column
    double mortality_rate = 0;  // the rate the death benefit used; not a column
    double sterling_i = 0;      // the interest Roll one year credited; not a column
    double withdrawal_rate = 0; // the year's end withdrawals (the basis's); not a column
    double surrender_kept = 0;  // bid value less surrender value, per withdrawal; not a column
};

// One column of the walk: the amount a step showed, in that amount's text
// form (amounts.h), explained by that step's explanation of it.
struct AmountColumn {
    std::string_view name; // header of the column, in the table, the CSV and the page
    double YearRow::*value;
    Amount amount;         // what it shows, and so its text form and its name for people
    Step step;             // the step whose shown amount fills it and whose sentence explains it
    bool year_end = false; // one of the year's end figures, grouped so on the page
};

inline constexpr std::string_view year_column_name = "year";

// The columns after the year, in the order they are printed. Every output
// (table, CSV, page, the rows themselves) walks this one list, so none can
// disagree about names, order or where a figure comes from. A year-end
// figure is taken from the last step that changed it: the death benefit
// leaves the units alone, and only a premium adds to the premiums paid.
inline constexpr std::array<AmountColumn, 15> amount_columns = {{
    {"premium", &YearRow::premium, Amount::Premium, Step::PayPremium},
    {"allocation", &YearRow::allocation, Amount::Allocation, Step::AllocateUnits},
    {"non_allocation", &YearRow::non_allocation, Amount::NonAllocation, Step::AllocateUnits},
    {"bid_value", &YearRow::bid_value, Amount::BidValue, Step::BuyUnits},
    {"spread", &YearRow::spread, Amount::Spread, Step::BuyUnits},
    {"unit_after_invest", &YearRow::unit_after_invest, Amount::UnitFund, Step::Invest},
    {"sterling_after_invest", &YearRow::sterling_after_invest, Amount::SterlingFund, Step::Invest},
    {"expenses", &YearRow::expenses, Amount::Expenses, Step::PayExpenses},
    {"unit_after_roll", &YearRow::unit_after_roll, Amount::UnitFund, Step::RollOneYear},
    {"sterling_after_roll", &YearRow::sterling_after_roll, Amount::SterlingFund, Step::RollOneYear},
    {"amc", &YearRow::amc, Amount::ManagementCharge, Step::PayAmc},
    {"death_benefit", &YearRow::death_benefit, Amount::DeathBenefit, Step::DeathBenefit},
    {"unit_fund", &YearRow::unit_fund, Amount::UnitFund, Step::PayAmc, true},
    {"sterling_fund", &YearRow::sterling_fund, Amount::SterlingFund, Step::DeathBenefit, true},
    {"premiums_paid", &YearRow::premiums_paid, Amount::PremiumsPaid, Step::PayPremium, true},
}};

inline constexpr std::size_t walk_column_count = 1 + amount_columns.size(); // the year first

} // namespace unitfund
