// The tool's streams and exit statuses.
#include "cli/run.h"
#include "library_run.h"

#include <cstdio>
#include <fstream>
#include <iterator>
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

TEST(RunTable, ReportToStandardOutput) {
    const Output result = run({"--report", "-"});
    EXPECT_EQ(result.status, exit_done);
    EXPECT_TRUE(result.out.starts_with("<!DOCTYPE html>\n<html lang=\"en\">")) << result.out;
    EXPECT_EQ(result.err, "");
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RunTable, ReportToAFileReplacesItAndPrintsNothing) {
    const std::string path = ::testing::TempDir() + "unitfund report test.html";
    std::ofstream(path) << "an older, longer file that the report replaces whole";
    const Output result = run({"--term", "2", "--report=" + path});
    EXPECT_EQ(result.status, exit_done);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(path), run({"--term", "2", "--report", "-"}).out);
    std::remove(path.c_str());
}

TEST(RunTable, AReportThatCannotBeWrittenSaysSo) {
    const std::string path = ::testing::TempDir() + "no such folder/report.html";
    const Output result = run({"--report", path});
    EXPECT_EQ(result.status, exit_policy_error);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "unitfund-table: cannot write the output: " + path + ": No such file or directory\n");
}

TEST(RunTable, AStoppedWalkIsReportedInThePageAndOnErr) {
    const Output result = run({"--sa", "5e", "--report", "-"});
    EXPECT_EQ(result.status, exit_policy_error);
    EXPECT_NE(result.out.find("&quot;5e&quot; is an invalid float.</p>"), std::string::npos);
    EXPECT_EQ(result.err, "\"5e\" is an invalid float.\n");
}

} // namespace
} // namespace unitfund
