// unitfund-table --explain: the walk as an event log, one line per step.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run.h"
#include "support/uk_settings.h"

namespace unitfund {
namespace {

const NumberSettings uk = testing_support::uk_settings();

struct Log {
    int status;
    std::vector<std::string> lines;
    std::string err;
};

Log run_explain(std::vector<std::string_view> args) {
    args.insert(args.begin(), "--explain");
    std::ostringstream out, err;
    const int status = run_table(args, uk, out, err);
    Log log{status, {}, err.str()};
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
        log.lines.push_back(line);
    return log;
}

TEST(ExplainOption, TellsTheDefaultWalkStepByStep) {
    const Log log = run_explain({});
    EXPECT_EQ(log.status, exit_done);
    EXPECT_EQ(log.err, "");
    // Eight steps a year for the default term of five years.
    ASSERT_EQ(log.lines.size(), 40u);
    EXPECT_EQ(log.lines[0], "Year 1, Pay Premium: Premium = £1000, paid at the start of year 1; "
                            "Premiums paid = 1 premium of £1000 = £1,000; "
                            "Year = 1: each premium begins a new policy year");
    EXPECT_EQ(log.lines[1], "Year 1, Allocate units: "
                            "Allocation = first-year allocation rate 0.5 × premium £1000 = £500; "
                            "Non-allocation = premium £1000 − allocation £500 = £500");
    EXPECT_EQ(log.lines[2], "Year 1, Buy units: "
                            "Bid value = (1 − bid/offer spread 0.05) × allocation £500 = £475; "
                            "Bid/offer spread = allocation £500 − bid value £475 = £25");
    EXPECT_EQ(log.lines[39], "Year 5, Death benefit: Cost of death benefit = sum at risk £13 "
                             "(sum assured £5000 − unit fund £4,987) × mortality rate 0.01 at age "
                             "64 = £0; Sterling fund = £544 − cost of death benefit £0 = £544");
}

// Unlike the table, which drops an unfinished year, the log keeps every step
// that ran, and the message follows it.
TEST(ExplainOption, AFailingStepEndsTheLogAfterTheStepsBeforeIt) {
    const Log log = run_explain({"--increase-e", "-1"});
    EXPECT_EQ(log.status, exit_policy_error);
    ASSERT_EQ(log.lines.size(), 12u);
    EXPECT_TRUE(log.lines.back().starts_with("Year 2, Invest: Unit fund = £503 + "))
        << log.lines.back();
    EXPECT_EQ(log.err, "Floating point division by zero.\n");
}

} // namespace
} // namespace unitfund
