#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "model/mistakes.h"
#include "model/number_settings.h"
#include "texts/amounts.h"

namespace unitfund {

// A student's answer as typed in an answer box: the box grammar (decimal_from_text)
// with, around it, blanks, the currency symbol (the locale's, or "£") before
// or after the number, the sign before or after the symbol, and the locale's
// thousands separator between groups of three digits in the whole part.
// With "£", "," and ".":
//   "475" -> 475   "£475" -> 475   " £1,443.67 " -> 1443.67   "-£5" -> -5   "£-5" -> -5
//   "1,000.5" -> 1000.5   "1,00" "£" "abc" "1e" "Nan" "Inf" -> the box grammar's message
// With "€", "." and ",": "1.443,67 €" -> 1443.67   "-5 €" -> -5   "0.5" -> message
// A text that is no finite number gives the box grammar's message with the
// whole text as typed: "\"abc\" is an invalid float".
using AnswerRead = std::variant<double, std::string>;
AnswerRead read_answer(std::string_view text, const NumberSettings& settings);

// The amount's text in that style (amount_text for the design; the year is
// an integer either way).
//   (BidValue, 940.5, Penny) -> "£940.50"   (UnitFund, 508.25, Penny) -> "£508.25"
//   (UnitFund, 1000, Penny) with "€", 3, 8, "." and "," -> "1.000,00 €"
std::string styled_amount_text(Amount amount, double value, const NumberSettings& settings,
                               FigureStyle style);

// How far an answer may be from the right value and still be right: half a
// penny, or half the last place of the text the window shows for it in that
// style, whichever is larger.
//   (UnitFund, 508.25, Design) -> 0.5   (BidValue, 940.5, Design) -> 0.005
//   (UnitFund, 508.25, Penny) -> 0.005
double answer_tolerance(Amount amount, double value, FigureStyle style);

// Whether an answer is right: within answer_tolerance of the right value,
// or shown in that style by the same text as it.
//   (UnitFund, 508.2, 508.25, Penny) -> false   (Spread, 0.13, 0.125, Penny) -> true
bool answer_is_right(Amount amount, double answer, double right, const NumberSettings& settings,
                     FigureStyle style);

} // namespace unitfund
