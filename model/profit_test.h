#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace unitfund {

// The insurer's view of a walked policy: what it makes, year by year, per
// policy in force at the start of each year, and in today's money.

// What one completed year of the walk showed, as its steps returned it.
struct ProfitYear {
    double non_allocation; // Allocate units: premium - allocation
    double spread;         // Buy units: allocation - bid value
    double expenses;       // Pay expenses
    double amc;            // Pay AMC: the management charge in cash
    double death_benefit;  // Death benefit: its cost
    double mortality_rate; // the rate Death benefit used, q_t
};

struct ProfitBasis {
    double premiums;      // PREMIUMS
    double sterling_i;    // STERLING_I, earned by the non-unit cash and reserves
    double risk_discount; // r
    bool zeroise = false; // hold reserves that remove negative profits after year 1
};

// One year of the profit test; every figure binary64 arithmetic in the order
// its comment writes it.
struct ProfitRow {
    std::int32_t year;            // t, from 1
    double in_force;              // P_t: P_1 = 1, P_{t+1} = P_t x (1 - q_t)
    double cash_flow;             // c_t = (non-allocation + spread) - expenses
    double profit;                // PR_t = ((1 + STERLING_I) x c_t + AMC) - death benefit
    double reserve;               // V_t, held at the end of year t; 0 unless zeroised
    double profit_after_reserves; // PR'_t
    double signature;             // S_t = P_t x PR'_t
    double discount;              // D_t = D_{t-1} / (1 + r), D_0 = 1
    double discounted_signature;  // S_t x D_t
    double cumulative_npv;        // sum of S_u x D_u for u up to t, in year order

    friend bool operator==(const ProfitRow&, const ProfitRow&) = default;
};

struct ProfitTest {
    std::vector<ProfitRow> rows;
    double npv = 0;                          // the last cumulative NPV; 0 with no year
    double epv_premiums = 0;                 // sum of (PREMIUMS x P_t) x D_{t-1}
    std::optional<double> margin;            // NPV / EPV; none when EPV is 0
    std::optional<double> irr;               // only when the signature changes sign once
    std::optional<std::int32_t> payback_year; // first year from which the NPV stays >= 0

    friend bool operator==(const ProfitTest&, const ProfitTest&) = default;
};

// Throws FloatingPointError (errors.h) for an arithmetic fault, as the steps do.
ProfitTest profit_test(std::span<const ProfitYear> years, const ProfitBasis& basis);

} // namespace unitfund
