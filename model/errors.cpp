/*
 * Gives FloatingPointError the message text of its fault: overflow and division by zero have their
 * own texts, and every other fault gets the invalid-operation text.
 */
#include "model/errors.h"

namespace unitfund {
namespace {

const char* message_of(Fault fault) {
    switch (fault) {
    case Fault::Overflow:
        return "Floating point overflow";
    case Fault::DivisionByZero:
        return "Floating point division by zero";
    case Fault::InvalidOperation:
        break;
    case Fault::InvalidFloat:
    case Fault::InvalidInteger:
    case Fault::NoMortalityRate:
    case Fault::InvalidBasis:
        break; // not arithmetic faults: no step raises them as one
    }
    // InvalidOperation and all the non-arithmetic faults reach this return.
    return "Invalid floating point operation";
}

} // namespace

FloatingPointError::FloatingPointError(Fault fault)
    : PolicyError(fault, message_of(fault)) {}

} // namespace unitfund
