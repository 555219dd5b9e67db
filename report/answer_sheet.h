#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"
#include "texts/exercise_file.h"

namespace unitfund {

// The teacher's answer sheet of an exercise: the figures it asks, in the
// order a student meets them, each to the penny as practice shows it.
//   "Year 1, Buy units, Bid value: £475.00"
struct AnswerSheet {
    std::vector<std::string> lines;     // the title first, where it has one
    std::optional<std::string> failure; // the model's message, if a step failed
};

// The policy walked for the exercise's years (the term where it says
// none); without an exercise, every figure of every year.
AnswerSheet answer_sheet(const AssumptionTexts& texts, const Basis& basis,
                         const std::optional<Exercise>& exercise, const NumberSettings& settings);

} // namespace unitfund
