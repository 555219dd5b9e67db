#pragma once

#include <cstdint>

#include "basis.h"

namespace unitfund {

// What each step shows, with the operands it was computed from, so that a
// front end can render (and explain) every amount without computing it again.
// "before"/"after" are the fund values around the step.

struct PremiumPaid {
    double premium;       // PREMIUMS, shown as this year's premium
    std::int32_t year;    // the year now begun
    double premiums_paid; // total received so far, including this premium
};

struct UnitsAllocated {
    std::int32_t year;
    double rate;                  // allocation rate in force this year
    double premium;               // PREMIUMS
    double allocation;            // rate x premium
    double non_allocation;        // premium - allocation
    bool rate_from_basis = false; // the basis's rate of this year, not a box's
};

struct UnitsBought {
    double bo_spread;  // BO_SPREAD
    double allocation; // ACTUAL_ALLOCATION, at offer price
    double bid_value;  // (1 - spread) x allocation
    double spread;     // allocation - bid value
};

struct Invested {
    double bid_value;  // added to the unit fund
    double allocation; // ACTUAL_ALLOCATION
    double premium;    // PREMIUMS
    double unit_before, unit_after;
    double sterling_before, sterling_after; // + allocation - bid value + premium - allocation
};

struct ExpensesPaid {
    std::int32_t year;
    double initial_e, renewal_e, increase_e;
    double expenses; // this year's expense amount
    double sterling_before, sterling_after;
    bool from_basis = false; // the basis's expenses of this year, not the boxes' formula
};

struct YearRolled {
    double unit_i, sterling_i;
    double unit_before, unit_after;
    double sterling_before, sterling_after;
};

struct AmcPaid {
    double amc_rate; // AMC
    double amc_cash; // rate x unit fund before
    double unit_before, unit_after;
    double sterling_before, sterling_after;
};

struct DeathBenefitPaid {
    double sum_assured;     // SA
    double unit_fund;       // UNIT_FUND
    double sum_at_risk;     // SA - unit fund, or 0 where that is negative
    std::int64_t age_index; // attained age whose rate is used
    double mortality_rate;  // Q[age_index]
    double death_benefit;   // sum at risk x rate
    double sterling_before, sterling_after;
    bool term_complete;                                // no further premium is due
    DeathBenefitForm form = DeathBenefitForm::Greater; // how the sum at risk was found
    bool rate_from_basis = false; // the basis's mortality, not the design's 0.01
    // Withdrawals at the year's end, after the death benefit, of the policies
    // still in force; all 0 in a year without them.
    double withdrawal_rate = 0; // w, of this year
    double surrender_value = 0; // bid value (UNIT_FUND) less the penalty, never below 0
    double surrender_kept = 0;  // UNIT_FUND - surrender value: what the insurer keeps
};

} // namespace unitfund
