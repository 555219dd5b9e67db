// A whole walk: thirteen arbitrary assumption texts and settings, then a
// series of actions (Reset with those texts, Reset with the default texts,
// or any of the eight steps, available or not), one input byte each. After
// every action at most one step is available; a step or Reset that raised
// changed nothing and raised only what it may; one that ran left exactly
// the next step available. Every amount shown goes through the amount texts.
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
    return 0;
}
