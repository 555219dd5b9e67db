#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/library_run.h"

namespace unitfund {
namespace {

// Craig, aged 40, buys a four-year unit-linked endowment: premiums 1,000;
// 75 % of the first and 105 % of each later premium allocated; bid 95 % of
// offer; AMC 0.75 % at the year's end; death benefit the greater of 3,000 and
// the fund; expenses 150, 75, 25, 25 at the start of years 1 to 4; q = 0.01;
// no withdrawals; unit growth and non-unit interest 5 %.
constexpr const char* craig = R"(# Craig, aged 40
[assumptions]
premiums = "1000"
bo-spread = "0.05"
amc = "0.0075"
unit-i = "0.05"
sterling-i = "0.05"
term = "4"
sa = "3000"
age = "40"
[basis]
allocations = ["0.75", "1.05"]
expenses = ["150", "75", "25"]
death-benefit = "greater"
[mortality]
all-ages = "0.01"
)";

// Worked by hand:
//   year 1: units 750 x 0.95 = 712.5; x 1.05 = 748.125; AMC 5.6109375; fund
//     742.5140625; non-unit cash at the start 250 + 37.5 - 150 = 137.5, with
//     interest 144.375; death (3000 - 742.5140625) x 0.01 = 22.574859375;
//     PR_1 = 144.375 + 5.6109375 - 22.574859375 = 127.411078125
//   year 2: fund (742.5140625 + 997.5) x 1.05 x 0.9925 = 1813.31215488...;
//     AMC 13.70261074; cash -50 + 52.5 - 75 = -72.5, -76.125 with interest;
//     death 11.86687845; PR_2 = -74.28926771
//   year 3: fund 2929.21761691; AMC 22.13514572; cash -22.5 -> -23.625;
//     death 0.70782383; PR_3 = -2.19767811
//   year 4: fund 4092.13059652 > 3000, no death cost; AMC 30.92290123;
//     PR_4 = -23.625 + 30.92290123 = 7.29790123
// (ii) reserves from the end back: V_3 = max(0, -7.2979 / 1.05) = 0;
//   V_2 = max(0, (0.99 x 0 + 2.19767811) / 1.05) = 2.09302677;
//   V_1 = (0.99 x 2.09302677 + 74.28926771) / 1.05 = 72.72510878;
//   PR'_1 = 127.41107813 - 0.99 x 72.72510878 = 55.41322044; PR'_2 = PR'_3 = 0;
//   PR'_4 = 7.29790123
class CraigFromAPolicyFile : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("craig-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".unitfund"))
                    .string();
        std::ofstream(path_) << craig;
    }
    void TearDown() override { std::filesystem::remove(path_); }

    // Each year's record of the profit CSV, its figures read back as numbers.
    std::vector<std::vector<double>> profit_records(std::vector<std::string_view> extra) {
        std::vector<std::string_view> args = {"--policy", path_, "--profit", "--csv"};
        args.insert(args.end(), extra.begin(), extra.end());
        const Output output = run(args);
        EXPECT_EQ(output.status, 0) << output.err;
        std::istringstream lines(output.out);
        std::string line;
        std::getline(lines, line); // the header
        std::vector<std::vector<double>> records;
        while (std::getline(lines, line) && line != "\r") {
            std::vector<double> record;
            std::istringstream fields(line);
            std::string field;
            while (std::getline(fields, field, ','))
                record.push_back(std::stod(field));
            records.push_back(record);
        }
        return records;
    }

    std::string path_;
};

// year, in_force, cash_flow, profit, reserve, profit_after_reserves, ...
constexpr std::size_t profit = 3, reserve = 4, after_reserves = 5;

TEST_F(CraigFromAPolicyFile, ProfitWithZeroReserves) {
    const auto records = profit_records({});
    ASSERT_EQ(records.size(), 4u);
    const double expected[] = {127.411078125, -74.28926771, -2.19767811, 7.29790123};
    for (std::size_t t = 0; t < 4; ++t)
        EXPECT_NEAR(records[t][profit], expected[t], 5e-9) << "year " << t + 1;
    EXPECT_EQ(records[3][1], 0.99 * 0.99 * 0.99);
}

TEST_F(CraigFromAPolicyFile, ReservesMakeTheLaterProfitsNonNegative) {
    const auto records = profit_records({"--zeroise"});
    ASSERT_EQ(records.size(), 4u);
    const double reserves[] = {72.72510878, 2.09302677, 0, 0};
    const double after[] = {55.41322044, 0, 0, 7.29790123};
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_NEAR(records[t][reserve], reserves[t], 5e-9) << "year " << t + 1;
        EXPECT_NEAR(records[t][after_reserves], after[t], 5e-9) << "year " << t + 1;
    }
}

TEST_F(CraigFromAPolicyFile, TheCommandLineOverridesTheFile) {
    const Output file = run({"--policy", path_, "--csv"});
    const Output overridden = run({"--policy", path_, "--csv", "--term", "2"});
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(overridden.status, 0);
    // The header and two years, against the header and four.
    EXPECT_EQ(std::count(overridden.out.begin(), overridden.out.end(), '\n'), 3);
    EXPECT_EQ(std::count(file.out.begin(), file.out.end(), '\n'), 5);
    const Output explained = run({"--policy", path_, "--explain"});
    EXPECT_NE(explained.out.find("Expenses = expenses of year 2 from the basis \xC2\xA3"
                                 "75"),
              std::string::npos)
        << explained.out;
}

TEST(PolicyOption, ABadFileIsItsMessageAndStatusOne) {
    const Output missing = run({"--policy", "/nonexistent/p.unitfund", "--profit"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_TRUE(missing.err.starts_with(
        "unitfund-table: /nonexistent/p.unitfund: cannot read \"/nonexistent/p.unitfund\": "))
        << missing.err;
    EXPECT_EQ(run({"--policy="}).status, 2);
}

} // namespace
} // namespace unitfund
