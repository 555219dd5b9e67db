#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/figures.h"
#include "model/steps.h"
#include "texts/policy_file.h"

namespace unitfund {

// An exercise: a policy file with an [exercise] table, which turns practice
// on when it is opened.
//
//   [exercise]
//   title = "The first two years"
//   instructions = "Work out each figure before you press Enter."
//   ask = ["buy-units", "roll-one-year.unit-fund"]   # absent: every figure
//   years = 2                                        # absent: the term
//   show-me = false                                  # absent: true
//   mistakes = false                                 # absent: true
//
// A step is named by its key (its caption in lower case, blanks as "-":
// "pay-premium", "pay-amc"), a figure by its step's key, ".", and the
// figure's key ("buy-units.bid-value").
struct AskedFigures {
    Step step;
    std::optional<Amount> figure; // none: every figure the step asks

    friend bool operator==(const AskedFigures&, const AskedFigures&) = default;
};

struct Exercise {
    std::string title;
    std::string instructions;
    std::vector<AskedFigures> asked; // empty: every figure of every step
    std::optional<int> years;        // none: the policy's term
    bool show_me = true;             // the Show me button is offered
    bool mistakes = true;            // a wrong answer names the mistake it matches

    // Whether the exercise asks this figure of this step.
    bool asks(Step step, Amount figure) const;
    friend bool operator==(const Exercise&, const Exercise&) = default;
};

struct ExerciseFile {
    PolicyTexts policy;
    std::optional<Exercise> exercise; // none: a policy file without [exercise]
};

// Keys: "pay-premium" ... "death-benefit"; a figure's is its row's in
// model/figures.h ("bid-value", "premiums-paid").
std::string_view step_key(Step step);
constexpr std::string_view figure_key(Amount figure) {
    return figure_row(figure).key;
}

// Reads a policy file as read_policy_file does, with its [exercise] table
// where it has one. Refused as a bad file, naming what is wrong: an unknown
// key ("unknown key \"hint\" in [exercise]; the nearest known is ..."), an
// unknown step or figure in `ask`, a figure its step does not ask, a value of
// the wrong type, years below 1 or above 1000, an empty `ask` (it would ask
// nothing).
std::variant<ExerciseFile, PolicyFileError> read_exercise_file(std::string_view file_bytes,
                                                               const NumberSettings& settings);
std::variant<ExerciseFile, PolicyFileError> open_exercise_file(const std::string& path,
                                                               const NumberSettings& settings);

// The policy file's text (write_policy_file) followed by the [exercise]
// table; the policy's error where a text would not read.
std::variant<std::string, PolicyFileError> write_exercise_file(const PolicyTexts& texts,
                                                               const Exercise& exercise,
                                                               const NumberSettings& settings);

} // namespace unitfund
