// One walk for the report: the rows, each figure's explanation and the log,
// as the table and --explain give them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/event_log.h"
#include "report/explained_walk.h"
#include "report/walk.h"
#include "support/print_args.h"
#include "support/uk_settings.h"
#include "texts/amount_text.h"

namespace unitfund {
namespace {

const NumberSettings uk = testing_support::uk_settings();

struct WalkCase {
    std::vector<std::string_view> args; // box option and text pairs
};
void PrintTo(const WalkCase& c, std::ostream* os) {
    print_args(c.args, os);
}
class ExplainedYears : public ::testing::TestWithParam<WalkCase> {
protected:
    AssumptionTexts texts() const {
        AssumptionTexts texts = default_assumption_texts();
        const auto& args = GetParam().args;
        for (std::size_t i = 0; i + 1 < args.size(); i += 2)
            for (const AssumptionInfo& info : assumption_infos)
                if (args[i] == info.edit_name)
                    texts[static_cast<std::size_t>(info.box)] = std::string(args[i + 1]);
        return texts;
    }
};

TEST_P(ExplainedYears, AreTheTablesRowsAndTheEventLog) {
    const ExplainedWalk explained = explain_years(texts(), uk);
    const PolicyWalk walk = walk_policy(texts(), uk);
    const EventLog log = explain_walk(texts(), uk);
    ASSERT_EQ(explained.years.size(), walk.rows.size());
    for (std::size_t y = 0; y < walk.rows.size(); ++y)
        EXPECT_EQ(explained.years[y].row.sterling_fund, walk.rows[y].sterling_fund);
    EXPECT_EQ(explained.event_lines, log.lines);
    EXPECT_EQ(explained.failure, walk.failure);
    EXPECT_EQ(explained.failure, log.failure);
}

// Each cell's explanation is of its own amount and works out to the figure in
// the cell: a column taken from the wrong step would show another amount
// (the unit fund at the year's end is after the charge, not after the roll).
TEST_P(ExplainedYears, EachFigureExplainedByTheStepThatShowedIt) {
    const ExplainedWalk explained = explain_years(texts(), uk);
    for (const ExplainedYear& year : explained.years) {
        SCOPED_TRACE("year " + integer_text(year.row.year));
        EXPECT_TRUE(year.explanations[0].starts_with("Year = " + integer_text(year.row.year) + ":"))
            << year.explanations[0];
        for (std::size_t c = 0; c < amount_columns.size(); ++c) {
            const AmountColumn& column = amount_columns[c];
            const std::string& explanation = year.explanations[c + 1];
            const std::string figure =
                "= " + amount_text(column.amount, year.row.*column.value, uk);
            EXPECT_TRUE(explanation.starts_with(std::string(amount_name(column.amount)) + " ="))
                << column.name << ": " << explanation;
            EXPECT_NE(explanation.find(figure), std::string::npos)
                << column.name << " should hold \"" << figure << "\": " << explanation;
        }
    }
}

// The sum at risk and the mortality rate beside the cost: each explained with
// the row's own figure, and the cost is their product's text.
TEST_P(ExplainedYears, TheCostsGroundsWithTheRowsFigures) {
    const ExplainedWalk explained = explain_years(texts(), uk);
    for (const ExplainedYear& year : explained.years) {
        SCOPED_TRACE("year " + integer_text(year.row.year));
        const std::string at_risk = currency_text(year.row.sum_at_risk, uk);
        EXPECT_TRUE(year.sum_at_risk_explanation.ends_with("= " + at_risk) ||
                    year.sum_at_risk_explanation.starts_with("Sum at risk = " + at_risk + ":"))
            << year.sum_at_risk_explanation;
        EXPECT_TRUE(year.mortality_rate_explanation.starts_with(
            "Mortality rate = " + general_text(year.row.mortality_rate, uk) + ":"))
            << year.mortality_rate_explanation;
        EXPECT_EQ(year.row.death_benefit, year.row.sum_at_risk * year.row.mortality_rate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, ExplainedYears,
    ::testing::Values(WalkCase{{}},
                      // the expense growth overflows in year 3, after two whole years
                      WalkCase{{"Edit10", "10", "Edit8", "1e308", "Edit9", "1e308"}},
                      WalkCase{{"Edit1", "abc"}}, // Reset fails: no year, no line
                      // a long policy, past the unit fund passing the sum assured
                      WalkCase{{"Edit10", "40", "Edit13", "20", "Edit11", "100"}}));

TEST(ExplainedYearsOfTheDefault, FiveYearsEightLinesEach) {
    const ExplainedWalk explained = explain_years(default_assumption_texts(), uk);
    EXPECT_EQ(explained.years.size(), 5u);
    EXPECT_EQ(explained.event_lines.size(), 40u);
    EXPECT_FALSE(explained.failure);
    // Year 1's unit fund at the year's end: after the charge.
    EXPECT_EQ(explained.years[0].explanations[13],
              "Unit fund = £508 \u2212 management charge £5 = £503");
}

} // namespace
} // namespace unitfund
