// The two outputs of the rows: the table for people and the CSV.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/csv_text.h"
#include "report/table_text.h"
#include "support/uk_settings.h"
#include "texts/shortest_text.h"
#include "texts/utf8.h"

namespace unitfund {
namespace {

const NumberSettings uk = testing_support::uk_settings();
// Decimal comma, dot grouping and a three-byte euro sign, as the finds in
// AlignsByCharactersNotBytes show. This makes byte counts and character counts differ.
const NumberSettings german{',', '.', "\xe2\x82\xac", 3, 8};

// Year 1 of the default policy, to the digits the texts need.
const YearRow year1{1,   1000,   500,   500,    475,       25,       475,        525,
                    150, 508.25, 382.5, 5.0825, 44.968325, 503.1675, 342.614175, 1000};

// Cells wider than their headers, negative amounts and a long currency text.
const YearRow wide{.year = 10, .premium = -1234567.5, .unit_fund = -1234.5, .premiums_paid = 1e20};

// Splits at each '\n' and drops the ends. Empty text gives no lines, and text whose last line
// lacks '\n' fails the expectation and loses that tail.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "the last line has no line end";
    return lines;
}

// Cells are right-aligned, with columns at least two blanks apart. A column is as wide as its
// widest cell, so premiums_paid's header is padded to fit 1e20. Amounts are rounded to whole
// pounds (382.5 shows as £383, 44.968325 as £45). Only premiums_paid and the unit fund are grouped
// ("£1,000", "-£1,235"), while premium keeps its full digits ("£-1234567.5").
TEST(TableText, WindowTextFormsRightAligned) {
    const std::vector<YearRow> rows = {year1, wide};
    const std::string expected =
        "year      premium  allocation  non_allocation  bid_value  spread  unit_after_invest"
        "  sterling_after_invest  expenses  unit_after_roll  sterling_after_roll  amc"
        "  death_benefit  unit_fund  sterling_fund                 premiums_paid\n"
        "   1        \xc2\xa3"
        "1000        \xc2\xa3"
        "500            \xc2\xa3"
        "500"
        "       \xc2\xa3"
        "475     \xc2\xa3"
        "25               \xc2\xa3"
        "475"
        "                   \xc2\xa3"
        "525      \xc2\xa3"
        "150             \xc2\xa3"
        "508"
        "                 \xc2\xa3"
        "383   \xc2\xa3"
        "5            \xc2\xa3"
        "45"
        "       \xc2\xa3"
        "503           \xc2\xa3"
        "343                        \xc2\xa3"
        "1,000\n"
        "  10  \xc2\xa3-1234567.5          \xc2\xa3"
        "0              \xc2\xa3"
        "0"
        "         \xc2\xa3"
        "0      \xc2\xa3"
        "0                 \xc2\xa3"
        "0"
        "                     \xc2\xa3"
        "0        \xc2\xa3"
        "0               \xc2\xa3"
        "0"
        "                   \xc2\xa3"
        "0   \xc2\xa3"
        "0             \xc2\xa3"
        "0"
        "    -\xc2\xa3"
        "1,235             \xc2\xa3"
        "0"
        "  \xc2\xa3"
        "100,000,000,000,000,000,000\n";
    EXPECT_EQ(table_text(rows, uk), expected);
}

TEST(TableText, AlignsByCharactersNotBytes) {
    // "£" takes two bytes and "€" three; every line still has as many
    // characters as the header, and the pound texts follow the locale.
    const std::vector<YearRow> rows = {year1, wide};
    const std::vector<std::string> lines = lines_of(table_text(rows, german));
    // A header line plus one line for each of the two rows.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_EQ(code_point_count(line), code_point_count(lines[0])) << line;
    // Row 1 has the same character count as the ASCII header but more bytes, because each "€" is
    // three bytes.
    EXPECT_GT(lines[1].size(), lines[0].size());
    EXPECT_NE(lines[1].find("  1.000 \xe2\x82\xac"), std::string::npos);
    EXPECT_NE(lines[2].find("  \xc2\xa3-1234567,5  "), std::string::npos);
    EXPECT_NE(lines[2].find("  -1.235 \xe2\x82\xac  "), std::string::npos);
}

// No rows still gives the header, ending in '\n'.
TEST(TableText, NoYearsIsTheHeaderAlone) {
    EXPECT_EQ(lines_of(table_text({}, uk)).size(), 1u);
}

struct ShortestCase {
    double value;
    std::string text;
};
// With the NaN's sign, so that the two NaNs get two names.
void PrintTo(const ShortestCase& c, std::ostream* os) {
    *os << (std::isnan(c.value) && std::signbit(c.value) ? "-" : "") << c.text;
}
class ShortestText : public ::testing::TestWithParam<ShortestCase> {};

TEST_P(ShortestText, ReadsBackToTheSameValue) {
    EXPECT_EQ(shortest_text(GetParam().value), GetParam().text);
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Each text has the fewest digits that read back as the same double: 0.1+0.2 needs 17 significant
// digits, and -0 keeps its sign. Large and tiny magnitudes take exponent form, and both NaNs print
// "nan" whatever their sign.
INSTANTIATE_TEST_SUITE_P(
    Values, ShortestText,
    ::testing::Values(ShortestCase{475, "475"}, ShortestCase{940.5, "940.5"},
                      ShortestCase{0.1, "0.1"}, ShortestCase{0.1 + 0.2, "0.30000000000000004"},
                      ShortestCase{(1 + 0.07) * 475, "508.25000000000006"},
                      ShortestCase{-0.0, "-0"}, ShortestCase{0, "0"}, ShortestCase{1e20, "1e+20"},
                      ShortestCase{1e300, "1e+300"}, ShortestCase{5e-324, "5e-324"},
                      ShortestCase{1.7976931348623157e308, "1.7976931348623157e+308"},
                      ShortestCase{inf, "inf"}, ShortestCase{-inf, "-inf"},
                      ShortestCase{nan, "nan"}, ShortestCase{-nan, "nan"}));

// Header and records end in CRLF. Values carry no currency or grouping and use the shortest form,
// so 1e20 is written "1e+20".
TEST(CsvText, HeaderAndRecordsEndInCrLf) {
    const std::string header =
        "year,premium,allocation,non_allocation,bid_value,spread,unit_after_invest,"
        "sterling_after_invest,expenses,unit_after_roll,sterling_after_roll,amc,death_benefit,"
        "unit_fund,sterling_fund,premiums_paid\r\n";
    // With no rows the CSV is the header line alone.
    EXPECT_EQ(csv_text({}), header);
    const std::vector<YearRow> rows = {wide};
    EXPECT_EQ(csv_text(rows), header + "10,-1234567.5,0,0,0,0,0,0,0,0,0,0,0,-1234.5,0,1e+20\r\n");
}

} // namespace
} // namespace unitfund
