#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace unitfund {

// Every fault the policy model reports. message() is the text the user sees
// (the error dialog adds the final full stop), whole even where it quotes a
// box text holding a NUL byte; what() is the same text as a C string, so it
// ends at such a byte.
class PolicyError : public std::runtime_error {
public:
    explicit PolicyError(std::string message)
        : std::runtime_error(message)
        , message_(std::move(message)) {}

    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A box's text is not a number: "\"abc\" is an invalid float".
class ConversionError : public PolicyError {
public:
    enum class Kind { Float, Integer }; // which conversion refused the text

    ConversionError(Kind kind, std::string message)
        : PolicyError(std::move(message))
        , kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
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
