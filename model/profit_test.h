#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/assumptions.h"
#include "model/number_settings.h"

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
    // Withdrawals at the year's end, after deaths, of those still in force.
    // A rate in the term's last year is never used: the policy matures then,
    // and the walk shows 0 for it.
    double withdrawal_rate = 0; // w_t
    double surrender_kept = 0;  // the bid value less the surrender value, per withdrawal
    // What the basis adds, each 0 without it. At the start of the year,
    // earning interest with the cash above: the charges taken from the fund
    // (the management charge among them when it is taken then), commission
    // and the expenses at a rate of the fund. At the year's end: the
    // interest earned on the fund beyond what it is credited, the cost of
    // the maturity guarantee, and the expense of each withdrawal.
    std::optional<double> premium = {}; // P_t; none: ProfitBasis::premiums
    double fund_charge = 0;
    double cover_charge = 0;
    bool amc_at_start = false;
    double commission = 0;
    double fund_expenses = 0;
    double earned_interest = 0;
    double maturity_cost = 0;
    double surrender_expense = 0;
    bool withdrawals_of_in_force = false; // w_t beside q_t, not of the survivors
};

// The risk discount rate is typed like the rate boxes and read by the
// decimal conversion; until the user types one it is this text, written with
// the locale's decimal separator: "0.1", or "0,1" with ",".
inline constexpr std::string_view risk_discount_default = "0.1";
std::string default_risk_discount_text(const NumberSettings& settings);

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
    double in_force;              // P_t: P_1 = 1, P_{t+1} = P_t x ((1 - q_t) x (1 - w_t))
    double cash_flow;             // c_t = (non-allocation + spread) - expenses; with the
                                  // basis's items ((((non-allocation + spread) + fund charge)
                                  // + cover charge) + AMC taken at the start) - expenses
                                  // - commission - fund-based expenses, each term only
                                  // where it is not 0
    double profit;                // PR_t = (((1 + STERLING_I) x c_t + AMC) - death benefit)
                                  //        + K_t, the last only where w_t is not 0; the AMC
                                  // only when taken at the end; with the basis's items
                                  // + earned interest - maturity cost, before K_t
    double reserve;               // V_t, held at the end of year t; 0 unless zeroised
    double profit_after_reserves; // PR'_t
    double signature;             // S_t = P_t x PR'_t
    double discount;              // D_t = D_{t-1} / (1 + r), D_0 = 1
    double discounted_signature;  // S_t x D_t
    double cumulative_npv;        // sum of S_u x D_u for u up to t, in year order
    // K_t = ((1 - q_t) x w_t) x kept: what the insurer keeps of the units of
    // those who withdraw, per policy in force at the start; 0 without them.
    // With withdrawals of those in force, w_t x kept; with a surrender
    // expense, kept - expense in place of kept.
    double surrender = 0;

    friend bool operator==(const ProfitRow&, const ProfitRow&) = default;
};

struct ProfitTest {
    std::vector<ProfitRow> rows;
    double npv = 0;                           // the last cumulative NPV; 0 with no year
    double epv_premiums = 0;                  // sum of (PREMIUMS x P_t) x D_{t-1}
    std::optional<double> margin;             // NPV / EPV; none when EPV is 0
    std::optional<double> irr;                // only when the signature changes sign once
    std::optional<std::int32_t> payback_year; // first year from which the NPV stays >= 0
    int signature_sign_changes = 0;           // zeros skipped; the IRR needs exactly 1
    bool withdrawals = false;                 // some year's withdrawal rate is not 0
    std::vector<std::int32_t> residue_years;  // whose signature counts as 0 (residue_limit)

    friend bool operator==(const ProfitTest&, const ProfitTest&) = default;
};

// A figure worked out from amounts that cancel keeps the rounding of those
// amounts: 400 + 108 - 508 gives -5.68e-14, not 0. A signature, or a
// cumulative NPV, no larger than residue_limit times the largest amount it was
// worked out from (a few units in that amount's last place: the margin at
// which a spreadsheet takes such a difference as 0) is such a residue, and it
// counts as 0 for the signature's changes of sign, the IRR and the payback
// year; the rows keep it as worked out. The amounts of S_t are P_t times each
// of non-allocation + spread, expenses, (1 + STERLING_I) x c_t, AMC, death
// benefit, the surrender profit, PR_t and p_t x V_t; those of a cumulative NPV are the one
// before it and the discounted signature added.
inline constexpr double residue_limit = 0x1p-48;

// The profit test of the years given, in year order. Every figure is
// binary64 arithmetic in the order its comment writes it, checked as the
// steps' arithmetic is (checked_arithmetic.h); the IRR is found as
// internal_rate.h describes. With zeroise, the reserves are worked out from
// the last year back, p_t = (1 - q_t) x (1 - w_t) being the chance of staying
// in force to the next year: V_last = 0, V_{t-1} = max(0, (p_t x V_t - PR_t)
// / (1 + STERLING_I)); PR'_1 = PR_1 - p_1 x V_1, and for t >= 2 PR'_t is
// exactly 0 where V_{t-1} > 0 and PR_t - p_t x V_t otherwise. Without it
// every reserve is 0 and PR' is PR. With no withdrawals (w_t = 0) every
// figure is the one the design's policy has always had: p_t is 1 - q_t.
// With withdrawals of those in force, p_t is (1 - q_t) - w_t.
//
// Throws FloatingPointError (errors.h) for an arithmetic fault, as the steps
// do: a risk discount rate of -1, or with zeroise a STERLING_I of -1 and two
// years or more, divides by zero (0 / 0, where the loss to meet is 0, is
// invalid); a NaN reaching a comparison (a reserve, the signature's signs, the
// payback year) is invalid; a figure, or an IRR, beyond the largest double
// overflows.
ProfitTest profit_test(std::span<const ProfitYear> years, const ProfitBasis& basis);

} // namespace unitfund
