// The teacher's answer sheet against the table tool's own figures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/library_run.h"
#include "support/case_names.h"
#include "support/hostile_texts.h"
#include "support/scratch_path.h"
#include "texts/control_escapes.h"
#include "texts/exercise_file.h"

namespace unitfund {
namespace {

// The policy file both runs read: a four-year term, two allocation rates in the basis, and an
// exercise that asks for three steps' figures in each of three years, fewer than the term. Roll
// one year, asked without naming a fund, gives both of its funds, so the sheet holds four figures
// a year.
constexpr const char* exercise = R"([assumptions]
term = "4"
[basis]
allocations = ["0.75", "1.05"]
[exercise]
title = "Three years of the funds"
ask = ["buy-units.bid-value", "roll-one-year", "death-benefit.sterling-fund"]
years = 3
)";

// Splits with getline on newlines, so a final newline adds no empty line and an empty text gives
// no lines at all.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Drops one trailing carriage return, so a row ended by CRLF splits like one ended by LF. It then
// splits on every comma with no quoting, so a cell that held a comma would shift every cell after
// it.
std::vector<std::string> cells_of(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

// "Year 2, Roll one year, Unit fund: 1,544.72" -> 1544.72
double figure_of(const std::string& line) {
    // Keeps only the digits, points and minus signs after the last ": ", so the thousands
    // separator in the sheet's figure is gone before std::stod reads it.
    std::string digits;
    for (const char c : line.substr(line.rfind(": ") + 2))
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            digits += c;
    return std::stod(digits);
}

TEST(AnswerSheet, HoldsTheFiguresAskedAsTheTableShowsThem) {
    const std::filesystem::path path = scratch_path("exercise", ".unitfund");
    // The file is removed straight after both runs and before any assertion, so a failing check
    // leaves no file behind.
    std::ofstream(path) << exercise;
    const std::string file = path.string();
    const Output sheet = run({"--policy", file, "--answers"});
    const Output table = run({"--policy", file, "--csv"});
    std::filesystem::remove(path);
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    ASSERT_EQ(table.status, 0) << table.err;

    const std::vector<std::string> rows = lines_of(table.out);
    const std::vector<std::string> header = cells_of(rows.at(0));
    // Row i of the CSV is year i, because row 0 is the header. The column is found by its header's
    // name, and an unknown name fails the test and gives 0.
    const auto value = [&](int year, const std::string& column) {
        const std::vector<std::string> cells = cells_of(rows.at(static_cast<std::size_t>(year)));
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == column)
                return std::stod(cells.at(i));
        ADD_FAILURE() << "no column " << column;
        return 0.0;
    };
    const std::vector<std::string> lines = lines_of(sheet.out);
    ASSERT_EQ(lines.size(), 1u + 3 * 4) << sheet.out; // the title, four figures a year
    EXPECT_EQ(lines[0], "Three years of the funds");
    for (int year = 1; year <= 3; ++year) {
        // Each year's four lines follow the title in order, so year 2's first line is 1 + 4 × 1 =
        // 5.
        const std::size_t first = 1 + 4 * static_cast<std::size_t>(year - 1);
        const std::string prefix = "Year " + std::to_string(year) + ", ";
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"Buy units, Bid value: ", "bid_value"},
            {"Roll one year, Unit fund: ", "unit_after_roll"},
            {"Roll one year, Sterling fund: ", "sterling_after_roll"},
            {"Death benefit, Sterling fund: ", "sterling_fund"},
        };
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::string& line = lines[first + i];
            EXPECT_TRUE(line.starts_with(prefix + expected[i].first)) << line;
            // The sheet shows pennies, so its figure may differ from the table's by at most half a
            // penny, 0.005.
            EXPECT_NEAR(figure_of(line), value(year, expected[i].second), 0.005) << line;
            // Exactly two digits after the last point: in "1,544.72" the point is three characters
            // from the end.
            EXPECT_EQ(line.size() - line.rfind('.'), 3u) << "to the penny: " << line;
        }
    }
}

// An exercise's title is the file's text: on its way to a terminal its
// escape sequences are shown, never obeyed, as a typed text's are.
class AnswerSheetTitle : public ::testing::TestWithParam<testing_support::HostileText> {};

TEST_P(AnswerSheetTitle, ShowsItsControlsEscaped) {
    Exercise titled;
    titled.title = GetParam().text;
    titled.years = 1;
    const auto file =
        write_exercise_file({default_assumption_texts(), {}}, titled, NumberSettings{});
    const std::string path = scratch_path("titled", ".unitfund").string();
    // Written in binary so that the title's control bytes reach the file unchanged.
    std::ofstream(path, std::ios::binary) << std::get<std::string>(file);
    const Output output = run({"--policy", path, "--answers"});
    std::filesystem::remove(path);
    ASSERT_EQ(output.status, 0) << output.err;
    EXPECT_FALSE(testing_support::has_terminal_controls(output.out)) << output.out;
    const std::vector<std::string> lines = lines_of(output.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], with_controls_escaped(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, AnswerSheetTitle,
                         ::testing::ValuesIn(testing_support::hostile_texts()),
                         testing_support::by_case_name);

TEST(AnswerSheet, StandsAloneAmongTheOutputs) {
    const Output both = run({"--answers", "--explain"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err, "unitfund-table: options --answers and --explain cannot be combined\n"
                        "Try 'unitfund-table --help'.\n");
}

} // namespace
} // namespace unitfund
