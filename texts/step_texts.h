#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/number_settings.h"
#include "model/policy.h"
#include "texts/amounts.h"

namespace unitfund {

// What Reset and each step write on the window, in the order they write it:
// first the step's own amounts (own_figures, model/figures.h), then (when it
// refreshes them) the refreshed figures from the state, then the amounts it
// blanks.
struct StepDisplay {
    std::span<const Amount> shows;
    bool refreshes_funds;
    std::span<const Amount> blanks;
};

const StepDisplay& step_display(Step step);
const StepDisplay& reset_display();

// One text to write: an empty text blanks the amount.
struct ShownText {
    Amount amount;
    std::string text;

    friend bool operator==(const ShownText&, const ShownText&) = default;
};

// The texts the step writes, in its display's order, from what it returned
// and the state it left.
std::vector<ShownText> shown_texts(const StepResult& result, const PolicyState& after,
                                   const NumberSettings& settings);

// The texts Reset writes from the state it left.
std::vector<ShownText> reset_texts(const PolicyState& after, const NumberSettings& settings);

// The step's own amounts, in its display's order.
std::vector<std::pair<Amount, double>> own_amounts(const StepResult& result);

// Every amount the step writes, with its value, in its display's order: its
// own amounts, then (when it refreshes them) the funds, the premiums paid and
// the year from the state it left. The amounts it blanks are not among them.
std::vector<std::pair<Amount, double>> shown_amounts(const StepResult& result,
                                                     const PolicyState& after);

} // namespace unitfund
