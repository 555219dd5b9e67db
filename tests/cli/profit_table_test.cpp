// The profit test of whole walks, and unitfund-table --profit's outputs.
#include "report/profit_run.h"
#include "report/profit_table.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/text_parts.h"

#include "library_run.h"
#include "report/walk.h"
#include "support/print_args.h"
#include "support/texts_with.h"

namespace unitfund {
namespace {

using testing_support::texts_with;

// A named set of assumption boxes and the texts they are changed to; texts_with lays the changes
// over the default texts, so an empty list is the default policy.
struct WalkCase {
    std::string name;
    std::vector<std::pair<AssumptionBox, std::string>> changes;
};
// gtest prints a parameter with this overload, so a failing case is shown by its name and not as
// raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}
class ProfitOfAWalk : public ::testing::TestWithParam<WalkCase> {
protected:
    // Rebuilt from the parameter on each call; the tests call it more than once and rely on every
    // call giving the same texts.
    AssumptionTexts texts() const { return texts_with(GetParam().changes); }
};

// The profit vector is each year's addition to the sterling fund: carried
// forward at the sterling rate, it gives back the walk's last sterling fund.
TEST_P(ProfitOfAWalk, AccumulatesToTheSterlingFund) {
    const PolicyWalk walk = walk_policy(texts(), NumberSettings{});
    ASSERT_FALSE(walk.failure) << *walk.failure;
    // The profit test reads the same texts as the walk, so it must have one row for each of the
    // walk's years, as the next assertions check.
    const ProfitRun run = run_profit_test(texts(), "0.1", false, NumberSettings{});
    ASSERT_TRUE(run.test) << run.failure.value_or("");
    ASSERT_EQ(run.test->rows.size(), walk.rows.size());
    // The first row's sterling rate is used for every year, so the check takes the rate to stay
    // the same over the whole walk.
    const double interest = walk.rows.front().sterling_i;
    double fund = 0;
    // The tolerance grows with the size of the figures: absolute profits and cash flows roll up at
    // the same rate. A 30-year walk of large figures gets a wider bound than a 3-year one.
    double scale = 0; // what rounding is measured against
    for (const ProfitRow& row : run.test->rows) {
        // fund_t = (1 + i) x fund_(t-1) + PR_t. For example, with i = 0.02 and profits 10 then 20,
        // the fund is 10, then 10.2 + 20 = 30.2.
        fund = (1 + interest) * fund + row.profit;
        scale = (1 + interest) * scale + std::fabs(row.profit) + std::fabs(row.cash_flow);
    }
    EXPECT_NEAR(fund, walk.rows.back().sterling_fund, 1e-13 * scale);
}

// Reserves earning the risk discount rate leave the present value as it was.
TEST_P(ProfitOfAWalk, ZeroisingAtTheSterlingRateKeepsTheNpv) {
    // The sterling rate's own text, taken from the texts by its box, becomes the risk discount
    // rate, so reserves and discounting use one rate.
    const std::string sterling_i = texts()[static_cast<std::size_t>(AssumptionBox::SterlingI)];
    const ProfitRun plain = run_profit_test(texts(), sterling_i, false, NumberSettings{});
    // The fourth argument zeroises, as --zeroise does. A reserve set up from one year's profit and
    // released with interest at the discount rate has no present value, so the NPV must not move.
    const ProfitRun zeroised = run_profit_test(texts(), sterling_i, true, NumberSettings{});
    ASSERT_TRUE(plain.test && zeroised.test);
    // The bound is relative to the sum of absolute discounted signatures.
    double scale = 0;
    for (const ProfitRow& row : plain.test->rows)
        scale += std::fabs(row.discounted_signature);
    EXPECT_NEAR(zeroised.test->npv, plain.test->npv, 1e-13 * scale);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, ProfitOfAWalk,
    ::testing::Values(
        WalkCase{"Default", {}},
        WalkCase{"LongYoung", {{AssumptionBox::Term, "30"}, {AssumptionBox::Age, "25"}}},
        // Expenses outgrow the charges: losses every year after the first.
        WalkCase{"CostlyRenewals",
                 {{AssumptionBox::RenewalE, "300"},
                  {AssumptionBox::IncreaseE, "0.3"},
                  {AssumptionBox::Term, "8"}}},
        // Losses late in the term only, so some reserves and not others.
        WalkCase{"LateLosses", {{AssumptionBox::IncreaseE, "0.6"}, {AssumptionBox::Term, "10"}}},
        WalkCase{"HighSterlingRate",
                 {{AssumptionBox::SterlingI, "0.15"}, {AssumptionBox::RenewalE, "80"}}},
        WalkCase{"FundAboveTheSumAssured", {{AssumptionBox::Sa, "100"}}}));

// Costlier increases over ten years give losses late in the term, as the LateLosses case above
// does, but here reserves are held.
TEST(ProfitOfAWalk, LateLossesNeedReservesInConsecutiveYears) {
    const ProfitRun run = run_profit_test(
        texts_with({{AssumptionBox::IncreaseE, "0.6"}, {AssumptionBox::Term, "10"}}), "0.1", true,
        NumberSettings{});
    ASSERT_TRUE(run.test);
    // Counts the adjacent pairs of years in which both hold a positive reserve; the bool adds 0 or
    // 1.
    int consecutive = 0;
    for (std::size_t t = 1; t < run.test->rows.size(); ++t)
        consecutive += run.test->rows[t - 1].reserve > 0 && run.test->rows[t].reserve > 0;
    EXPECT_GE(consecutive, 1);
    // Year 1 is not checked: there is no earlier year to hold a reserve for it.
    for (std::size_t t = 1; t < run.test->rows.size(); ++t)
        EXPECT_GE(run.test->rows[t].profit_after_reserves, 0) << "year " << t + 1;
}

using testing_support::split;

// Parses the whole text with from_chars, which ignores the locale. The test fails if the parse
// errs or leaves characters over. Later checks compare the result with the library's doubles
// exactly, so the CSV must write figures that read back to the same double.
double read_back(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// Ten columns, with no surrender column, as for a policy without withdrawals.
const std::string profit_header = "year,in_force,cash_flow,profit,reserve,profit_after_reserves,"
                                  "signature,discount,discounted_signature,cumulative_npv";

// The CLI run is compared with a direct library run at the same term and a risk discount of "0.1",
// so the CLI's default rate must match that text.
TEST(ProfitCsv, RowsThenAnEmptyLineThenTheSummary) {
    const Output result = run({"--profit", "--csv", "--term", "3"});
    ASSERT_EQ(result.status, exit_done) << result.err;
    const ProfitTest test =
        *run_profit_test(texts_with({{AssumptionBox::Term, "3"}}), "0.1", false, NumberSettings{})
             .test;
    // Every record ends in CRLF, so the split leaves an empty last piece, which is dropped.
    ASSERT_TRUE(result.out.ends_with("\r\n"));
    std::vector<std::string> lines = split(result.out, "\r\n");
    lines.pop_back();
    // 11 lines: the header, 3 years, the blank line, "name,value" and the five summary figures.
    ASSERT_EQ(lines.size(), 1u + 3u + 1u + 1u + 5u) << result.out;
    EXPECT_EQ(lines[0], profit_header);
    for (std::size_t t = 0; t < 3; ++t) {
        const std::vector<std::string> fields = split(lines[1 + t], ",");
        ASSERT_EQ(fields.size(), 10u);
        EXPECT_EQ(fields[0], std::to_string(t + 1));
        // The columns after "year", in CSV order. Each cell is read through the column's member
        // pointer to its ProfitRow figure.
        const std::vector<ProfitColumn> columns = shown_profit_columns(false);
        for (std::size_t c = 0; c < columns.size(); ++c)
            EXPECT_EQ(read_back(fields[c + 1]), test.rows[t].*columns[c].figure) << columns[c].name;
    }
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "name,value");
    EXPECT_EQ(read_back(split(lines[6], ",")[1]), test.npv);
    EXPECT_TRUE(lines[6].starts_with("npv,"));
    EXPECT_EQ(read_back(split(lines[7], ",")[1]), test.epv_premiums);
    EXPECT_TRUE(lines[7].starts_with("epv_premiums,"));
    EXPECT_EQ(read_back(split(lines[8], ",")[1]), *test.margin);
    EXPECT_TRUE(lines[8].starts_with("margin,"));
    // An IRR needs a change of sign in the signature. With profits in every year there is none,
    // and the cell stays empty.
    EXPECT_EQ(lines[9], "irr,");            // every year makes a profit
    EXPECT_EQ(lines[10], "payback_year,1"); // an integer
}

TEST(ProfitCsv, MissingFiguresAreEmptyCells) {
    // No premium: nothing to measure the margin by, and every year pays
    // expenses and death cost out of nothing: no sign change, no payback.
    const Output result = run({"--profit", "--csv", "--premiums", "0"});
    ASSERT_EQ(result.status, exit_done) << result.err;
    const std::vector<std::string> lines = split(result.out, "\r\n");
    ASSERT_GE(lines.size(), 6u);
    // The last six pieces, without the empty one after the final CRLF: "name,value", npv,
    // epv_premiums, margin, irr and payback_year.
    const std::vector<std::string> summary(lines.end() - 6, lines.end() - 1);
    EXPECT_EQ(summary[2], "margin,");
    EXPECT_EQ(summary[3], "irr,");
    EXPECT_EQ(summary[4], "payback_year,");
}

// The walk is read with "." but the table is written with ',' as the decimal mark and '.' for
// thousands, as the figures below show.
TEST(ProfitTable, RightAlignedRowsThenTheNamedSummary) {
    // The walk read with "." and written with the decimal comma.
    const ProfitRun run =
        run_profit_test(texts_with({{AssumptionBox::Term, "2"}}), "0.1", false, NumberSettings{});
    ASSERT_TRUE(run.test);
    NumberSettings comma;
    comma.decimal_separator = ',';
    comma.thousands_separator = '.';
    const std::string text = profit_table_text(*run.test, comma);
    const std::vector<std::string> lines = split(text, "\n");
    // 10 lines: the header, 2 years, the blank line, 5 summary lines, and the empty piece after
    // the final newline.
    ASSERT_EQ(lines.size(), 1u + 2u + 1u + 5u + 1u) << text;
    EXPECT_EQ(lines[0],
              "year  in_force  cash_flow         profit  reserve  profit_after_reserves  "
              "      signature           discount  discounted_signature    cumulative_npv");
    // The discount for year 1 is 1/1.1 = 0.909090909090909, and 342.614175 x that discount gives
    // the discounted signature 311.467431818182. Each column is right-aligned to its widest text.
    EXPECT_EQ(lines[1],
              "   1         1        375     342,614175        0             342,614175  "
              "     342,614175  0,909090909090909      311,467431818182  311,467431818182");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "npv            320,328350790682");
    EXPECT_EQ(lines[5], "epv_premiums               1900");
    // The table writes "none" where the CSV leaves an empty cell.
    EXPECT_EQ(lines[7], "irr                        none");
    EXPECT_EQ(lines[8], "payback_year                  1");
}

// In --profit mode any failure leaves the header alone (no output at all
// with --explain), the message on standard error, and exit status 1.
struct FailureCase {
    // Appended after --profit.
    std::vector<std::string_view> args;
    std::string message;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    print_args(c.args, os);
}
// Added after the messages about a bad option value.
const std::string try_help = "Try 'unitfund-table --help'.";
class ProfitFailure : public ::testing::TestWithParam<FailureCase> {};

// Each case runs three times (as a table, as CSV and with --explain), each with the same message
// and exit status.
TEST_P(ProfitFailure, LeavesTheHeaderAndTheMessage) {
    std::vector<std::string_view> args = {"--profit"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const std::string sentence = GetParam().message + "\n";

    const Output table = run(args);
    EXPECT_EQ(table.status, exit_policy_error);
    // With no rows, the header's columns are only two blanks apart, with no padding.
    EXPECT_EQ(table.out, "year  in_force  cash_flow  profit  reserve  profit_after_reserves  "
                         "signature  discount  discounted_signature  cumulative_npv\n");
    EXPECT_EQ(table.err, sentence);

    args.push_back("--csv");
    const Output csv = run(args);
    EXPECT_EQ(csv.status, exit_policy_error);
    EXPECT_EQ(csv.out, profit_header + "\r\n");
    EXPECT_EQ(csv.err, sentence);

    // --explain takes the place of --csv, and it writes nothing to standard output on failure.
    args.back() = "--explain";
    const Output explained = run(args);
    EXPECT_EQ(explained.status, exit_policy_error);
    EXPECT_EQ(explained.out, "");
    EXPECT_EQ(explained.err, sentence);
}

// A risk discount of -1 makes 1 + r zero in the discount factor, and a sterling rate of -1 does
// the same where zeroised reserves are carried back. A bad --age beats a bad --risk-discount,
// because the assumptions are parsed first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfitFailure,
    ::testing::Values(
        FailureCase{{"--risk-discount", "abc"},
                    "unitfund-table: option --risk-discount: \"abc\" is an invalid float.\n" +
                        try_help},
        // The assumptions are read first, so theirs is the fault reported.
        FailureCase{{"--risk-discount", "abc", "--age", "6O"},
                    "unitfund-table: option --age: \"6O\" is an invalid float.\n" + try_help},
        FailureCase{{"--risk-discount=-1"}, "Floating point division by zero."},
        FailureCase{{"--zeroise", "--sterling-i", "-1"}, "Floating point division by zero."},
        // A walk that stops before its term has no profit test.
        FailureCase{{"--age", "99"},
                    "No mortality rate for age 101; the table covers ages 0 to 100."},
        FailureCase{{"--increase-e", "-1"}, "Floating point division by zero."}));

// Every default text is rewritten with the comma, and so is the default risk discount. Reading
// them back must give exactly the same numbers as the "." defaults: 0.1, 0.02 and 1000.
TEST(ProfitRun, TheDefaultRiskDiscountFollowsTheLocale) {
    NumberSettings comma;
    comma.decimal_separator = ',';
    comma.thousands_separator = '.';
    AssumptionTexts texts;
    for (const AssumptionInfo& info : assumption_infos)
        texts[static_cast<std::size_t>(info.box)] =
            default_text_for(info.default_text, comma.decimal_separator);
    const ProfitRun run = run_profit_test(texts, default_risk_discount_text(comma), false, comma);
    ASSERT_TRUE(run.test) << run.failure.value_or("");
    EXPECT_EQ(run.basis.risk_discount, 0.1);
    EXPECT_EQ(run.basis.sterling_i, 0.02);
    EXPECT_EQ(run.basis.premiums, 1000);
}

} // namespace
} // namespace unitfund
