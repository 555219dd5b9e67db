#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/library_run.h"
#include "report/workbook.h"
#include "support/published_question.h"
#include "support/scratch_path.h"

namespace unitfund {
namespace {

// Published: the fund at the end of year 3 3,937.7; profits 353.4, -32.5,
// -1,032.7 by year. In exact fractions:
//   year 1: 5000 - 125 = 4875, x 0.86 = 4192.5; cash 350 + 125 - 100 = 375,
//     x 1.05 = 393.75; death 0.05 x 807.5 = 40.375; PR_1 = 353.375
//   year 2: 4192.5 x 0.975 x 0.95 = 3883.303125; cash 104.8125 - 30 -
//     41.925 = 32.8875, x 1.05 = 34.531875; death 0.06 x 1116.696875 =
//     67.0018125; PR_2 = -32.4699375
//   year 3: 3883.303125 x 0.975 x 1.04 = 3937.66936875; cash 97.082578125 -
//     30 - 38.83303125, x 1.05 = 29.66202421875; death 0.07 x
//     1062.33063125 = 74.3631441875; maturity 0.93 x 1062.33063125 =
//     987.9674870625; PR_3 = -1032.66860703125
class PublishedQuestionFile : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = scratch_path("question", ".unitfund").string();
        std::ofstream(path_) << testing_support::published_question;
    }
    void TearDown() override { std::filesystem::remove(path_); }

    // The CSV's records after its header, as numbers, and the header.
    std::vector<std::vector<double>> records(std::vector<std::string_view> args,
                                             std::string& header) {
        args.insert(args.begin(), {"--policy", path_, "--csv"});
        const Output output = run(args);
        EXPECT_EQ(output.status, 0) << output.err;
        std::istringstream lines(output.out);
        std::getline(lines, header);
        std::vector<std::vector<double>> rows;
        std::string line;
        while (std::getline(lines, line) && line != "\r" && !line.empty()) {
            std::vector<double> row;
            std::istringstream fields(line);
            std::string field;
            while (std::getline(fields, field, ','))
                row.push_back(std::stod(field));
            rows.push_back(row);
        }
        return rows;
    }
    static std::size_t column(const std::string& header, const std::string& name) {
        std::istringstream fields(header);
        std::string field;
        for (std::size_t i = 0; std::getline(fields, field, ','); ++i)
            if (field == name || field == name + "\r")
                return i;
        ADD_FAILURE() << "no column " << name << " in " << header;
        return 0;
    }

    std::string path_;
};

// Its formulas know nothing yet of a single premium or a charge at the start,
// so a workbook would recalculate other figures: none is written.
TEST_F(PublishedQuestionFile, IsNoWorkbookYetAndSaysWhy) {
    if (!workbook_writer_available)
        GTEST_SKIP() << "this build has no spreadsheet writer";
    const Output output = run({"--policy", path_, "--xlsx", "-"});
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.out, "");
    EXPECT_NE(output.err.find("the workbook's formulas do not follow the basis's premiums yet"),
              std::string::npos)
        << output.err;
}

TEST_F(PublishedQuestionFile, TheWalkGivesThePublishedFund) {
    std::string header;
    const auto rows = records({}, header);
    ASSERT_EQ(rows.size(), 3u);
    const double funds[] = {4192.5, 3883.303125, 3937.66936875};
    const double premiums[] = {5350, 0, 0};
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_NEAR(rows[t][column(header, "unit_fund")], funds[t], 1e-9) << "year " << t + 1;
        EXPECT_EQ(rows[t][column(header, "premium")], premiums[t]) << "year " << t + 1;
    }
}

TEST_F(PublishedQuestionFile, TheProfitTestGivesThePublishedProfits) {
    std::string header;
    const auto rows = records({"--profit"}, header);
    ASSERT_EQ(rows.size(), 3u);
    const double profits[] = {353.375, -32.4699375, -1032.66860703125};
    for (std::size_t t = 0; t < 3; ++t)
        EXPECT_NEAR(rows[t][column(header, "profit")], profits[t], 1e-9) << "year " << t + 1;
    // Per policy at the start: 1, 0.95, 0.95 x 0.94 in force.
    EXPECT_NEAR(rows[2][column(header, "signature")], 0.893 * -1032.66860703125, 1e-9);
}

} // namespace
} // namespace unitfund
