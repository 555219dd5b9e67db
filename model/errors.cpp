#include "model/errors.h"

namespace unitfund {
namespace {

const char* message_of(FloatingPointError::Kind kind) {
    switch (kind) {
    case FloatingPointError::Kind::Overflow:
        return "Floating point overflow";
    case FloatingPointError::Kind::DivisionByZero:
        return "Floating point division by zero";
    case FloatingPointError::Kind::Invalid:
        break;
    }
    return "Invalid floating point operation";
}

} // namespace

FloatingPointError::FloatingPointError(Kind kind)
    : PolicyError(message_of(kind))
    , kind_(kind) {}

} // namespace unitfund
