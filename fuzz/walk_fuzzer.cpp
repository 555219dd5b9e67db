// A whole walk: arbitrary assumption texts and settings, then a
// series of actions (Reset with those texts, Reset with the default texts,
// or any of the eight steps, available or not), one input byte each.
//
// The model's policy and a plain reading of the rules (support/plain_policy.h:
// its own arithmetic, its own fault reading, its own step order) take every
// action side by side. Each action must be refused, fail or run exactly as
// the plain reading says: a refused or failed one changes nothing and fails
// with the fault of the operation that faulted; one that ran shows the same
// amounts, leaves the same fields and hands on to the same step. Then the
// model's walker runs the texts from Reset to the end and must stop where and
// as the plain walk stops, showing the same amounts on the way. When the
// texts walk the whole term, the profit test of that walk keeps its
// properties too (check_profit_test).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/property.h"
#include "fuzz/seeds.h"
#include "model/assumptions.h"
#include "model/conversions.h"
#include "model/errors.h"
#include "model/policy.h"
#include "model/profit_test.h"
#include "model/walk.h"
#include "report/profit_run.h"
#include "report/profit_table.h"
#include "report/walk.h"
#include "support/plain_policy.h"
#include "support/same_policy.h"
#include "texts/step_texts.h"

namespace {

using namespace unitfund;
using fuzzing::require;
using testing_support::PlainFailure;
using testing_support::PlainPolicy;
using testing_support::PlainShown;
using testing_support::PlainState;
using testing_support::same_policy;

// --- Reset by the plain reading --------------------------------------------

// What Reset must raise: the first box, in reading order, whose text its own
// conversion refuses.
struct ResetFailure {
    Fault fault;
    std::string message;
};

// The assumption values, each box read by its own conversion, or the failure.
std::variant<Assumptions, ResetFailure> plain_reset(const AssumptionTexts& texts,
                                                    const NumberSettings& settings) {
    Assumptions a;
    const auto box = [&](AssumptionBox b) -> const std::string& {
        return texts[static_cast<std::size_t>(b)];
    };
    // In reading order; each field takes its own box.
    const std::pair<AssumptionBox, double*> decimals[] = {
        {AssumptionBox::Premiums, &a.PREMIUMS},
        {AssumptionBox::Allocation1, &a.ALLOCATION1},
        {AssumptionBox::Allocation2, &a.ALLOCATION2},
        {AssumptionBox::BoSpread, &a.BO_SPREAD},
        {AssumptionBox::Amc, &a.AMC},
        {AssumptionBox::UnitI, &a.UNIT_I},
        {AssumptionBox::SterlingI, &a.STERLING_I},
        {AssumptionBox::InitialE, &a.INITIAL_E},
        {AssumptionBox::RenewalE, &a.RENEWAL_E},
        {AssumptionBox::IncreaseE, &a.INCREASE_E},
    };
    for (const auto& [b, field] : decimals) {
        try {
            *field = decimal_from_text(box(b), settings);
        } catch (const ConversionError&) {
            return ResetFailure{Fault::InvalidFloat, "\"" + box(b) + "\" is an invalid float"};
        }
    }
    try {
        a.TERM = integer_from_text(box(AssumptionBox::Term));
    } catch (const ConversionError&) {
        return ResetFailure{Fault::InvalidInteger,
                            "\"" + box(AssumptionBox::Term) + "\" is an invalid integer"};
    }
    for (const auto& [b, field] :
         {std::pair{AssumptionBox::Sa, &a.SA}, std::pair{AssumptionBox::Age, &a.AGE}}) {
        try {
            *field = decimal_from_text(box(b), settings);
        } catch (const ConversionError&) {
            return ResetFailure{Fault::InvalidFloat, "\"" + box(b) + "\" is an invalid float"};
        }
    }
    return a;
}

// --- Comparing the model with the plain reading ----------------------------

// The same figure: the same bits, or both not a number (which NaN a step
// carries along is not the rules' business).
bool same_figure(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

bool same_state(const PolicyState& m, const PlainState& p) {
    return m.YEAR == p.year && same_figure(m.PREMIUMS_PAID, p.premiums_paid) &&
           same_figure(m.UNIT_FUND, p.unit_fund) && same_figure(m.STERLING_FUND, p.sterling_fund) &&
           same_figure(m.ACTUAL_PREMIUM, p.actual_premium) &&
           same_figure(m.ACTUAL_ALLOCATION, p.actual_allocation) &&
           same_figure(m.BID_PRICE, p.bid_price);
}

StepSet as_set(std::optional<Step> step) {
    return step ? StepSet::of(*step) : StepSet();
}

// The amounts the step showed, against the plain reading's.
bool same_shown(const StepResult& result, const PlainShown& p) {
    struct Compare {
        const PlainShown& p;
        bool operator()(const PremiumPaid& r) const { return same_figure(r.premium, p.premium); }
        bool operator()(const UnitsAllocated& r) const {
            return same_figure(r.allocation, p.allocation) &&
                   same_figure(r.non_allocation, p.non_allocation);
        }
        bool operator()(const UnitsBought& r) const {
            return same_figure(r.bid_value, p.bid_value) && same_figure(r.spread, p.spread);
        }
        bool operator()(const Invested&) const { return true; } // funds only
        bool operator()(const ExpensesPaid& r) const { return same_figure(r.expenses, p.expenses); }
        bool operator()(const YearRolled&) const { return true; } // funds only
        bool operator()(const AmcPaid& r) const { return same_figure(r.amc_cash, p.amc_cash); }
        bool operator()(const DeathBenefitPaid& r) const {
            return same_figure(r.death_benefit, p.death_benefit);
        }
    };
    return std::visit(Compare{p}, result);
}

// A step that ran in both: the same amounts, the same fields, the same next
// step, and a text for every amount but the blanked ones.
// What the plain reading gives after a step.
struct PlainStep {
    Step step;
    PlainShown shown;
    PlainState state;
    std::optional<Step> next;
};

PlainStep after(Step step, const PlainPolicy& plain) {
    return {step, plain.shown(), plain.state(), plain.next()};
}

void check_ran(const StepResult& result, const Policy& policy, const PlainStep& plain,
               const NumberSettings& settings) {
    const Step step = plain.step;
    require(step_of(result) == step, "the step's own result");
    require(same_shown(result, plain.shown), "the step shows the amounts the rules give");
    require(same_state(policy.state(), plain.state), "the step leaves the fields the rules give");
    require(policy.available() == as_set(plain.next), "the step hands on to the rules' next");
    if (const auto* death = std::get_if<DeathBenefitPaid>(&result))
        require(death->term_complete == !plain.next.has_value(), "the term ends as the rules say");
    const std::span<const Amount> blanks = step_display(step).blanks;
    for (const ShownText& shown : shown_texts(result, policy.state(), settings))
        require(shown.text.empty() == (std::ranges::find(blanks, shown.amount) != blanks.end()),
                "only a blanked amount has an empty text");
}

// --- The actions, one by one ------------------------------------------------

void check_reset(Policy& policy, PlainPolicy& plain, const AssumptionTexts& texts,
                 const NumberSettings& settings) {
    const Policy before = policy;
    const auto expected = plain_reset(texts, settings);
    if (const auto* failure = std::get_if<ResetFailure>(&expected)) {
        try {
            policy.reset(texts, settings);
        } catch (const ConversionError& error) {
            require(error.message() == failure->message,
                    "Reset names the first box it cannot read");
            require(error.fault() == failure->fault,
                    "Reset's fault is the conversion that refused the text");
            require(same_policy(policy, before), "a failed Reset changes nothing");
            return;
        }
        require(false, "Reset reads a text that its box's conversion refuses");
    }
    try {
        policy.reset(texts, settings);
    } catch (const PolicyError&) {
        require(false, "Reset refuses texts that every box's conversion reads");
    }
    plain.reset(std::get<Assumptions>(expected));
    require(same_state(policy.state(), plain.state()), "Reset starts at year 0 with empty funds");
    require(policy.available() == StepSet::of(Step::PayPremium), "Reset leaves only Pay Premium");
}

void check_step(Policy& policy, PlainPolicy& plain, Step step, const NumberSettings& settings) {
    const Policy before = policy;
    std::optional<PlainFailure> failure;
    if (plain.next() != step) {
        try {
            policy.run(step);
        } catch (const StepNotAvailable&) {
            require(same_policy(policy, before), "a refused step changes nothing");
            return;
        }
        require(false, "only the next step runs");
    }
    failure = plain.run(step);
    try {
        const StepResult result = policy.run(step);
        require(!failure, "the step raises the fault the rules give");
        check_ran(result, policy, after(step, plain), settings);
    } catch (const PolicyError& error) {
        require(failure.has_value(), "the step raises only where the rules fault");
        require(error.fault() == failure->fault,
                "the fault is the one of the operation that faulted");
        require(error.message() == failure->message, "the fault's message is the rules' message");
        require(same_policy(policy, before), "a fault changes nothing");
    }
}

// --- The walker --------------------------------------------------------------

void check_walker(const AssumptionTexts& texts, const NumberSettings& settings) {
    // The plain walk: Reset, then the next step until none is left or one faults.
    std::vector<PlainStep> steps;
    std::optional<WalkFailure> expected;
    const auto reset = plain_reset(texts, settings);
    if (const auto* failure = std::get_if<ResetFailure>(&reset)) {
        expected = WalkFailure{std::nullopt, failure->fault, failure->message};
    } else {
        PlainPolicy plain;
        plain.reset(std::get<Assumptions>(reset));
        while (const std::optional<Step> step = plain.next()) {
            if (const std::optional<PlainFailure> failure = plain.run(*step)) {
                expected = WalkFailure{step, failure->fault, failure->message};
                break;
            }
            steps.push_back(after(*step, plain));
        }
    }

    std::size_t visited = 0;
    const std::optional<WalkFailure> stopped = walk_policy_steps(
        texts, settings, [&](Step step, const StepResult& result, const Policy& policy) {
            require(visited < steps.size(), "the walker runs no step the rules do not");
            const PlainStep& plain = steps[visited++];
            require(step == plain.step, "the walker runs the rules' next step");
            check_ran(result, policy, plain, settings);
        });
    require(visited == steps.size(), "the walker runs every step the rules do");
    require(stopped == expected, "the walker stops at the step, with the fault, the rules give");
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
    const fuzzing::WalkSeed seed = fuzzing::walk_seed(data, size);
    const NumberSettings& settings = seed.settings;
    const AssumptionTexts& texts = seed.texts;
    const AssumptionTexts defaults = default_assumption_texts();

    Policy policy;
    PlainPolicy plain;
    for (const std::uint8_t action : seed.actions) {
        const unsigned choice = action % 10u;
        if (choice >= 8)
            check_reset(policy, plain, choice == 8 ? texts : defaults, settings);
        else
            check_step(policy, plain, all_steps[choice], settings);
    }
    check_walker(texts, settings);
    check_profit_test(texts, settings);
    return 0;
}
