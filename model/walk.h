#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/assumptions.h"
#include "model/errors.h"
#include "model/number_settings.h"
#include "model/policy.h"

namespace unitfund {

// What stopped a walk.
struct WalkFailure {
    std::optional<Step> step; // the step that failed; nothing when Reset did
    Fault fault;
    std::string message; // the model's message, whole

    friend bool operator==(const WalkFailure&, const WalkFailure&) = default;
};

// Called after each step that completed, with what it returned and the
// policy as the step left it.
using StepVisitor = std::function<void(Step, const StepResult&, const Policy&)>;

// Presses Reset with the texts and the basis, then runs the available step, as the window's
// user would, until none is left (the term is complete) or one fails. The
// walk is short: the mortality table ends at age 100, so no policy runs more
// than 101 years. Returns what stopped it, or nothing when the term completed.
std::optional<WalkFailure> walk_policy_steps(const AssumptionTexts& texts,
                                             const NumberSettings& settings,
                                             const StepVisitor& on_step, const Basis& basis = {});

} // namespace unitfund
