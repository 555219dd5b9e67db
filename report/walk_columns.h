#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/basis.h"
#include "model/steps.h"
#include "report/year_row.h"
#include "texts/amounts.h"

namespace unitfund {

// The walk's columns after the year, in the order they are printed. A new
// column is one enumerator here and one row of amount_columns, with its
// names, where its figure comes from and its workbook formula.
enum class WalkColumn : std::uint8_t {
    Premium,
    Allocation,
    NonAllocation,
    BidValue,
    Spread,
    UnitAfterInvest,
    SterlingAfterInvest,
    Expenses,
    UnitAfterRoll,
    SterlingAfterRoll,
    Amc,
    DeathBenefit,
    UnitFund,
    SterlingFund,
    PremiumsPaid, // the last
};
inline constexpr std::size_t amount_column_count =
    static_cast<std::size_t>(WalkColumn::PremiumsPaid) + 1;

// The cells a workbook formula of one year's row reads, as A1 references on
// the workbook's Walk sheet: the year in column A, each amount column after
// it in its order, then the mortality rate that year used. `t` counts the
// years from 0; the header is row 1.
class WalkCells {
public:
    constexpr explicit WalkCells(std::size_t t)
        : t_(t) {}

    bool first_year() const { return t_ == 0; }
    std::size_t t() const { return t_; }
    std::string at(WalkColumn column) const { return cell(sheet_column(column), t_ + 1); }
    // Last year's cell: not for the first year.
    std::string before(WalkColumn column) const { return cell(sheet_column(column), t_); }
    std::string year() const { return cell(0, t_ + 1); }
    std::string year_before() const { return cell(0, t_); }
    std::string mortality_rate() const { return cell(rate_sheet_column, t_ + 1); }

    // Where each column is on the sheet, from 0.
    static constexpr std::size_t sheet_column(WalkColumn column) {
        return 1 + static_cast<std::size_t>(column);
    }
    static constexpr std::size_t rate_sheet_column = 1 + amount_column_count;

    // "A", ..., "Z", "AA", ...
    static std::string letters(std::size_t column) {
        std::string text;
        for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
            text.insert(text.begin(), static_cast<char>('A' + (c - 1) % 26));
        return text;
    }
    static std::string cell(std::size_t column, std::size_t row) {
        return letters(column) + std::to_string(row + 1);
    }

private:
    std::size_t t_;
};

// A column's workbook formula for one year, in the order the model works it
// out (model/policy.cpp), reading the named assumption cells (PREMIUMS, ...),
// this year's earlier cells and last year's end figures.
// It has no default: a column row without its formula does not compile.
class WalkFormula {
public:
    using Function = std::string (*)(const WalkCells& cells);
    // From a lambda without captures, as each row writes its formula.
    template <typename Lambda>
    requires std::is_convertible_v<Lambda, Function>
    constexpr WalkFormula(Lambda lambda) // NOLINT(google-explicit-constructor)
        : function_(lambda) {}
    std::string operator()(const WalkCells& cells) const { return function_(cells); }

private:
    Function function_;
};

// A column outside the amount columns: the year before them, and the
// workbook's mortality rate after them.
struct ExtraColumn {
    std::string_view name;  // in the table, the CSV and the workbook's formulas
    std::string_view title; // for people: the windows, the report, the workbook's header
    std::string_view note;  // how the workbook works it out, on its header
    WalkFormula formula;
};

inline constexpr ExtraColumn year_column = {
    "year", "Year", "Year: the policy year; each premium begins a new one.",
    [](const WalkCells& c) -> std::string {
        return c.first_year() ? "=1" : "=" + c.year_before() + "+1";
    }};
inline constexpr std::string_view year_column_name = year_column.name;

// Not a column of the table or the CSV: the cost of the death benefit and
// the profit test read it. Q's row for the attained age is found by the age
// column beside it, so that an age outside the table is an error, as in the
// program.
inline constexpr ExtraColumn mortality_rate_column = {
    "mortality_rate", "Mortality rate",
    "Mortality rate = the rate in Q (Assumptions) at the attained age TRUNC(AGE) + year \u2212 1; "
    "#N/A where the table has no such age. Not a column of the table tool's CSV: the cost of "
    "the death benefit and the profit test read it.",
    [](const WalkCells& c) -> std::string {
        return "=INDEX(Q,MATCH(TRUNC(AGE)+" + c.year() + "-1,Q_AGE,0))";
    }};

// A column's formula and note where the policy's basis replaces the rule
// of the boxes (rates by year, a death benefit form).
struct BasisFormula {
    bool (*applies)(const Basis& basis);
    std::string_view note;
    WalkFormula formula;
};

// One column of the walk: the amount a step showed, in that amount's text
// form (amounts.h), explained by that step's explanation of it.
struct AmountColumn {
    WalkColumn column;
    std::string_view name;  // in the table, the CSV and Copy the walk
    std::string_view title; // for people: the windows, the report, the workbook's header
    double YearRow::*value;
    Amount amount;         // what it shows, and so its text form
    Step step;             // the step whose shown amount fills it and whose sentence explains it
    bool year_end;         // one of the year's end figures, grouped so on the page
    std::string_view note; // how the workbook works it out, on its header
    WalkFormula formula;
    std::optional<BasisFormula> on_basis = std::nullopt;

    // The formula and note on the policy's basis: its own where the basis
    // replaces the boxes' rule.
    std::string formula_on(const Basis& basis, const WalkCells& cells) const {
        return on_basis && on_basis->applies(basis) ? on_basis->formula(cells) : formula(cells);
    }
    std::string_view note_on(const Basis& basis) const {
        return on_basis && on_basis->applies(basis) ? on_basis->note : note;
    }
};

// Every output (table, CSV, windows, page, workbook, the rows themselves)
// walks this one list, so none can disagree about names, order or where a
// figure comes from. A year-end figure is taken from the last step that
// changed it: the death benefit leaves the units alone, and only a premium
// adds to the premiums paid.
inline constexpr auto amount_columns = std::to_array<AmountColumn>({
    {WalkColumn::Premium, "premium", "Premium", &YearRow::premium, Amount::Premium,
     Step::PayPremium, false, "Premium = PREMIUMS, paid at the start of every year.",
     [](const WalkCells&) -> std::string { return "=PREMIUMS"; }},
    {WalkColumn::Allocation, "allocation", "Allocation", &YearRow::allocation, Amount::Allocation,
     Step::AllocateUnits, false,
     "Allocation = allocation rate \u00d7 premium: the first-year rate ALLOCATION1 in year 1, the "
     "later-year rate ALLOCATION2 after it.",
     [](const WalkCells& c) -> std::string {
         return "=IF(" + c.year() + "=1,ALLOCATION1,ALLOCATION2)*PREMIUMS";
     },
     BasisFormula{[](const Basis& b) { return !b.allocations.empty(); },
                  "Allocation = allocation rate \u00d7 premium, the rate the year's in "
                  "ALLOCATION_RATES (Assumptions).",
                  [](const WalkCells& c) -> std::string {
                      return "=INDEX(ALLOCATION_RATES," + c.year() + ")*PREMIUMS";
                  }}},
    {WalkColumn::NonAllocation, "non_allocation", "Non-allocation", &YearRow::non_allocation,
     Amount::NonAllocation, Step::AllocateUnits, false,
     "Non-allocation = premium \u2212 allocation: the part of the premium that buys no units.",
     [](const WalkCells& c) -> std::string { return "=PREMIUMS-" + c.at(WalkColumn::Allocation); }},
    {WalkColumn::BidValue, "bid_value", "Bid value", &YearRow::bid_value, Amount::BidValue,
     Step::BuyUnits, false,
     "Bid value = (1 \u2212 bid/offer spread BO_SPREAD) \u00d7 allocation: the units bought, "
     "valued at the bid price.",
     [](const WalkCells& c) -> std::string {
         return "=(1-BO_SPREAD)*" + c.at(WalkColumn::Allocation);
     }},
    {WalkColumn::Spread, "spread", "Bid/offer spread", &YearRow::spread, Amount::Spread,
     Step::BuyUnits, false, "Bid/offer spread = allocation \u2212 bid value.",
     [](const WalkCells& c) -> std::string {
         return "=" + c.at(WalkColumn::Allocation) + "-" + c.at(WalkColumn::BidValue);
     }},
    // A new policy's funds are 0, and 0 + x is x: the first year leaves the
    // addition out.
    {WalkColumn::UnitAfterInvest, "unit_after_invest", "Unit fund after invest",
     &YearRow::unit_after_invest, Amount::UnitFund, Step::Invest, false,
     "Unit fund after investing = last year's unit fund at the year's end + bid value.",
     [](const WalkCells& c) -> std::string {
         return c.first_year()
                    ? "=" + c.at(WalkColumn::BidValue)
                    : "=" + c.before(WalkColumn::UnitFund) + "+" + c.at(WalkColumn::BidValue);
     }},
    {WalkColumn::SterlingAfterInvest, "sterling_after_invest", "Sterling fund after invest",
     &YearRow::sterling_after_invest, Amount::SterlingFund, Step::Invest, false,
     "Sterling fund after investing = last year's sterling fund at the year's end + allocation "
     "\u2212 bid value + premium \u2212 allocation, added and taken in that order: it keeps the "
     "spread and the non-allocation.",
     [](const WalkCells& c) -> std::string {
         const std::string kept =
             c.first_year() ? c.at(WalkColumn::Allocation) + "-" + c.at(WalkColumn::BidValue)
                            : "(" + c.before(WalkColumn::SterlingFund) + "+" +
                                  c.at(WalkColumn::Allocation) + ")-" + c.at(WalkColumn::BidValue);
         return "=((" + kept + ")+PREMIUMS)-" + c.at(WalkColumn::Allocation);
     }},
    {WalkColumn::Expenses, "expenses", "Expenses", &YearRow::expenses, Amount::Expenses,
     Step::PayExpenses, false,
     "Expenses = INITIAL_E in year 1; after it RENEWAL_E \u00d7 (1 + INCREASE_E)^(year \u2212 2), "
     "worked out as EXP(LN(1 + INCREASE_E) \u00d7 (year \u2212 2)) as the program does.",
     [](const WalkCells& c) -> std::string {
         return "=IF(" + c.year() + "=1,INITIAL_E,RENEWAL_E*EXP(LN(1+INCREASE_E)*(" + c.year() +
                "-2)))";
     },
     BasisFormula{[](const Basis& b) { return !b.expenses.empty(); },
                  "Expenses = the year's in EXPENSES_BY_YEAR (Assumptions).",
                  [](const WalkCells& c) -> std::string {
                      return "=INDEX(EXPENSES_BY_YEAR," + c.year() + ")";
                  }}},
    {WalkColumn::UnitAfterRoll, "unit_after_roll", "Unit fund after roll",
     &YearRow::unit_after_roll, Amount::UnitFund, Step::RollOneYear, false,
     "Unit fund after a year's growth = (1 + return UNIT_I) \u00d7 unit fund after investing.",
     [](const WalkCells& c) -> std::string {
         return "=(1+UNIT_I)*" + c.at(WalkColumn::UnitAfterInvest);
     }},
    {WalkColumn::SterlingAfterRoll, "sterling_after_roll", "Sterling fund after roll",
     &YearRow::sterling_after_roll, Amount::SterlingFund, Step::RollOneYear, false,
     "Sterling fund after a year's interest = (1 + interest STERLING_I) \u00d7 (sterling fund "
     "after investing \u2212 expenses).",
     [](const WalkCells& c) -> std::string {
         return "=(1+STERLING_I)*(" + c.at(WalkColumn::SterlingAfterInvest) + "-" +
                c.at(WalkColumn::Expenses) + ")";
     }},
    {WalkColumn::Amc, "amc", "Management charge", &YearRow::amc, Amount::ManagementCharge,
     Step::PayAmc, false, "Management charge = AMC \u00d7 unit fund after a year's growth.",
     [](const WalkCells& c) -> std::string { return "=AMC*" + c.at(WalkColumn::UnitAfterRoll); }},
    {WalkColumn::DeathBenefit, "death_benefit", "Cost of death benefit", &YearRow::death_benefit,
     Amount::DeathBenefit, Step::DeathBenefit, false,
     "Cost of death benefit = sum at risk \u00d7 mortality rate (the mortality_rate column): the "
     "sum at risk is SA \u2212 unit fund at the year's end, or 0 when the unit fund is the "
     "larger.",
     [](const WalkCells& c) -> std::string {
         return "=MAX(SA-" + c.at(WalkColumn::UnitFund) + ",0)*" + c.mortality_rate();
     },
     BasisFormula{
         [](const Basis& b) { return b.death_benefit == DeathBenefitForm::SumPlusFund; },
         "Cost of death benefit = SA \u00d7 mortality rate (the mortality_rate column): the sum "
         "assured is paid besides the fund, which meets its own part.",
         [](const WalkCells& c) -> std::string { return "=SA*" + c.mortality_rate(); }}},
    {WalkColumn::UnitFund, "unit_fund", "Unit fund at the year's end", &YearRow::unit_fund,
     Amount::UnitFund, Step::PayAmc, true,
     "Unit fund at the year's end = unit fund after a year's growth \u2212 management charge.",
     [](const WalkCells& c) -> std::string {
         return "=" + c.at(WalkColumn::UnitAfterRoll) + "-" + c.at(WalkColumn::Amc);
     }},
    {WalkColumn::SterlingFund, "sterling_fund", "Sterling fund at the year's end",
     &YearRow::sterling_fund, Amount::SterlingFund, Step::DeathBenefit, true,
     "Sterling fund at the year's end = sterling fund after a year's interest + management "
     "charge \u2212 cost of death benefit.",
     [](const WalkCells& c) -> std::string {
         return "=(" + c.at(WalkColumn::SterlingAfterRoll) + "+" + c.at(WalkColumn::Amc) + ")-" +
                c.at(WalkColumn::DeathBenefit);
     }},
    {WalkColumn::PremiumsPaid, "premiums_paid", "Premiums paid", &YearRow::premiums_paid,
     Amount::PremiumsPaid, Step::PayPremium, true,
     "Premiums paid = last year's premiums paid + premium.",
     [](const WalkCells& c) -> std::
                                string {
                                    return c.first_year()
                                               ? "=" + c.at(WalkColumn::Premium)
                                               : "=" + c.before(WalkColumn::PremiumsPaid) + "+" +
                                                     c.at(WalkColumn::Premium);
                                }},
});

// One row per column, in the order of WalkColumn, each with its names and its
// note (its formula cannot be left out: WalkFormula has no default).
static_assert(amount_columns.size() == amount_column_count, "one row per walk column");
static_assert(
    [] {
        for (std::size_t i = 0; i < amount_columns.size(); ++i) {
            const AmountColumn& column = amount_columns[i];
            if (static_cast<std::size_t>(column.column) != i || column.name.empty() ||
                column.title.empty() || column.note.empty() || column.value == nullptr)
                return false;
        }
        return true;
    }(),
    "one complete row per walk column, in the order of WalkColumn");

constexpr const AmountColumn& amount_column(WalkColumn column) {
    return amount_columns[static_cast<std::size_t>(column)];
}

inline constexpr std::size_t walk_column_count = 1 + amount_columns.size(); // the year first

} // namespace unitfund
