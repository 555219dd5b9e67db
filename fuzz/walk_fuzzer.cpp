// A whole walk: thirteen arbitrary assumption texts and settings, then a
// series of actions (Reset with those texts, Reset with the default texts,
// or any of the eight steps, available or not), one input byte each. After
// every action at most one step is available; a step or Reset that raised
// changed nothing and raised only what it may; one that ran left exactly
// the next step available. Every amount shown goes through the amount texts.
// When the texts walk the whole term, the profit test of that walk keeps its
// properties too (check_profit_test).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/property.h"
#include "fuzz/separators.h"
#include "model/assumptions.h"
#include "model/errors.h"
#include "model/policy.h"
#include "support/same_policy.h"
#include "texts/step_texts.h"

#include <cmath>
#include <limits>
#include <vector>

#include "cli/profit_table.h"
#include "cli/walk.h"
#include "model/profit_test.h"

namespace {

using namespace unitfund;
using fuzzing::require;
using testing_support::same_policy;

bool at_most_one(StepSet steps) {
    int count = 0;
    for (const Step step : all_steps)
        count += steps.contains(step) ? 1 : 0;
    return count <= 1;
}

// Runs one step and writes every text it shows, so that every amount a walk
// can reach goes through the amount texts too; returns the step that must be
// available after it, or nothing at the term's end.
std::optional<Step> run(Policy& policy, Step step, const NumberSettings& settings) {
    const StepResult result = policy.run(step);
    const std::span<const Amount> blanks = step_display(step).blanks;
    for (const ShownText& shown : shown_texts(result, policy.state(), settings))
        require(shown.text.empty() == (std::ranges::find(blanks, shown.amount) != blanks.end()),
                "only a blanked amount has an empty text");
    if (const auto* death = std::get_if<DeathBenefitPaid>(&result))
        return death->term_complete ? std::nullopt : std::optional(Step::PayPremium);
    return all_steps[static_cast<std::size_t>(step) + 1];
}

bool is_step_fault(std::string_view message) {
    return message == "Floating point overflow" || message == "Floating point division by zero" ||
           message == "Invalid floating point operation" ||
           (message.starts_with("No mortality rate for age ") &&
            message.ends_with("; the table covers ages 0 to 100"));
}

bool names_a_box(std::string_view message, const AssumptionTexts& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool term = i == static_cast<std::size_t>(AssumptionBox::Term);
        const std::string quoted =
            "\"" + texts[i] + (term ? "\" is an invalid integer" : "\" is an invalid float");
        if (message == quoted)
            return true;
    }
    return false;
}

// --- The profit test ---------------------------------------------------------

bool is_arithmetic_fault(std::string_view message) {
    return message == "Floating point overflow" || message == "Floating point division by zero" ||
           message == "Invalid floating point operation";
}

void check_profit_test_of(const std::vector<ProfitYear>& years, const ProfitBasis& basis) {
    ProfitTest test;
    try {
        test = profit_test(years, basis);
    } catch (const FloatingPointError& error) {
        require(is_arithmetic_fault(error.message()), "the profit test faults as the steps do");
        return;
    }
    const auto finite = [](double x) { return std::isfinite(x); };
    bool finite_inputs =
        finite(basis.premiums) && finite(basis.sterling_i) && finite(basis.risk_discount);
    for (const ProfitYear& y : years)
        finite_inputs = finite_inputs && finite(y.non_allocation) && finite(y.spread) &&
                        finite(y.expenses) && finite(y.amc) && finite(y.death_benefit) &&
                        finite(y.mortality_rate);
    require(test.rows.size() == years.size(), "one row per year");

    const double interest_factor = 1 + basis.sterling_i;
    // A reserve too small for any double leaves a loss as small as that.
    const double unheld = 2 * interest_factor * std::numeric_limits<double>::denorm_min();
    double scale = 0;     // what rounding in the NPV is measured against
    double magnitude = 0; // and the signatures, for what underflow loses
    for (std::size_t t = 0; t < test.rows.size(); ++t) {
        const ProfitRow& row = test.rows[t];
        require(!std::isnan(row.reserve) && !(row.reserve < 0), "reserves are never negative");
        if (!basis.zeroise)
            require(row.reserve == 0 && row.profit_after_reserves == row.profit,
                    "without zeroising no reserve is held");
        if (!finite_inputs)
            continue;
        for (const ProfitColumn& column : profit_columns)
            require(finite(row.*column.figure), "finite inputs give finite figures");
        // Reserves earning a rate above -100% remove every later loss.
        if (basis.zeroise && t > 0 && interest_factor > 0)
            require(row.profit_after_reserves >= 0 ||
                        (test.rows[t - 1].reserve == 0 && -row.profit_after_reserves <= unheld),
                    "every profit after reserves from year 2 is >= 0");
        scale += std::fabs(row.discounted_signature);
        magnitude += std::fabs(row.signature);
    }
    if (!finite_inputs)
        return;
    require(finite(test.npv) && finite(test.epv_premiums) && finite(test.margin.value_or(0)) &&
                finite(test.irr.value_or(0)),
            "finite inputs give finite results");
    require(test.margin.has_value() == (test.epv_premiums != 0), "a margin exactly when EPV != 0");

    // The NPV summed forwards against Horner's rule from the last year back.
    double horner = 0;
    const double discount_factor = 1 + basis.risk_discount;
    for (auto row = test.rows.rbegin(); row != test.rows.rend(); ++row)
        horner = (horner + row->signature) / discount_factor;
    const double n = static_cast<double>(test.rows.size());
    const double epsilon = std::numeric_limits<double>::epsilon();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double tolerance = 8 * (n + 1) * epsilon * scale + 4 * (n + 1) * tiny * (1 + magnitude);
    if (std::isfinite(horner) && std::isfinite(tolerance))
        require(std::fabs(test.npv - horner) <= tolerance,
                "the NPV forwards equals Horner's rule backwards");
}

// The profit test of the texts' whole walk, when it runs its term, with and
// without reserves, at risk discount rates the texts themselves give: the
// sterling interest, the unit fund's return and the expense growth.
void check_profit_test(const AssumptionTexts& texts, const NumberSettings& settings) {
    const PolicyWalk walk = walk_policy(texts, settings);
    if (walk.failure || walk.rows.empty())
        return;
    const Assumptions assumptions = getdata(texts, settings);
    const std::vector<ProfitYear> years = profit_years(walk.rows);
    for (const double rate : {assumptions.STERLING_I, assumptions.UNIT_I, assumptions.INCREASE_E})
        for (const bool zeroise : {false, true})
            check_profit_test_of(years, {.premiums = walk.rows.front().premium,
                                         .sterling_i = walk.rows.front().sterling_i,
                                         .risk_discount = rate,
                                         .zeroise = zeroise});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    NumberSettings settings;
    settings.decimal_separator =
        fuzzing::decimal_separator_from(input.ConsumeIntegral<std::uint8_t>());
    settings.thousands_separator =
        fuzzing::thousands_separator_from(input.ConsumeIntegral<std::uint8_t>());
    settings.currency_symbol = "\u00a3";
    AssumptionTexts texts;
    for (std::string& text : texts)
        text = input.ConsumeRandomLengthString(300);
    const AssumptionTexts defaults = default_assumption_texts();

    Policy policy;
    for (const std::uint8_t action : input.ConsumeRemainingBytes<std::uint8_t>()) {
        const Policy before = policy;
        const StepSet available = policy.available();
        const unsigned choice = action % 10u;
        try {
            if (choice >= 8) {
                policy.reset(choice == 8 ? texts : defaults, settings);
                require(policy.available() == StepSet::of(Step::PayPremium),
                        "Reset leaves only Pay Premium");
                require(policy.state().YEAR == 0 && policy.state().UNIT_FUND == 0 &&
                            policy.state().STERLING_FUND == 0 && policy.state().PREMIUMS_PAID == 0,
                        "Reset starts at year 0 with empty funds");
            } else {
                const Step step = all_steps[choice];
                const std::optional<Step> next = run(policy, step, settings);
                require(available.contains(step), "only an available step runs");
                require(policy.available() == (next ? StepSet::of(*next) : StepSet()),
                        "a step hands on to the next one");
            }
        } catch (const StepNotAvailable&) {
            require(choice < 8 && !available.contains(all_steps[choice]),
                    "only an unavailable step is refused");
            require(same_policy(policy, before), "a refused step changes nothing");
        } catch (const PolicyError& error) {
            require(choice >= 8 ? names_a_box(error.message(), choice == 8 ? texts : defaults)
                                : is_step_fault(error.message()),
                    "the fault is one the operation may raise");
            require(same_policy(policy, before), "a fault changes nothing");
        }
        require(at_most_one(policy.available()), "at most one step is available");
    }
    check_profit_test(texts, settings);
    return 0;
}
