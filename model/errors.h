#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace unitfund {

// The kinds of fault the policy model reports, each with its own message.
enum class Fault {
    InvalidFloat,     // a box's text is not a number
    InvalidInteger,   // the Term box's text is not an integer
    Overflow,         // "Floating point overflow"
    DivisionByZero,   // "Floating point division by zero"
    InvalidOperation, // "Invalid floating point operation"
    NoMortalityRate,  // the table holds no rate at the attained age
    InvalidBasis,     // a basis that cannot hold: an age twice, a gap in a table, ...
};

// Every fault the policy model reports. fault() is its kind; message() is the
// text the user sees (the error dialog adds the final full stop), whole even
// where it quotes a box text holding a NUL byte; what() is the same text as a
// C string, so it ends at such a byte.
class PolicyError : public std::runtime_error {
public:
    PolicyError(Fault fault, std::string message)
        : std::runtime_error(message)
        , fault_(fault)
        , message_(std::move(message)) {}

    Fault fault() const noexcept { return fault_; }
    const std::string& message() const noexcept { return message_; }

private:
    Fault fault_;
    std::string message_;
};

// A box's text is not a number: "\"abc\" is an invalid float". The fault is
// InvalidFloat or InvalidInteger, for the conversion that refused the text.
// Reading the boxes (getdata) names the box: its place in reading order, an
// AssumptionBox's value.
class ConversionError : public PolicyError {
public:
    ConversionError(Fault fault, std::string message, std::optional<std::size_t> box = {})
        : PolicyError(fault, std::move(message))
        , box_(box) {}

    std::optional<std::size_t> box() const noexcept { return box_; }

private:
    std::optional<std::size_t> box_;
};

// An arithmetic fault of a step: Overflow, DivisionByZero or
// InvalidOperation, with the message of that fault.
class FloatingPointError : public PolicyError {
public:
    explicit FloatingPointError(Fault fault);
};

// The death benefit needs a mortality rate at an age the table does not hold.
class MortalityError : public PolicyError {
public:
    explicit MortalityError(std::string message)
        : PolicyError(Fault::NoMortalityRate, std::move(message)) {}
};

// A step was asked for while it is not the step that comes next. The window
// never does this (the button is disabled); it is a programming error.
class StepNotAvailable : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace unitfund
