#include "cli/event_log.h"

#include "model/walk.h"
#include "texts/explanation.h"

namespace unitfund {

EventLog explain_walk(const AssumptionTexts& texts, const NumberSettings& settings) {
    EventLog log;
    // Noted once the step has run, so that Pay Premium's line carries the
    // year its premium begins.
    const std::optional<WalkFailure> failure = walk_policy_steps(
        texts, settings, [&](Step step, const StepResult& result, const Policy& policy) {
            log.lines.push_back(event_line(policy.state().YEAR, step, explain(result, settings)));
        });
    if (failure)
        log.failure = failure->message;
    return log;
}

} // namespace unitfund
