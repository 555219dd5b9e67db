#include "model/walk.h"

#include "model/errors.h"

namespace unitfund {

namespace {

// The one available step; after Reset and after every step there is at most one.
std::optional<Step> next_step(const StepSet& available) {
    for (const Step step : all_steps)
        if (available.contains(step))
            return step;
    return std::nullopt;
}

FaultKind kind_of(const FloatingPointError& error) {
    switch (error.kind()) {
    case FloatingPointError::Kind::Overflow:
        return FaultKind::Overflow;
    case FloatingPointError::Kind::DivisionByZero:
        return FaultKind::DivisionByZero;
    case FloatingPointError::Kind::Invalid:
        break;
    }
    return FaultKind::InvalidOperation;
}

} // namespace

std::optional<WalkFailure> walk_policy_steps(const AssumptionTexts& texts,
                                             const NumberSettings& settings,
                                             const StepVisitor& on_step) {
    Policy policy;
    std::optional<Step> step;
    try {
        policy.reset(texts, settings);
        while ((step = next_step(policy.available()))) {
            const StepResult result = policy.run(*step);
            on_step(*step, result, policy);
        }
        return std::nullopt;
    } catch (const ConversionError& error) {
        const bool integer = error.kind() == ConversionError::Kind::Integer;
        return WalkFailure{step, integer ? FaultKind::InvalidInteger : FaultKind::InvalidFloat,
                           error.message()};
    } catch (const FloatingPointError& error) {
        return WalkFailure{step, kind_of(error), error.message()};
    } catch (const MortalityError& error) {
        return WalkFailure{step, FaultKind::NoMortalityRate, error.message()};
    }
}

} // namespace unitfund
