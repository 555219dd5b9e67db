// The whole walk, through the tool's own entry point, read back from its CSV.
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/print_args.h"

#include "cli/run.h"
#include "support/default_walk.h"
#include "support/text_parts.h"
#include "support/uk_settings.h"

namespace unitfund {
namespace {

using testing_support::default_walk;
using testing_support::Figure;
using testing_support::matches;
using testing_support::ReferenceYear;
const NumberSettings uk = testing_support::uk_settings();

struct Output {
    int status;
    std::string out, err;
};

Output run(std::vector<std::string_view> args, const NumberSettings& settings = uk) {
    std::ostringstream out, err;
    const int status = run_table(args, settings, out, err);
    return {status, out.str(), err.str()};
}

using testing_support::split;

// The records of a CSV text, each split into its fields. Every line must end
// in CR LF, the last one too.
std::vector<std::vector<std::string>> records(const std::string& csv) {
    EXPECT_TRUE(csv.ends_with("\r\n"));
    std::vector<std::string> lines = split(csv, "\r\n");
    lines.pop_back(); // what follows the last CR LF
    std::vector<std::vector<std::string>> result;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
        result.push_back(split(line, ","));
    }
    return result;
}

const std::vector<std::string> header = {
    "year",          "premium",         "allocation",          "non_allocation",
    "bid_value",     "spread",          "unit_after_invest",   "sterling_after_invest",
    "expenses",      "unit_after_roll", "sterling_after_roll", "amc",
    "death_benefit", "unit_fund",       "sterling_fund",       "premiums_paid"};

// The reference figures in the order of the header.
constexpr std::array<Figure ReferenceYear::*, 16> columns = {
    &ReferenceYear::year,
    &ReferenceYear::premium,
    &ReferenceYear::allocation,
    &ReferenceYear::non_allocation,
    &ReferenceYear::bid_value,
    &ReferenceYear::spread,
    &ReferenceYear::unit_after_invest,
    &ReferenceYear::sterling_after_invest,
    &ReferenceYear::expenses,
    &ReferenceYear::unit_after_roll,
    &ReferenceYear::sterling_after_roll,
    &ReferenceYear::amc,
    &ReferenceYear::death_benefit,
    &ReferenceYear::unit_fund,
    &ReferenceYear::sterling_fund,
    &ReferenceYear::premiums_paid,
};

void expect_field(const std::string& actual, Figure expected) {
    // std::stod would read the locale's decimal point; the CSV always has ".".
    std::istringstream in(actual);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    ASSERT_TRUE(in && in.eof()) << "not a number: " << actual;
    EXPECT_TRUE(matches(expected, value)) << "field " << actual;
}

TEST(Walk, DefaultPolicyAsCsv) {
    const Output result = run({"--csv"});
    EXPECT_EQ(result.status, exit_done);
    EXPECT_EQ(result.err, "");
    const auto rows = records(result.out);
    ASSERT_EQ(rows.size(), 1 + default_walk.size());
    EXPECT_EQ(rows[0], header);
    for (std::size_t y = 0; y < default_walk.size(); ++y) {
        SCOPED_TRACE("year " + std::to_string(y + 1));
        ASSERT_EQ(rows[y + 1].size(), header.size());
        for (std::size_t c = 0; c < header.size(); ++c) {
            SCOPED_TRACE(header[c]);
            expect_field(rows[y + 1][c], default_walk[y].*columns[c]);
        }
    }
}

// The CSV does not follow the locale; the texts typed do.
TEST(Walk, CsvIsTheSameUnderADecimalComma) {
    const NumberSettings german{',', '.', "\xe2\x82\xac", 3, 8};
    const Output dotted = run({"--csv"});
    const Output comma =
        run({"--csv", "--allocation1=0,5", "--allocation2=0,99", "--bo-spread=0,05", "--amc=0,01",
             "--unit-i=0,07", "--sterling-i=0,02", "--increase-e=0,05"},
            german);
    EXPECT_EQ(comma.status, exit_done);
    EXPECT_EQ(comma.out, dotted.out);
}

struct YearsCase {
    std::vector<std::string_view> args;
    std::vector<std::string> years; // the year field of every row, in order
};
void PrintTo(const YearsCase& c, std::ostream* os) {
    print_args(c.args, os);
}
class WalkLength : public ::testing::TestWithParam<YearsCase> {};

TEST_P(WalkLength, RunsTheTermAndStops) {
    const Output result = run(GetParam().args);
    EXPECT_EQ(result.status, exit_done);
    EXPECT_EQ(result.err, "");
    const auto rows = records(result.out);
    std::vector<std::string> years;
    for (std::size_t r = 1; r < rows.size(); ++r)
        years.push_back(rows[r][0]);
    EXPECT_EQ(years, GetParam().years);
}

INSTANTIATE_TEST_SUITE_P(Terms, WalkLength,
                         ::testing::Values(
                             // A term of 0 or less still runs its first year in full.
                             YearsCase{{"--csv", "--term", "0"}, {"1"}},
                             YearsCase{{"--csv", "--term=-7"}, {"1"}},
                             YearsCase{{"--csv", "--term", "1"}, {"1"}},
                             YearsCase{{"--csv", "--term", "2"}, {"1", "2"}},
                             // The whole table: age 0 in year 1 to age 100 in year 101.
                             YearsCase{{"--csv", "--age", "0", "--term", "101"}, [] {
                                           std::vector<std::string> all;
                                           for (int y = 1; y <= 101; ++y)
                                               all.push_back(std::to_string(y));
                                           return all;
                                       }()}));

// A failure prints the years completed before it, then the window's sentence.
struct FailureCase {
    std::vector<std::string_view> args;
    std::string message;
    std::size_t years_kept;
    std::vector<std::string_view> clean_args = {}; // a walk whose first years are those kept
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    print_args(c.args, os);
}
const std::string try_help = "Try 'unitfund-table --help'.";
class WalkFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WalkFailure, KeepsTheCompletedYearsThenGivesTheMessage) {
    std::vector<std::string_view> args = GetParam().args;
    args.push_back("--csv");
    const Output result = run(args);
    EXPECT_EQ(result.status, exit_policy_error);
    EXPECT_EQ(result.err, GetParam().message + "\n");

    const auto rows = records(result.out);
    ASSERT_EQ(rows.size(), 1 + GetParam().years_kept);
    EXPECT_EQ(rows[0], header);
    std::vector<std::string_view> clean_args = GetParam().clean_args;
    clean_args.push_back("--csv");
    const Output clean = run(clean_args);
    ASSERT_EQ(clean.status, exit_done);
    const auto clean_rows = records(clean.out);
    for (std::size_t r = 1; r < rows.size(); ++r)
        EXPECT_EQ(rows[r], clean_rows.at(r)) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WalkFailure,
    ::testing::Values(
        // Reset fails, so no year runs.
        FailureCase{{"--premiums", "abc"},
                    "unitfund-table: option --premiums: \"abc\" is an invalid float.\n" + try_help,
                    0},
        FailureCase{{"--term", " 5 "},
                    "unitfund-table: option --term: \" 5 \" is an invalid integer.\n" + try_help,
                    0},
        FailureCase{{"--premiums", "1,000"},
                    "unitfund-table: option --premiums: \"1,000\" is an invalid float.\n" +
                        try_help,
                    0},
        // ln(1 + -1) in year 2's Pay expenses: year 1 is kept.
        FailureCase{{"--increase-e", "-1"}, "Floating point division by zero.", 1},
        FailureCase{{"--increase-e", "-2"}, "Invalid floating point operation.", 1},
        // Ages 98, 99 and 100 have rates; 101 has none.
        FailureCase{{"--age", "98", "--term", "5"},
                    "No mortality rate for age 101; the table covers ages 0 to 100.",
                    3,
                    {"--age", "98", "--term", "3"}},
        FailureCase{
            {"--age", "-1"}, "No mortality rate for age -1; the table covers ages 0 to 100.", 0}));

TEST(Walk, InfinitiesCarriedAlongAreWritten) {
    const auto rows = records(run({"--csv", "--term", "0", "--sa", "inf"}).out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][12], "inf");  // death_benefit
    EXPECT_EQ(rows[1][14], "-inf"); // sterling_fund
}

} // namespace
} // namespace unitfund
