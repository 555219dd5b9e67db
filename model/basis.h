#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/assumptions.h"
#include "model/errors.h"
#include "model/number_settings.h"

namespace unitfund {

// What a textbook policy adds to the thirteen boxes. Every item is optional;
// a default-constructed Basis (the design's basis) walks the policy exactly
// as the boxes alone do, to the bit.

// What is paid at the end of the year of death.
enum class DeathBenefitForm : std::uint8_t {
    Greater,     // the larger of the sum assured and the fund: "greater" (the design)
    SumPlusFund, // the sum assured and the fund besides: "sum-plus-fund"
};

// When the management charge is taken from the fund.
enum class AmcTaken : std::uint8_t {
    End,   // after the year's growth: "end" (the design)
    Start, // after the premium is invested, before the growth: "start"
};

// Whose rates the withdrawal rates are.
enum class WithdrawalsOf : std::uint8_t {
    Survivors, // of the policies still in force after the year's deaths: "survivors"
    InForce,   // of those in force at the year's start, beside the deaths: "in-force"
};

// What is taken from the bid value of the units (after the management
// charge) to give the surrender value, which is never below 0.
struct SurrenderPenalty {
    enum class Kind : std::uint8_t {
        None,   // the surrender value is the bid value
        Amount, // value - amount
        Rate,   // value - rate x value
    };
    Kind kind = Kind::None;
    double value = 0;
    // The amount or rate by policy year from 1, the last repeating; empty:
    // `value` in every year.
    std::vector<double> by_year = {};

    // The amount or rate of a policy year: `value`, or the year's entry.
    double in_year(std::int32_t year) const;
    friend bool operator==(const SurrenderPenalty&, const SurrenderPenalty&) = default;
};

struct AgeRate {
    std::int32_t age; // attained age, 0 to 100
    double q;         // yearly probability of death at that age
    friend bool operator==(const AgeRate&, const AgeRate&) = default;
};

// The mortality rates by attained age. Nothing given: the design's 0.01 at
// every age. Otherwise a base (a rate for all ages, or the standard ultimate
// table) with the ages listed over it; with no base, only the ages listed
// have a rate, and a policy that reaches another age stops there.
struct MortalityBasis {
    std::optional<double> all_ages;
    bool standard_ultimate = false; // q_x by Makeham's law (makeham_ultimate_rate)
    std::vector<AgeRate> ages;      // each age once, in any order

    bool is_design() const { return !all_ages && !standard_ultimate && ages.empty(); }
    friend bool operator==(const MortalityBasis&, const MortalityBasis&) = default;
};

struct Basis {
    // Allocation rate by policy year from 1, the last repeating; empty: the
    // boxes' ALLOCATION1 in year 1 and ALLOCATION2 after.
    std::vector<double> allocations;
    // Expense amount by policy year from 1, the last repeating, paid where
    // Pay expenses pays; empty: the boxes' initial, renewal and increase.
    std::vector<double> expenses;
    MortalityBasis mortality;
    // Withdrawal rate by policy year from 1, of the policies still in force
    // at the year's end after the death benefit. The list is taken as given:
    // a year beyond it has no withdrawals. In the term's last year the policy
    // matures at that same moment, every survivor takes the bid value, and
    // the rate of that year is not used.
    std::vector<double> withdrawals;
    SurrenderPenalty penalty;
    DeathBenefitForm death_benefit = DeathBenefitForm::Greater;

    // Each list below is by policy year from 1, the last entry repeating;
    // empty, the item is not given and the year runs as the boxes say.

    // The premium paid at the start of the year; 0 is no premium, so a
    // single premium is {10000, 0}. Empty: PREMIUMS every year.
    std::vector<double> premiums;
    // Taken from the fund into the sterling fund at the start of the year,
    // after the premium is invested: a fixed fund charge, then a cover
    // charge, a rate per unit of the sum at risk (the death benefit less
    // the fund after the fund charge), discounted one year at the fund's
    // credited rate when cover_charge_discounted.
    std::vector<double> fund_charges;
    std::vector<double> cover_charges;
    bool cover_charge_discounted = false;
    // The management charge rate (empty: AMC) and when it is taken.
    std::vector<double> amc;
    AmcTaken amc_taken = AmcTaken::End;
    // Paid with the year's expenses: commission, a rate of the premium, and
    // expenses at a rate of the fund after the premium is invested, before
    // any charge.
    std::vector<double> commission;
    std::vector<double> fund_expenses;
    // The return credited to the fund (empty: UNIT_I), and what the assets
    // behind the fund earn; the difference on the fund is the insurer's at
    // the year's end.
    std::vector<double> unit_i;
    std::optional<double> earned_i;
    // Paid on each death beside the benefit.
    std::optional<double> death_expense;
    // With DeathBenefitForm::Greater the death benefit is the greater of the
    // sum assured and this multiple of the fund (empty: 1, the fund itself).
    std::vector<double> fund_multiple;
    // Paid on each withdrawal.
    std::optional<double> surrender_expense;
    WithdrawalsOf withdrawals_of = WithdrawalsOf::Survivors;
    // At the end of the last year the survivors' fund is made up to this.
    std::optional<double> maturity_guarantee;

    bool is_design() const { return *this == Basis{}; }
    friend bool operator==(const Basis&, const Basis&) = default;
};

// The entry of a by-year list for a policy year from 1, the last entry
// repeating; none for an empty list or a year below 1.
//   ({150, 75, 25}, 1) -> 150   ({150, 75, 25}, 7) -> 25   ({}, 1) -> none
std::optional<double> repeating_entry(std::span<const double> by_year, std::int32_t year);

// The list's entry for the year, or `otherwise` for an empty list.
//   ({0.02, 0.01}, 3, 0.05) -> 0.01   ({}, 3, 0.05) -> 0.05
double entry_or(std::span<const double> by_year, std::int32_t year, double otherwise);

// The allocation rate in force in a policy year from 1: the basis's rate of
// that year where it gives rates, else the first-year box in year 1 and the
// later-year box after it.
//   (boxes 0.5 and 0.99, no rates, 1) -> 0.5   (..., 2) -> 0.99
//   (rates {0.25, 0.9}, 5) -> 0.9
struct AllocationRate {
    double rate;
    bool from_basis;
};
AllocationRate allocation_rate(const Assumptions& assumptions, const Basis& basis,
                               std::int32_t year);

// The withdrawal rate used at the end of `year` of a policy of `term` years:
// the list's entry, 0 beyond the list, and 0 in the last year (it matures).
double withdrawal_rate_in_year(const Basis& basis, std::int32_t year, std::int32_t term);

// The surrender value of units whose bid value is `fund` in policy year
// `year`, never below 0.
//   (None, 1000) -> 1000   (Amount 50, 1000) -> 950   (Rate 0.02, 1000) -> 980
//   (Amount 50, 30) -> 0   (Rate by year {0.05, 0.02}, 1000, year 2) -> 980
double surrender_value(const SurrenderPenalty& penalty, double fund, std::int32_t year = 1);

// The standard ultimate table's rate at an age, from Makeham's law with
// A = 0.00022, B = 2.7e-6, c = 1.124:
//   q_x = 1 - exp(-A - B c^x (c - 1) / ln c)      (40) -> 0.000527220...
double makeham_ultimate_rate(std::int32_t age);

// The yearly death rates by attained age 0 to 100 that a mortality basis
// gives; an age without a rate holds none.
struct MortalityRates {
    std::array<std::optional<double>, mortality_table_size> q;

    // "ages 0 to 100", "ages 40 to 43", "ages 40 to 43 and 50 to 60": what
    // the message of an age without a rate says the table covers.
    std::string coverage() const;
};
MortalityRates mortality_rates(const MortalityBasis& mortality);

// The boxes a basis replaces (its year-by-year allocations replace
// Allocation1 and Allocation2, its expenses the three expense boxes, its
// premiums, management charges and fund returns the Premiums, AMC and
// UNIT_I boxes): the window shows those boxes disabled.
std::vector<AssumptionBox> boxes_replaced(const Basis& basis);

// ---- The basis as typed: texts in the boxes' grammar -------------------

struct AgeRateText {
    std::string age; // an attained age: decimal digits, 0 to 100
    std::string q;   // read by the decimal conversion
    friend bool operator==(const AgeRateText&, const AgeRateText&) = default;
};

enum class MortalityChoice : std::uint8_t {
    Design,           // 0.01 at every age; `ages` may still be listed over it
    AllAges,          // `all_ages` at every age, `ages` over it
    StandardUltimate, // Makeham's table, `ages` over it
    AgesOnly,         // only the ages listed
};

// What the Basis window's rows and a policy file hold, before reading. A
// list or text left empty is an item not given.
struct BasisTexts {
    std::vector<std::string> allocations;
    std::vector<std::string> expenses;
    std::vector<std::string> withdrawals;
    std::string surrender_penalty; // an amount taken from the value; or
    std::string surrender_charge;  // a rate of the value (at most one of the two)
    DeathBenefitForm death_benefit = DeathBenefitForm::Greater;
    MortalityChoice mortality = MortalityChoice::Design;
    std::string all_ages; // read with MortalityChoice::AllAges
    std::vector<AgeRateText> ages;
    // The items after the design's, as Basis holds them; a list by year.
    std::vector<std::string> premiums;
    std::vector<std::string> fund_charges;
    std::vector<std::string> cover_charges;
    bool cover_charge_discounted = false;
    std::vector<std::string> amc;
    AmcTaken amc_taken = AmcTaken::End;
    std::vector<std::string> commission;
    std::vector<std::string> fund_expenses;
    std::vector<std::string> unit_i;
    std::string earned_i;
    std::string death_expense;
    std::vector<std::string> fund_multiple;
    std::string surrender_expense;
    // The penalty or the charge by year, the last repeating, in place of
    // its one text above (at most one of the four is given).
    std::vector<std::string> surrender_penalty_by_year;
    std::vector<std::string> surrender_charge_by_year;
    WithdrawalsOf withdrawals_of = WithdrawalsOf::Survivors;
    std::string maturity_guarantee;

    bool is_design() const;
    friend bool operator==(const BasisTexts&, const BasisTexts&) = default;
};

// A basis text the boxes' grammar refuses, or a basis that cannot hold: the
// message names the item, then gives the box's own message where there is
// one: "expenses, year 2: \"7 5\" is an invalid float", "mortality, age 60:
// \"x\" is an invalid float", "mortality: age 60 is given twice",
// "surrender-penalty and surrender-charge cannot both be given". `item` is
// the file key it belongs to ("expenses", "mortality", "surrender-charge").
// The fault is the conversion's (InvalidFloat) for a refused text, and
// InvalidBasis for the rest.
class BasisError : public PolicyError {
public:
    BasisError(Fault fault, std::string item, std::string message)
        : PolicyError(fault, std::move(message))
        , item_(std::move(item)) {}
    const std::string& item() const noexcept { return item_; }

private:
    std::string item_;
};

// A rate of death or withdrawal is a probability: from 0 to 1 (NaN is none).
//   (0) -> true   (1) -> true   (1.0000001) -> false   (-0.01) -> false
bool is_probability(double rate);
// The refusal of a rate that is not one, quoting its text as typed:
//   ("2") -> "\"2\" is not a probability from 0 to 1"
std::string not_a_probability(std::string_view text);

// Reads every text with the settings' separators (the decimal conversion;
// an age by decimal digits alone), first to last in the order the struct
// lists them; throws BasisError for the first bad one. An empty BasisTexts
// gives the design's basis. Refused besides, naming the item: a surrender
// penalty given both as an amount and as a rate, and a negative maturity
// guarantee ("maturity-guarantee: -5000 is below 0").
Basis read_basis(const BasisTexts& texts, const NumberSettings& settings);

// Two columns, age and rate, as a CSV file `age,q` holds them or as a
// spreadsheet pastes them (a tab between): one age a line, a first line
// "age,q" (any case) skipped, blank lines skipped, lines ending in LF, CR LF
// or CR alike. The ages must
// run without a gap and none twice. Returns the texts as they stand (the
// rates read later, by read_basis).
//   "age,q\n40,0.001\n41,0.0011\n" -> {{"40","0.001"},{"41","0.0011"}}
//   "40\t0,001\r\n"                -> {{"40","0,001"}}
// Throws BasisError (item "mortality") naming the line: "mortality table,
// line 3: age 41 is given twice", "mortality table, line 3: age 43 follows
// 41; age 42 is missing", "mortality table, line 2: expected two columns,
// age and rate", "mortality table, line 2: \"4x\" is not an age from 0 to
// 100".
std::vector<AgeRateText> mortality_columns(std::string_view text);

} // namespace unitfund
