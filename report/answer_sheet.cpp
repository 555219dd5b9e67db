/*
 * Writes the answer sheet by walking the policy once and turning each completed step's asked
 * figures into a "Year, step, figure: value" line, to the penny. The visitor records the year of
 * every step it sees, including steps past the years asked. Once the walk ends, that year decides
 * whether a failure falls inside the exercise and belongs on the sheet.
 */
#include "report/answer_sheet.h"

#include "model/walk.h"
#include "texts/answer.h"

namespace unitfund {

AnswerSheet answer_sheet(const AssumptionTexts& texts, const Basis& basis,
                         const std::optional<Exercise>& exercise, const NumberSettings& settings) {
    AnswerSheet sheet;
    if (exercise && !exercise->title.empty())
        sheet.lines.push_back(exercise->title);
    // No exercise, or an exercise giving no years, leaves this empty, so lines are written for
    // every year the walk reaches.
    const std::optional<int> years = exercise ? exercise->years : std::nullopt;
    std::int32_t last_year = 0; // of the last step that ran
    const auto asked = [&](const StepResult& result, const Policy& policy) {
        const Step step = step_of(result);
        const std::int32_t year = policy.state().YEAR;
        // Set before the years check so that a later failure can still be placed relative to the
        // years asked.
        last_year = year;
        if (years && year > *years)
            return;
        // Without an exercise, every figure the step asks is written; with one, only those the
        // exercise asks for this step.
        for (const Amount figure : figures_asked(step))
            if (!exercise || exercise->asks(step, figure))
                sheet.lines.push_back("Year " + std::to_string(year) + ", " +
                                      std::string(step_caption(step)) + ", " +
                                      std::string(amount_name(figure)) + ": " +
                                      styled_amount_text(figure, figure_value(result, figure),
                                                         settings, FigureStyle::Penny));
    };
    const std::optional<WalkFailure> failure = walk_policy_steps(
        texts, settings,
        [&](Step, const StepResult& result, const Policy& policy) { asked(result, policy); },
        basis);
    // A fault past the years asked is no part of the exercise.
    const bool past_the_years =
        failure && years && failure->step &&
        (last_year > *years || (last_year == *years && *failure->step == Step::PayPremium));
    // With 3 years asked, a failure at Pay Premium after year 3's death benefit has last_year 3
    // and is dropped, because it would begin year 4; a failure at Invest in year 3 is reported.
    if (failure && !past_the_years)
        sheet.failure = failure->message;
    return sheet;
}

} // namespace unitfund
