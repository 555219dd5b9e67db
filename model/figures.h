#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "model/policy.h"

namespace unitfund {

// Every amount the policy shows: the premium path, the funds and the totals.
// A new figure is one enumerator here and one row of figure_rows; its name
// and text form are texts/amounts.h's row, its value text the window's.
enum class Amount : std::uint8_t {
    Premium,
    Allocation,
    NonAllocation,
    BidValue,
    Spread,
    UnitFund,
    SterlingFund,
    ManagementCharge,
    Expenses,
    DeathBenefit,
    PremiumsPaid,
    Year, // the last
};
inline constexpr std::size_t amount_count = static_cast<std::size_t>(Amount::Year) + 1;

constexpr std::size_t amount_index(Amount amount) {
    return static_cast<std::size_t>(amount);
}

// Which step results carry a figure and how it is read from one: a field of
// each result that holds it. The steps are those results' steps.
struct FigureReading {
    StepSet steps;
    std::optional<double> (*read)(const StepResult& result);
};

namespace figure_reading {

template <typename Field> struct result_of_field;
template <typename Result, typename Value> struct result_of_field<Value Result::*> {
    using type = Result;
};

// The step whose result is of type R: the results are in cycle order.
template <typename R, std::size_t I = 0> constexpr Step step_of_result() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, StepResult>, R>)
        return static_cast<Step>(I);
    else
        return step_of_result<R, I + 1>();
}

template <auto field> std::optional<double> read_field(const StepResult& result) {
    using R = typename result_of_field<decltype(field)>::type;
    if (const R* r = std::get_if<R>(&result))
        return static_cast<double>(r->*field);
    return std::nullopt;
}

template <auto... fields> std::optional<double> read_fields(const StepResult& result) {
    std::optional<double> value;
    ((value = value ? value : read_field<fields>(result)), ...);
    return value;
}

template <auto... fields> constexpr StepSet steps_of_fields() {
    StepSet steps;
    ((steps = steps.with(step_of_result<typename result_of_field<decltype(fields)>::type>())), ...);
    return steps;
}

} // namespace figure_reading

// Read from these fields of the step results (`&Invested::unit_after`, ...),
// at most one field per result; with none, no step's result carries it.
template <auto... fields>
inline constexpr FigureReading read_from = {figure_reading::steps_of_fields<fields...>(),
                                            figure_reading::read_fields<fields...>};

// One row per amount. A step's own figures (the premium, the charge, ...)
// are shown by the step whose result carries them; the refreshed figures
// (the funds, the premiums paid, the year) are shown from the state by every
// step that refreshes them, and asked where a step's result moves them.
struct FigureRow {
    Amount amount;
    std::string_view key; // in an exercise file; the year has none, as no step asks it
    FigureReading from_result;
    // Its value in a state, for a refreshed figure; none for a step's own.
    // (Held as an optional rather than a null pointer: a function pointer's
    // comparison with null is no constant expression under the undefined
    // behaviour sanitizer, and the tables below are worked out at compile
    // time.)
    std::optional<double (*)(const PolicyState& state)> from_state = std::nullopt;
};

inline constexpr auto figure_rows = std::to_array<FigureRow>({
    {Amount::Premium, "premium", read_from<&PremiumPaid::premium>},
    {Amount::Allocation, "allocation", read_from<&UnitsAllocated::allocation>},
    {Amount::NonAllocation, "non-allocation", read_from<&UnitsAllocated::non_allocation>},
    {Amount::BidValue, "bid-value", read_from<&UnitsBought::bid_value>},
    {Amount::Spread, "spread", read_from<&UnitsBought::spread>},
    {Amount::UnitFund, "unit-fund",
     read_from<&Invested::unit_after, &YearRolled::unit_after, &AmcPaid::unit_after>,
     [](const PolicyState& s) { return s.UNIT_FUND; }},
    // Pay AMC asks the charge and the unit fund it is taken from, not the
    // sterling fund it goes to.
    {Amount::SterlingFund, "sterling-fund",
     read_from<&Invested::sterling_after, &ExpensesPaid::sterling_after,
               &YearRolled::sterling_after, &DeathBenefitPaid::sterling_after>,
     [](const PolicyState& s) { return s.STERLING_FUND; }},
    {Amount::ManagementCharge, "management-charge", read_from<&AmcPaid::amc_cash>},
    {Amount::Expenses, "expenses", read_from<&ExpensesPaid::expenses>},
    {Amount::DeathBenefit, "death-benefit", read_from<&DeathBenefitPaid::death_benefit>},
    {Amount::PremiumsPaid, "premiums-paid", read_from<&PremiumPaid::premiums_paid>,
     [](const PolicyState& s) { return s.PREMIUMS_PAID; }},
    {Amount::Year, {}, read_from<>, [](const PolicyState& s) { return double(s.YEAR); }},
});

static_assert(figure_rows.size() == amount_count, "one row per amount");
static_assert(
    [] {
        for (std::size_t i = 0; i < figure_rows.size(); ++i) {
            const FigureRow& row = figure_rows[i];
            if (amount_index(row.amount) != i)
                return false;
            // A step's own figure is shown by exactly one step.
            if (!row.from_state) {
                std::size_t steps = 0;
                for (const Step step : all_steps)
                    if (row.from_result.steps.contains(step))
                        ++steps;
                if (steps != 1)
                    return false;
            }
            // A figure a step asks has a key an exercise names it by.
            if (row.key.empty() != row.from_result.steps.empty())
                return false;
        }
        return true;
    }(),
    "one row per amount, in the order of Amount");

constexpr const FigureRow& figure_row(Amount amount) {
    return figure_rows[amount_index(amount)];
}

constexpr bool is_refreshed(Amount amount) {
    return figure_row(amount).from_state.has_value();
}

// The step that shows a figure of its own; none for a refreshed figure,
// which every refresh shows.
//   BidValue -> Buy units   UnitFund -> none
constexpr std::optional<Step> own_step(Amount amount) {
    const FigureRow& row = figure_row(amount);
    if (row.from_state)
        return std::nullopt;
    for (const Step step : all_steps)
        if (row.from_result.steps.contains(step))
            return step;
    return std::nullopt;
}

// A list of figures in a fixed place, as the tables below hold them.
struct FigureList {
    std::array<Amount, amount_count> amounts{};
    std::size_t size = 0;

    constexpr void add(Amount amount) { amounts[size++] = amount; }
    constexpr std::span<const Amount> view() const { return {amounts.data(), size}; }
};

namespace figure_reading {

// For each step: its own figures, and then (`with_moved`) the refreshed
// figures its result moves, each part in the order of Amount.
constexpr std::array<FigureList, step_count> lists_by_step(bool with_moved) {
    std::array<FigureList, step_count> lists{};
    for (const Step step : all_steps) {
        for (const FigureRow& row : figure_rows)
            if (!row.from_state && row.from_result.steps.contains(step))
                lists[step_index(step)].add(row.amount);
        for (const FigureRow& row : figure_rows)
            if (with_moved && row.from_state && row.from_result.steps.contains(step))
                lists[step_index(step)].add(row.amount);
    }
    return lists;
}

inline constexpr std::array<FigureList, step_count> own_lists = lists_by_step(false);
inline constexpr std::array<FigureList, step_count> asked_lists = lists_by_step(true);
inline constexpr FigureList refreshed_list = [] {
    FigureList list;
    for (const FigureRow& row : figure_rows)
        if (row.from_state)
            list.add(row.amount);
    return list;
}();

} // namespace figure_reading

// The step's own figures, in the order it shows them.
//   Allocate units -> allocation, non-allocation   Invest -> none
constexpr std::span<const Amount> own_figures(Step step) {
    return figure_reading::own_lists[step_index(step)].view();
}

// The figures each step asks a student, in the order the window shows them:
// its own, then the fund the step moves where it moves one, so that the sign
// of a cash flow can be checked.
//   Pay Premium -> premium, premiums paid   Buy units -> bid value, spread
//   Invest, Roll one year -> unit fund, sterling fund
//   Pay expenses -> expenses, sterling fund   Pay AMC -> charge, unit fund
//   Death benefit -> cost of death benefit, sterling fund
constexpr std::span<const Amount> figures_asked(Step step) {
    return figure_reading::asked_lists[step_index(step)].view();
}

// What refreshing the funds shows from the state, in order: the unit fund,
// the sterling fund, the premiums paid and the year.
inline constexpr std::span<const Amount> refreshed_figures = figure_reading::refreshed_list.view();

// The value a step's result gives a figure it shows or asks (the funds from
// the state the step left, which its result carries as "after"); 0 for a
// figure the result does not carry.
inline double figure_value(const StepResult& result, Amount amount) {
    return figure_row(amount).from_result.read(result).value_or(0.0);
}

// A refreshed figure's value in a state.
//   UnitFund -> UNIT_FUND   Year -> YEAR
inline double state_value(Amount amount, const PolicyState& state) {
    const FigureRow& row = figure_row(amount);
    return row.from_state ? (*row.from_state)(state) : 0.0;
}

} // namespace unitfund
