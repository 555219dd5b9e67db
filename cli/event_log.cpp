#include "cli/event_log.h"

#include "model/errors.h"
#include "model/policy.h"
#include "texts/explanation.h"

namespace unitfund {

EventLog explain_walk(const AssumptionTexts& texts, const NumberSettings& settings) {
    EventLog log;
    Policy policy;
    // Called once the step has run, so that Pay Premium's line carries the
    // year its premium begins.
    const auto note = [&](Step step, const Explanations& explanations) {
        log.lines.push_back(event_line(policy.state().YEAR, step, explanations));
    };
    try {
        policy.reset(texts, settings);
        // After Reset and after every death benefit the one step left, if
        // any, is Pay Premium.
        while (policy.available().contains(Step::PayPremium)) {
            note(Step::PayPremium, explain(policy.payPremium(), settings));
            note(Step::AllocateUnits, explain(policy.allocateUnits(), settings));
            note(Step::BuyUnits, explain(policy.buyUnits(), settings));
            note(Step::Invest, explain(policy.invest(), settings));
            note(Step::PayExpenses, explain(policy.payExpenses(), settings));
            note(Step::RollOneYear, explain(policy.rollOneYear(), settings));
            note(Step::PayAmc, explain(policy.payAmc(), settings));
            note(Step::DeathBenefit, explain(policy.deathBenefit(), settings));
        }
    } catch (const PolicyError& error) {
        log.failure = error.message();
    }
    return log;
}

} // namespace unitfund
