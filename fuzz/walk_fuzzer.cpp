// A whole walk: thirteen arbitrary assumption texts and settings, then a
// series of actions (Reset with those texts, Reset with the default texts,
// or any of the eight steps, available or not), one input byte each. After
// every action at most one step is available; a step or Reset that raised
// changed nothing and raised only what it may; one that ran left exactly
// the next step available. Every amount shown goes through the amount texts.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/property.h"
#include "fuzz/separators.h"
#include "model/assumptions.h"
#include "model/errors.h"
#include "model/policy.h"
#include "texts/amount_text.h"

namespace {

using namespace unitfund;
using fuzzing::require;

bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same(const Assumptions& a, const Assumptions& b) {
    for (std::size_t i = 0; i < a.Q.size(); ++i)
        if (!same(a.Q[i], b.Q[i]))
            return false;
    return same(a.PREMIUMS, b.PREMIUMS) && same(a.ALLOCATION1, b.ALLOCATION1) &&
           same(a.ALLOCATION2, b.ALLOCATION2) && same(a.BO_SPREAD, b.BO_SPREAD) &&
           same(a.AMC, b.AMC) && same(a.UNIT_I, b.UNIT_I) && same(a.STERLING_I, b.STERLING_I) &&
           same(a.INITIAL_E, b.INITIAL_E) && same(a.RENEWAL_E, b.RENEWAL_E) &&
           same(a.INCREASE_E, b.INCREASE_E) && a.TERM == b.TERM && same(a.SA, b.SA) &&
           same(a.AGE, b.AGE);
}

bool same(const PolicyState& a, const PolicyState& b) {
    return a.YEAR == b.YEAR && same(a.PREMIUMS_PAID, b.PREMIUMS_PAID) &&
           same(a.UNIT_FUND, b.UNIT_FUND) && same(a.STERLING_FUND, b.STERLING_FUND) &&
           same(a.ACTUAL_PREMIUM, b.ACTUAL_PREMIUM) &&
           same(a.ACTUAL_ALLOCATION, b.ACTUAL_ALLOCATION) && same(a.BID_PRICE, b.BID_PRICE);
}

bool at_most_one(StepSet steps) {
    int count = 0;
    for (const Step step : all_steps)
        count += steps.contains(step) ? 1 : 0;
    return count <= 1;
}

// What the window would show, so that every amount a walk can reach is
// written by the amount texts too.
struct Shown {
    const NumberSettings& settings;
    void pound(double amount) const { require(!pound_text(amount, settings).empty(), "pound"); }
    void currency(double amount) const {
        require(!currency_text(amount, settings).empty(), "currency");
    }
};

// Runs one step and shows its amounts; returns the step that must be
// available after it, or nothing at the term's end.
std::optional<Step> run(Policy& policy, Step step, const Shown& shown) {
    switch (step) {
    case Step::PayPremium:
        shown.pound(policy.payPremium().premium);
        return Step::AllocateUnits;
    case Step::AllocateUnits: {
        const UnitsAllocated a = policy.allocateUnits();
        shown.pound(a.allocation);
        shown.pound(a.non_allocation);
        return Step::BuyUnits;
    }
    case Step::BuyUnits: {
        const UnitsBought b = policy.buyUnits();
        shown.pound(b.bid_value);
        shown.pound(b.spread);
        return Step::Invest;
    }
    case Step::Invest:
        policy.invest();
        return Step::PayExpenses;
    case Step::PayExpenses:
        shown.currency(policy.payExpenses().expenses);
        return Step::RollOneYear;
    case Step::RollOneYear:
        policy.rollOneYear();
        return Step::PayAmc;
    case Step::PayAmc:
        shown.currency(policy.payAmc().amc_cash);
        return Step::DeathBenefit;
    case Step::DeathBenefit: {
        const DeathBenefitPaid d = policy.deathBenefit();
        shown.currency(d.death_benefit);
        if (d.term_complete)
            return std::nullopt;
        return Step::PayPremium;
    }
    }
    return std::nullopt;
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
    const Shown shown{settings};

    Policy policy;
    for (const std::uint8_t action : input.ConsumeRemainingBytes<std::uint8_t>()) {
        const Assumptions assumptions = policy.assumptions();
        const PolicyState state = policy.state();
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
                const std::optional<Step> next = run(policy, step, shown);
                require(available.contains(step), "only an available step runs");
                require(policy.available() == (next ? StepSet::of(*next) : StepSet()),
                        "a step hands on to the next one");
            }
        } catch (const StepNotAvailable&) {
            require(choice < 8 && !available.contains(all_steps[choice]),
                    "only an unavailable step is refused");
            require(same(policy.state(), state) && same(policy.assumptions(), assumptions) &&
                        policy.available() == available,
                    "a refused step changes nothing");
        } catch (const PolicyError& error) {
            require(choice >= 8 ? names_a_box(error.message(), choice == 8 ? texts : defaults)
                                : is_step_fault(error.message()),
                    "the fault is one the operation may raise");
            require(same(policy.state(), state) && same(policy.assumptions(), assumptions) &&
                        policy.available() == available,
                    "a fault changes nothing");
        }
        require(at_most_one(policy.available()), "at most one step is available");
    }
    return 0;
}
