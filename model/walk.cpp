/*
 * Drives a fresh Policy the way a user of the window would. It resets the policy, then runs the
 * single enabled step again and again, handing each result to the visitor, until no step is
 * enabled. A PolicyError from the reset or from any step ends the walk and comes back as a
 * WalkFailure.
 */
#include "model/walk.h"

#include "model/errors.h"

namespace unitfund {

namespace {

// The one available step; after Reset and after every step there is at most one.
std::optional<Step> next_step(const StepSet& available) {
    // Scans in cycle order, so if several steps were enabled the earliest would win; with none
    // enabled the walk ends.
    for (const Step step : all_steps)
        if (available.contains(step))
            return step;
    return std::nullopt;
}

} // namespace

std::optional<WalkFailure> walk_policy_steps(const AssumptionTexts& texts,
                                             const NumberSettings& settings,
                                             const StepVisitor& on_step, const Basis& basis) {
    Policy policy;
    std::optional<Step> step;
    try {
        policy.reset(texts, settings, basis);
        // The assignment inside the condition leaves `step` holding the step being run, so a throw
        // names that step; it is still nullopt if reset throws.
        while ((step = next_step(policy.available()))) {
            const StepResult result = policy.run(*step);
            on_step(*step, result, policy);
        }
        return std::nullopt;
    } catch (const PolicyError& error) {
        return WalkFailure{step, error.fault(), error.message()};
    }
}

} // namespace unitfund
