/*
 * Runs the explained walk and keeps only its event lines and failure message; the years are
 * dropped.
 */
#include "report/event_log.h"

#include <utility>

#include "report/explained_walk.h"

namespace unitfund {

EventLog explain_walk(const AssumptionTexts& texts, const NumberSettings& settings,
                      const Basis& basis) {
    ExplainedWalk walk = explain_years(texts, settings, basis);
    return {std::move(walk.event_lines), std::move(walk.failure)};
}

} // namespace unitfund
