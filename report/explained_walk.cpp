#include "report/explained_walk.h"

#include <algorithm>
#include <variant>

#include "report/walk.h"
#include "texts/explanation.h"

namespace unitfund {

namespace {

using StepExplanations = std::array<Explanations, all_steps.size()>;

std::string explanation_of(const Explanations& explanations, Amount amount) {
    const auto found = std::find_if(explanations.begin(), explanations.end(),
                                    [&](const Explanation& e) { return e.amount == amount; });
    return found == explanations.end() ? std::string() : found->text;
}

std::array<std::string, walk_column_count> cell_explanations(const StepExplanations& year) {
    std::array<std::string, walk_column_count> cells;
    cells[0] = explanation_of(year[static_cast<std::size_t>(Step::PayPremium)], Amount::Year);
    for (std::size_t c = 0; c < amount_columns.size(); ++c)
        cells[c + 1] = explanation_of(year[static_cast<std::size_t>(amount_columns[c].step)],
                                      amount_columns[c].amount);
    return cells;
}

} // namespace

ExplainedWalk explain_years(const AssumptionTexts& texts, const NumberSettings& settings) {
    ExplainedWalk explained;
    std::vector<ExplainedYear> years;
    StepExplanations year;
    PolicyWalk walk = walk_policy(
        texts, settings, [&](Step step, const StepResult& result, const Policy& policy) {
            Explanations explanations = explain(result, settings);
            // Noted once the step has run, so that Pay Premium's line carries
            // the year its premium begins.
            explained.event_lines.push_back(event_line(policy.state().YEAR, step, explanations));
            year[static_cast<std::size_t>(step)] = std::move(explanations);
            if (const auto* death = std::get_if<DeathBenefitPaid>(&result))
                years.push_back({{},
                                 cell_explanations(year),
                                 explain_sum_at_risk(*death, settings),
                                 explain_mortality_rate(*death, settings)});
        });
    for (std::size_t y = 0; y < walk.rows.size(); ++y) {
        years[y].row = walk.rows[y];
        explained.years.push_back(std::move(years[y]));
    }
    explained.failure = std::move(walk.failure);
    return explained;
}

} // namespace unitfund
