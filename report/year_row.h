#pragma once

#include <cstdint>

namespace unitfund {

// Every amount the window shows in one policy year, as the steps showed it,
// the two rates the profit test reads besides, and the sum at risk that the
// report shows beside the death benefit's cost. Which step fills which
// field is the column table's (amount_columns, walk_columns.h), not this
// struct's.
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
    // What the basis adds beyond the design's figures, as its steps showed
    // it; 0 without it.
    double fund_charge = 0;       // Invest: the fixed charge from the fund
    double cover_charge = 0;      // Invest: the cover charge from the fund
    bool amc_at_start = false;    // Pay AMC ran before Roll one year
    double commission = 0;        // Pay expenses
    double fund_expenses = 0;     // Pay expenses: the expenses at a rate of the fund
    double earned_interest = 0;   // Roll one year: earned on the fund beyond its return
    double maturity_cost = 0;     // Death benefit, in the last year: the guarantee's cost
    double surrender_expense = 0; // Death benefit: paid on each withdrawal
    bool withdrawals_of_in_force = false;
};

} // namespace unitfund
