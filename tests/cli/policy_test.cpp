#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/library_run.h"
#include "support/scratch_path.h"
#include "texts/policy_file.h"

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
        path_ = scratch_path("craig", ".unitfund").string();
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

// The withdrawal policy worked by hand in the basis's tests: premium 1000
// all allocated at no spread, AMC 1 %, nothing earned, no expenses, SA 0,
// q = 0.02, withdrawals 10 %, 20 % (and 50 % in the year of maturity, never
// used), penalty 50: what the insurer keeps is 0.98 x 0.1 x 50 = 4.9 in
// year 1, 0.98 x 0.2 x 50 = 9.8 in year 2, 0 in year 3; in force 1, 0.882,
// 0.691488; profit 14.9, 29.7, 29.701.
constexpr const char* withdrawing = R"([assumptions]
premiums = "1000"
bo-spread = "0"
amc = "0.01"
unit-i = "0"
sterling-i = "0"
term = "3"
sa = "0"
[basis]
allocations = ["1"]
expenses = ["0"]
withdrawals = ["0.1", "0.2", "0.5"]
surrender-penalty = "50"
[mortality]
all-ages = "0.02"
)";

TEST(PolicyWithWithdrawals, TheProfitTestShowsAndExplainsTheSurrenderProfit) {
    const std::string path = scratch_path("withdrawing", ".unitfund").string();
    std::ofstream(path) << withdrawing;

    const Output csv = run({"--policy", path, "--profit", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "year,in_force,cash_flow,surrender,profit,reserve,profit_after_reserves,"
                    "signature,discount,discounted_signature,cumulative_npv\r");
    const double in_force[] = {1, 0.882, 0.691488};
    const double surrender[] = {4.9, 9.8, 0};
    const double profits[] = {14.9, 29.7, 29.701};
    for (std::size_t t = 0; t < 3; ++t) {
        ASSERT_TRUE(std::getline(lines, line));
        std::vector<double> record;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            record.push_back(std::stod(field));
        ASSERT_EQ(record.size(), 11u) << line;
        EXPECT_NEAR(record[1], in_force[t], 1e-12) << "year " << t + 1;
        EXPECT_NEAR(record[3], surrender[t], 1e-9) << "year " << t + 1;
        EXPECT_NEAR(record[4], profits[t], 1e-9) << "year " << t + 1;
    }

    const Output explained = run({"--policy", path, "--profit", "--explain"});
    ASSERT_EQ(explained.status, 0) << explained.err;
    for (const char* sentence :
         {"Surrender profit = (1 \u2212 mortality rate 0.02) \u00d7 withdrawal rate 0.1 "
          "\u00d7 bid value less surrender value 50 = 4.9",
          "management charge 10 \u2212 cost of death benefit 0 + surrender profit 4.9 = 14.9",
          "Year 2: In force = in force 1 \u00d7 ((1 \u2212 year 1's mortality rate 0.02) "
          "\u00d7 (1 \u2212 year 1's withdrawal rate 0.1)) = 0.882",
          "Surrender profit = 0: no withdrawals in year 3"})
        EXPECT_NE(explained.out.find(sentence), std::string::npos) << sentence;

    // A failed test leaves the header it would have had.
    const Output failed = run({"--policy", path, "--profit", "--risk-discount", "x"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("cash_flow  surrender  profit"), std::string::npos) << failed.out;
    std::filesystem::remove(path);
}

#ifdef UNITFUND_README
// The README's example file, as it stands there (the indented lines after
// "### A policy file" up to the first blank line after them), is Craig's
// policy with withdrawals of 3 % in years 1 and 2 and a penalty of 50. By
// hand, year 1: q = 0.01 at 40, fund 742.5140625 > 50, so the insurer keeps
// 50 of each withdrawal: surrender profit 0.99 x 0.03 x 50 = 1.485, profit
// 127.411078125 + 1.485 = 128.896078125; in force in year 2 0.99 x 0.97 =
// 0.9603.
TEST(PolicyFileInTheReadme, IsWalkedAsItStands) {
    std::ifstream in(UNITFUND_README);
    ASSERT_TRUE(in) << UNITFUND_README;
    std::string line;
    while (std::getline(in, line) && line != "### A policy file") {
    }
    std::string example;
    bool inside = false;
    while (std::getline(in, line)) {
        const bool indented = line.starts_with("    ");
        if (inside && !indented)
            break;
        if (indented) {
            inside = true;
            example += line.substr(4) + "\n";
        }
    }
    ASSERT_NE(example.find("[basis]"), std::string::npos) << example;
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("readme-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
          ".unitfund"))
            .string();
    std::ofstream(path) << example;
    const Output csv = run({"--policy", path, "--profit", "--csv"});
    std::filesystem::remove(path);
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("year,in_force,cash_flow,surrender,profit,")) << line;
    std::vector<std::vector<double>> records;
    while (std::getline(lines, line) && line != "\r") {
        std::vector<double> record;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            record.push_back(std::stod(field));
        records.push_back(record);
    }
    ASSERT_EQ(records.size(), 4u);
    EXPECT_NEAR(records[0][3], 1.485, 1e-12);
    EXPECT_NEAR(records[0][4], 128.896078125, 1e-9);
    EXPECT_NEAR(records[1][1], 0.9603, 1e-15);
}
#endif

TEST(PolicyOption, DashReadsStandardInput) {
    const std::string file = "[assumptions]\nterm = \"2\"\n";
    const std::string path = scratch_path("two-years", ".unitfund").string();
    std::ofstream(path, std::ios::binary) << file;
    const Output from_file = run({"--policy", path, "--csv"});
    std::filesystem::remove(path);
    const Output from_input = run({"--policy", "-", "--csv"}, file);
    EXPECT_EQ(from_input.status, 0) << from_input.err;
    EXPECT_EQ(from_input.out, from_file.out);
    EXPECT_EQ(std::count(from_input.out.begin(), from_input.out.end(), '\n'), 3);
    // Named as standard input where it is at fault.
    const Output bad = run({"--policy", "-"}, "[assumptions]\nterm = 4\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "unitfund-table: standard input: line 2, column 8: [assumptions] term: "
                       "the value must be a text in quotation marks\n");
    // As large a file as from a path is refused.
    const Output large = run({"--policy", "-"}, std::string(policy_file_max_bytes + 1, '#'));
    EXPECT_EQ(large.err, "unitfund-table: standard input: the file is larger than 1 MB, too "
                         "large for a policy file\n");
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
