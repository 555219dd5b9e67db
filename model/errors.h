#pragma once

#include <stdexcept>
#include <string>

namespace unitfund {

// Every fault the policy model reports; what() is the message the user sees
// (the error dialog adds the final full stop).
class PolicyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A box's text is not a number: "\"abc\" is an invalid float".
class ConversionError : public PolicyError {
public:
    using PolicyError::PolicyError;
};

// An arithmetic fault of a step.
class FloatingPointError : public PolicyError {
public:
    enum class Kind { Overflow, DivisionByZero, Invalid };

    explicit FloatingPointError(Kind kind);
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// The death benefit needs a mortality rate at an age the table does not hold.
class MortalityError : public PolicyError {
public:
    using PolicyError::PolicyError;
};

// A step was asked for while it is not the step that comes next. The window
// never does this (the button is disabled); it is a programming error.
class StepNotAvailable : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace unitfund
