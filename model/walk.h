#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/policy.h"

namespace unitfund {

// What stopped a walk, by the kind of fault the message reports.
enum class FaultKind {
    InvalidFloat,     // a box's text is not a number
    InvalidInteger,   // the Term box's text is not an integer
    Overflow,         // "Floating point overflow"
    DivisionByZero,   // "Floating point division by zero"
    InvalidOperation, // "Invalid floating point operation"
    NoMortalityRate,  // the table holds no rate at the attained age
};

struct WalkFailure {
    std::optional<Step> step; // the step that failed; nothing when Reset did
    FaultKind kind;
    std::string message; // the model's message, whole

    friend bool operator==(const WalkFailure&, const WalkFailure&) = default;
};

// Called after each step that completed, with what it returned and the
// policy as the step left it.
using StepVisitor = std::function<void(Step, const StepResult&, const Policy&)>;

// Presses Reset with the texts, then runs the available step, as the window's
// user would, until none is left (the term is complete) or one fails. The
// walk is short: the mortality table ends at age 100, so no policy runs more
// than 101 years. Returns what stopped it, or nothing when the term completed.
std::optional<WalkFailure> walk_policy_steps(const AssumptionTexts& texts,
                                             const NumberSettings& settings,
                                             const StepVisitor& on_step);

} // namespace unitfund
