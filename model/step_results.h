#pragma once

#include <cstdint>

#include "basis.h"

namespace unitfund {

// What each step shows, with the operands it was computed from, so that a
// front end can render (and explain) every amount without computing it again.
// "before"/"after" are the fund values around the step.

struct PremiumPaid {
    double premium;                  // this year's premium: PREMIUMS, or the basis's of the year
    std::int32_t year;               // the year now begun
    double premiums_paid;            // total received so far, including this premium
    bool premium_from_basis = false; // the basis's premium of this year, not the box's
};

struct UnitsAllocated {
    std::int32_t year;
    double rate;                  // allocation rate in force this year
    double premium;               // this year's premium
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
    double bid_value;                       // added to the unit fund
    double allocation;                      // ACTUAL_ALLOCATION
    double premium;                         // this year's premium
    double unit_before, unit_after;         // after: unit_invested less the charges below
    double sterling_before, sterling_after; // + allocation - bid value + premium - allocation,
                                            // + fund charge + cover charge
    // The charges taken from the fund once the premium is in it, in this
    // order; 0 and not given without them.
    double unit_invested = 0;     // unit_before + bid value
    double fund_charge = 0;       // the basis's fixed charge of the year
    double cover_rate = 0;        // per unit of the sum at risk
    double cover_sum_at_risk = 0; // death benefit less the fund after the fund charge
    double cover_discount = 0;    // the fund's credited rate it is discounted at, if it is
    double cover_charge = 0;      // rate x sum at risk (/ (1 + discount rate))
    bool fund_charge_given = false;
    bool cover_charge_given = false;
    bool cover_discounted = false;
};

struct ExpensesPaid {
    std::int32_t year;
    double initial_e, renewal_e, increase_e;
    double expenses;                        // this year's expense amount
    double sterling_before, sterling_after; // - expenses - commission - fund-based expenses
    bool from_basis = false; // the basis's expenses of this year, not the boxes' formula
    // Paid besides, when the basis gives them; 0 otherwise.
    double commission_rate = 0;
    double premium = 0;    // this year's premium, which the commission is a rate of
    double commission = 0; // rate x premium
    double fund_expense_rate = 0;
    double fund_invested = 0; // the fund after the premium was invested, before any charge
    double fund_expenses = 0; // rate x that fund
    bool commission_given = false;
    bool fund_expenses_given = false;
};

struct YearRolled {
    double unit_i, sterling_i; // unit_i: the year's credited return (UNIT_I or the basis's)
    double unit_before, unit_after;
    double sterling_before, sterling_after; // (1 + sterling_i) x before, + earned interest
    // With the basis's earned rate: what the assets behind the fund earn
    // beyond what the fund is credited, the insurer's at the year's end.
    double earned_i = 0;
    double earned_interest = 0; // (earned_i - unit_i) x unit_before
    bool earned_given = false;
    bool unit_i_from_basis = false;
};

struct AmcPaid {
    double amc_rate; // AMC, or the basis's rate of the year
    double amc_cash; // rate x unit fund before
    double unit_before, unit_after;
    double sterling_before, sterling_after;
    bool at_start = false; // taken before the year's growth, not after it
};

struct DeathBenefitPaid {
    double sum_assured;     // SA
    double unit_fund;       // UNIT_FUND
    double sum_at_risk;     // SA - unit fund, or 0 where that is negative
    std::int64_t age_index; // attained age whose rate is used
    double mortality_rate;  // Q[age_index]
    double death_benefit;   // (sum at risk + death expense) x rate
    double sterling_before, sterling_after;
    bool term_complete;                                // no further premium is due
    DeathBenefitForm form = DeathBenefitForm::Greater; // how the sum at risk was found
    bool rate_from_basis = false; // the basis's mortality, not the design's 0.01
    // Withdrawals at the year's end, after the death benefit, of the policies
    // still in force; all 0 in a year without them.
    double withdrawal_rate = 0; // w, of this year
    double surrender_value = 0; // bid value (UNIT_FUND) less the penalty, never below 0
    double surrender_kept = 0;  // UNIT_FUND - surrender value: what the insurer keeps
    // What the basis adds; each 0 (and not given) without it.
    double fund_multiple = 1;             // the death benefit is the greater of SA and this x fund
    double benefit = 0;                   // paid on death: max(SA, multiple x fund) or SA + fund
    double death_expense = 0;             // paid on each death besides; in the cost
    double surrender_expense = 0;         // paid on each withdrawal
    bool withdrawals_of_in_force = false; // w is of those in force at the start, beside q
    double maturity_guarantee = 0;        // in the last year: the fund is made up to this
    double maturity_shortfall = 0;        // max(0, guarantee - unit fund)
    double survivors = 0;                 // 1 - q: those who reach maturity
    double maturity_cost = 0;             // survivors x shortfall, from the sterling fund
    bool death_expense_given = false;
    bool maturity_guarantee_given = false;
};

} // namespace unitfund
