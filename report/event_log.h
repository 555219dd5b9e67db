#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"

namespace unitfund {

struct EventLog {
    std::vector<std::string> lines;     // one per step run, without line end
    std::optional<std::string> failure; // the model's message, if a step failed
};

// The same walk as walk_policy, told event by event: each step's line holds
// the explanation of every amount it shows, as the window's tooltips give
// them: "Year 1, Buy units: Bid value = ... = £475; Bid/offer spread = ...".
// When Reset or a step fails the log stops there, keeping every step that
// ran before it, the failing year's too: each line stands on its own.
EventLog explain_walk(const AssumptionTexts& texts, const NumberSettings& settings,
                      const Basis& basis = {});

} // namespace unitfund
