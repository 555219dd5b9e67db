// The tool's streams and exit statuses.
#include "cli/run.h"
#include "library_run.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/options.h"

namespace unitfund {
namespace {

TEST(RunTable, BadUsageGivesTheReasonAndTheUsageOnErr) {
    const Output result = run({"--premiums", "1", "--bogus"});
    EXPECT_EQ(result.status, exit_usage);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "unitfund-table: unknown option '--bogus'\n\n" + usage_text('.'));
}

TEST(RunTable, HelpGivesTheUsageOnOut) {
    const Output result = run({"--premiums", "abc", "--help"});
    EXPECT_EQ(result.status, exit_done);
    EXPECT_EQ(result.out, usage_text('.'));
    EXPECT_EQ(result.err, "");
}

TEST(RunTable, AFailedResetLeavesTheTableItsHeader) {
    const Output result = run({"--sa", "5e"});
    EXPECT_EQ(result.status, exit_policy_error);
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;
    EXPECT_TRUE(result.out.starts_with("year  premium  allocation")) << result.out;
    EXPECT_EQ(result.err, "\"5e\" is an invalid float.\n");
}

} // namespace
} // namespace unitfund
