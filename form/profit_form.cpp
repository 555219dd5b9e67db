/*
 * Builds the Profit test window's content from the boxes' texts and a basis. It walks the policy
 * once, runs the profit test on the walk's rows, then turns each test row into a table row and a
 * signature bar, and each summary line into a titled cell. Where the walk or the test stops, only
 * the basis line and a message are filled. Each figure carries its explanation as its tooltip, or
 * its full value where the explanation is empty.
 */
#include "form/profit_form.h"

#include <algorithm>
#include <cmath>

#include "model/profit_test.h"
#include "report/profit_run.h"
#include "report/profit_table.h"
#include "report/walk.h"
#include "texts/amount_text.h"
#include "texts/amounts.h"
#include "texts/error_message.h"
#include "texts/profit_explanation.h"

namespace unitfund {

namespace {

// Singular for one, so the stop message reads "after 1 year" but "after 3 years".
std::string years_text(std::size_t count) {
    return count == 1 ? std::string("1 year") : std::to_string(count) + " years";
}

// A figure in the reader's terms, its explanation (which ends in its full
// value) or else the full value as its tooltip.
TableCell figure_cell(FigureForm form, double value, const std::string& explanation,
                      const NumberSettings& settings) {
    // An empty explanation falls back to general_text, so every cell still has a tooltip.
    return {figure_text(form, value, settings),
            explanation.empty() ? general_text(value, settings) : explanation};
}

} // namespace

ProfitContent profit_content(const AssumptionTexts& texts, const Basis& basis,
                             const NumberSettings& settings) {
    ProfitContent content;
    const std::string discount = default_risk_discount_text(settings);
    content.basis = "Per policy in force at the start, at a risk discount rate of " + discount +
                    ", without reserves.";
    const PolicyWalk walk = walk_policy(texts, settings, {}, basis);

    // The message counts the complete rows. Three rows give "after 3 years"; none gives "before
    // any year was complete".
    if (walk.failure) {
        content.message = "The profit test needs every year of the policy, and the walk stopped " +
                          (walk.rows.empty() ? std::string("before any year was complete")
                                             : "after " + years_text(walk.rows.size())) +
                          ": " + error_sentence(*walk.failure);
        return content;
    }
    // The same discount text as the basis line is passed, so the test and the line that describes
    // it agree.
    const ProfitRun run = profit_test_of_walk(walk.rows, discount, false, settings);
    if (!run.test) {
        content.message = "The profit test stopped: " + error_sentence(run.failure.value_or(""));
        return content;
    }
    const ProfitTest& test = *run.test;
    const ProfitExplanation explanation = explain_profit(run.years, run.basis, test, settings);

    content.table.header.emplace_back(amount_name(Amount::Year));
    for (const ProfitColumn& column : profit_columns)
        content.table.header.emplace_back(profit_figure_name(column.kind));
    // Only finite signatures count towards the scale, which keeps each share within -1 to 1. For
    // signatures 200, -400 and NaN, largest is 400 and the shares are 0.5, -1 and 0.
    double largest = 0;
    for (const ProfitRow& row : test.rows)
        if (std::isfinite(row.signature))
            largest = std::max(largest, std::fabs(row.signature));
    for (std::size_t t = 0; t < test.rows.size(); ++t) {
        const ProfitRow& row = test.rows[t];
        std::vector<TableCell> cells{{integer_text(row.year), {}}};
        for (const ProfitColumn& column : profit_columns)
            cells.push_back(figure_cell(column.form, row.*column.figure,
                                        explanation.of(t, column.kind), settings));
        const TableCell signature = figure_cell(
            FigureForm::Money, row.signature, explanation.of(t, ProfitFigure::Signature), settings);
        SignatureBar bar{row.year,
                         largest > 0 && std::isfinite(row.signature) ? row.signature / largest : 0,
                         signature,
                         std::string(amount_name(Amount::Year)) + " " + integer_text(row.year) +
                             ", " + signature.text,
                         {}};
        // The tip extends the bar's name, giving "Year 1, £…: " followed by the signature's
        // tooltip.
        bar.tip = bar.name + ": " + signature.tooltip;
        content.bars.push_back(std::move(bar));
        content.table.rows.push_back(std::move(cells));
    }
    for (const SummaryLine& line : summary_lines) {
        const std::optional<double> value = summary_value(test, line.figure);
        std::string tooltip = explanation.of(line.figure);
        // A missing value shows "none". Its tooltip stays empty unless an explanation exists.
        if (tooltip.empty() && value)
            tooltip = general_text(*value, settings);
        content.summary.push_back(
            {std::string(line.title),
             {value ? figure_text(line.form, *value, settings) : std::string("none"),
              std::move(tooltip)}});
    }
    return content;
}

} // namespace unitfund
