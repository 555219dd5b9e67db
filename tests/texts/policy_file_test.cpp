/*
 * Tests the policy-file reader and writer. read_policy_file turns bytes into either PolicyTexts or
 * a PolicyFileError whose text starts with the line and column of the fault. write_policy_file
 * turns PolicyTexts back into file text, or refuses a box it cannot parse. Bad and hostile files
 * are table-driven and compared against the exact error text. The round-trip cases write under one
 * locale's NumberSettings, read back under that locale and under the defaults, and compare the
 * Basis that read_basis derives from each.
 */
#include "texts/exercise_file.h"
#include "texts/policy_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "model/policy.h"
#include "support/case_names.h"
#include "support/hostile_files.h"

namespace unitfund {
namespace {

// One refused file: bytes is the whole file, and text is the full expected message, position
// prefix included.
struct BadFile {
    const char* name;
    std::string bytes;
    std::string text; // PolicyFileError::text()
};
// Prints only the case name for a failing parameter, not its bytes, which for the oversized case
// run past policy_file_max_bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class BadPolicyFile : public ::testing::TestWithParam<BadFile> {};

// ASSERT ends the case before std::get, which would throw std::bad_variant_access had the read
// succeeded.
TEST_P(BadPolicyFile, IsRefusedWithItsPlace) {
    const PolicyFileRead read = read_policy_file(GetParam().bytes, NumberSettings{});
    ASSERT_TRUE(std::holds_alternative<PolicyFileError>(read));
    EXPECT_EQ(std::get<PolicyFileError>(read).text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPolicyFile,
    ::testing::Values(
        BadFile{"MalformedToml", "[assumptions]\npremiums = \"1000\nterm = \"4\"\n",
                "line 2, column 17: not a policy file: Error while parsing string: unescaped "
                "control characters other than TAB (U+0009) are explicitly prohibited"},
        BadFile{"UnknownKey", "[assumptions]\npremium = \"1000\"\n",
                "line 2, column 1: unknown key in [assumptions] \"premium\"; the nearest known "
                "is \"premiums\""},
        BadFile{"UnknownTable", "[basic]\n",
                "line 1, column 2: unknown table \"basic\"; the nearest known is \"basis\""},
        BadFile{"NotAString", "[assumptions]\nterm = 4\n",
                "line 2, column 8: [assumptions] term: the value must be a text in quotation "
                "marks"},
        BadFile{"NotAList", "[basis]\nexpenses = \"150\"\n",
                "line 2, column 12: [basis] expenses: the value must be a list of texts, "
                "[\"1\", \"2\"]"},
        BadFile{"RefusedByTheBox", "[assumptions]\npremiums = \"1,000\"\n",
                "line 2, column 12: [assumptions] premiums: \"1,000\" is an invalid float"},
        BadFile{"RefusedByTheTermBox", "[assumptions]\nterm = \"4.0\"\n",
                "line 2, column 8: [assumptions] term: \"4.0\" is an invalid integer"},
        BadFile{"RefusedInAList", "[basis]\nexpenses = [\"150\", \"x\"]\n",
                "line 2, column 20: [basis] expenses, item 2: \"x\" is an invalid float"},
        BadFile{"RefusedInANewList", "[basis]\npremiums = [\"5350\", \"x\"]\n",
                "line 2, column 21: [basis] premiums, item 2: \"x\" is an invalid float"},
        BadFile{"UnknownWithdrawalsOf", "[basis]\nwithdrawals-of = \"all\"\n",
                "line 2, column 18: [basis] withdrawals-of: \"all\" is neither \"survivors\" "
                "nor \"in-force\""},
        BadFile{"UnknownAmcTaken", "[basis]\namc-taken = \"middle\"\n",
                "line 2, column 13: [basis] amc-taken: \"middle\" is neither \"end\" nor "
                "\"start\""},
        BadFile{"NegativeGuarantee", "[basis]\nmaturity-guarantee = \"-5000\"\n",
                "line 2, column 22: [basis] maturity-guarantee: -5000 is below 0"},
        BadFile{"DiscountedNotTrueOrFalse", "[basis]\ncover-charge-discounted = \"yes\"\n",
                "line 2, column 27: [basis] cover-charge-discounted: the value must be true or "
                "false"},
        BadFile{"NewKeyMistyped", "[basis]\nfund-charges = [\"50\"]\n",
                "line 2, column 1: unknown key in [basis] \"fund-charges\"; the nearest known "
                "is \"fund-charge\""},
        BadFile{"PenaltyByYearAndChargeBoth",
                "[basis]\nsurrender-penalty = [\"50\", \"0\"]\nsurrender-charge = \"0.02\"\n",
                "line 1, column 1: [basis]: surrender-penalty and surrender-charge cannot both "
                "be given"},
        BadFile{"UnknownDeathBenefit", "[basis]\ndeath-benefit = \"sum\"\n",
                "line 2, column 17: [basis] death-benefit: \"sum\" is neither \"greater\" nor "
                "\"sum-plus-fund\""},
        BadFile{"TableWithAMissingAge",
                "[mortality]\ntable = \"\"\"\nage,q\n40,0.1\n42,0.1\n\"\"\"\n",
                "line 2, column 9: [mortality] table: mortality table, line 3: age 42 follows "
                "40; age 41 is missing"},
        BadFile{"TableWithADuplicatedAge", "[mortality]\ntable = \"40,0.1\\n40,0.2\"\n",
                "line 2, column 9: [mortality] table: mortality table, line 2: age 40 is given "
                "twice"},
        BadFile{"AgeGivenByKeyAndTable", "[mortality]\n40 = \"0.1\"\ntable = \"40,0.2\"\n",
                "line 3, column 1: mortality: age 40 is given twice"},
        BadFile{"NotUtf8", "[assumptions]\nsa = \"50\xE9\"\n",
                "line 2, column 9: the file is not UTF-8 text"},
        BadFile{"OverOneMegabyte", std::string(policy_file_max_bytes + 1, '#'),
                "the file is larger than 1 MB, too large for a policy file"}),
    testing_support::by_case_name);

using testing_support::HostileFile;

// Like BadPolicyFile, but the files and expected texts come from testing_support::hostile_files().
class HostilePolicyFile : public ::testing::TestWithParam<HostileFile> {};

// Through the exercise file's reader, which reads the policy as the policy
// file's does and the [exercise] besides: every hostile file is refused there.
TEST_P(HostilePolicyFile, IsRefusedWithItsPlace) {
    const std::variant<ExerciseFile, PolicyFileError> read =
        read_exercise_file(GetParam().bytes, NumberSettings{});
    // Only the error alternative is checked; asserting first keeps an accepted file from reaching
    // std::get and throwing.
    ASSERT_TRUE(std::holds_alternative<PolicyFileError>(read));
    EXPECT_EQ(std::get<PolicyFileError>(read).text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePolicyFile,
                         ::testing::ValuesIn(testing_support::hostile_files()),
                         testing_support::by_case_name);

// A table's lines may end in LF, CR LF or a CR alone, as the program that
// wrote it chose; each gives the same ages.
TEST(PolicyFile, AMortalityTableReadsAlikeWhateverItsLineEnds) {
    // The ends are passed as TOML escapes (backslash n and so on), so the basic string decodes
    // them into real LF, CR LF or CR before the table parser sees them. On a failed read, it
    // returns an empty vector so the comparison below fails rather than throws.
    const auto ages = [](const std::string& end) {
        const PolicyFileRead read = read_policy_file("[mortality]\ntable = \"age,q" + end +
                                                         "60,0.02" + end + "61,0.03" + end + "\"\n",
                                                     NumberSettings{});
        // gtest evaluates the streamed message only on failure, so std::get<PolicyFileError> runs
        // only when the read did fail.
        EXPECT_TRUE(std::holds_alternative<PolicyTexts>(read))
            << std::get<PolicyFileError>(read).text();
        return std::holds_alternative<PolicyTexts>(read) ? std::get<PolicyTexts>(read).basis.ages
                                                         : std::vector<AgeRateText>{};
    };
    // The header row "age,q" yields no entry; only the two numbered rows do.
    const std::vector<AgeRateText> expected = {{"60", "0.02"}, {"61", "0.03"}};
    for (const char* end : {"\\n", "\\r\\n", "\\r"})
        EXPECT_EQ(ages(end), expected) << end;
}

// With no keys at all, the reader gives the default box texts and a basis that is_design()
// accepts.
TEST(PolicyFile, AnEmptyFileIsTheDesignsPolicy) {
    const PolicyFileRead read = read_policy_file("", NumberSettings{});
    ASSERT_TRUE(std::holds_alternative<PolicyTexts>(read));
    EXPECT_EQ(std::get<PolicyTexts>(read).boxes, default_assumption_texts());
    EXPECT_TRUE(std::get<PolicyTexts>(read).basis.is_design());
}

// The writer parses each box and reports a failure under the box's label, with no line or column,
// since no file text exists yet.
TEST(PolicyFile, ABoxTheScreenCannotReadIsNotSaved) {
    PolicyTexts texts{default_assumption_texts(), {}};
    texts.boxes[static_cast<std::size_t>(AssumptionBox::Premiums)] = "abc";
    const auto written = write_policy_file(texts, NumberSettings{});
    ASSERT_TRUE(std::holds_alternative<PolicyFileError>(written));
    EXPECT_EQ(std::get<PolicyFileError>(written).text(), "Premiums: \"abc\" is an invalid float");
}

// Saved in one locale and opened in another, a policy keeps its values to the
// bit, its texts written as each locale types them.
struct Locale {
    const char* name;
    NumberSettings settings;
};
// Names each locale case in gtest output.
void PrintTo(const Locale& c, std::ostream* os) {
    *os << c.name;
}

class PolicyFileRoundTrip : public ::testing::TestWithParam<Locale> {};

TEST_P(PolicyFileRoundTrip, SaveThenOpenGivesTheSamePolicy) {
    const NumberSettings& settings = GetParam().settings;
    // The boxes are typed as this locale writes numbers, so under de_DE the AMC box reads
    // "0,0075".
    const char d = settings.decimal_separator;
    PolicyTexts texts{default_assumption_texts(d), {}};
    texts.boxes[static_cast<std::size_t>(AssumptionBox::Amc)] = std::string("0") + d + "0075";
    texts.boxes[static_cast<std::size_t>(AssumptionBox::Term)] = "4";
    texts.basis.allocations = {std::string("0") + d + "75", std::string("1") + d + "05"};
    texts.basis.expenses = {"150", "75", "25"};
    texts.basis.withdrawals = {std::string("0") + d + "03", "0"};
    texts.basis.surrender_charge = std::string("0") + d + "02";
    texts.basis.death_benefit = DeathBenefitForm::SumPlusFund;
    texts.basis.mortality = MortalityChoice::AllAges;
    texts.basis.all_ages = std::string("0") + d + "01";
    texts.basis.ages = {{"60", std::string("0") + d + "03"}, {"61", std::string("0") + d + "04"}};

    const auto written = write_policy_file(texts, settings);
    ASSERT_TRUE(std::holds_alternative<std::string>(written))
        << std::get<PolicyFileError>(written).text();
    const std::string& file = std::get<std::string>(written);
    // The file stores numbers with '.', whatever d is: the de_DE box "0,0075" is written as
    // "0.0075". This is what lets the file open under another locale.
    EXPECT_NE(file.find("amc = \"0.0075\""), std::string::npos) << file;

    // Each file is read under its own locale and under the default settings. The doubles are
    // compared with EXPECT_EQ, so values must agree bit for bit, not merely as text.
    for (const Locale& other : {GetParam(), Locale{"C", NumberSettings{}}}) {
        const PolicyFileRead read = read_policy_file(file, other.settings);
        ASSERT_TRUE(std::holds_alternative<PolicyTexts>(read))
            << std::get<PolicyFileError>(read).text();
        const PolicyTexts& back = std::get<PolicyTexts>(read);
        // The AMC is compared as a parsed value, since its text differs between locales.
        EXPECT_EQ(getdata(back.boxes, other.settings).AMC, getdata(texts.boxes, settings).AMC);
        Basis expected = read_basis(texts.basis, settings);
        Basis got = read_basis(back.basis, other.settings);
        EXPECT_EQ(got, expected) << other.name;
    }
    // Written again from what was read, the file is the same.
    const PolicyFileRead read = read_policy_file(file, settings);
    EXPECT_EQ(std::get<std::string>(write_policy_file(std::get<PolicyTexts>(read), settings)),
              file);
}

// Every item after the design's, written in the locale's form and read back.
TEST_P(PolicyFileRoundTrip, SaveThenOpenKeepsEveryTextbookItem) {
    const NumberSettings& settings = GetParam().settings;
    // Turns a '.'-written text into the locale's form: "12.5" becomes "12,5" under de_DE and stays
    // "12.5" under de_CH.
    const auto local = [&](std::string text) {
        std::replace(text.begin(), text.end(), '.', settings.decimal_separator);
        return text;
    };
    PolicyTexts texts{default_assumption_texts(settings.decimal_separator), {}};
    BasisTexts& b = texts.basis;
    b.premiums = {"5350", "0"};
    b.fund_charges = {"50", local("12.5")};
    b.cover_charges = {local("0.005")};
    b.cover_charge_discounted = true;
    b.amc = {local("0.025")};
    b.amc_taken = AmcTaken::Start;
    b.commission = {local("0.5"), local("0.025")};
    b.fund_expenses = {local("0.02"), local("0.01")};
    b.unit_i = {local("-0.14"), local("-0.05"), local("0.04")};
    b.earned_i = local("0.11");
    b.death_expense = "100";
    b.fund_multiple = {local("1.1")};
    b.surrender_expense = "25";
    // The per-year surrender charge is written under the surrender-charge key as a list. It reads
    // back as a Rate penalty whose by_year holds these three values.
    b.surrender_charge_by_year = {local("0.1"), local("0.05"), "0"};
    b.withdrawals = {local("0.03")};
    b.withdrawals_of = WithdrawalsOf::InForce;
    b.maturity_guarantee = "5000";

    const auto written = write_policy_file(texts, settings);
    ASSERT_TRUE(std::holds_alternative<std::string>(written))
        << std::get<PolicyFileError>(written).text();
    const std::string& file = std::get<std::string>(written);
    // Spot-checks the written form: lists as quoted texts with '.' decimals, enums as their
    // lower-case names, and the flag as a bare TOML boolean.
    for (const char* line :
         {"premiums = [\"5350\", \"0\"]", "amc-taken = \"start\"", "withdrawals-of = \"in-force\"",
          "cover-charge-discounted = true", "unit-i = [\"-0.14\", \"-0.05\", \"0.04\"]",
          "surrender-charge = [\"0.1\", \"0.05\", \"0\"]"})
        EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;

    const PolicyFileRead read = read_policy_file(file, settings);
    ASSERT_TRUE(std::holds_alternative<PolicyTexts>(read))
        << std::get<PolicyFileError>(read).text();
    const Basis got = read_basis(std::get<PolicyTexts>(read).basis, settings);
    EXPECT_EQ(got, read_basis(texts.basis, settings));
    // The guarantee is typed without a decimal, so it parses to exactly 5000 under every locale.
    EXPECT_EQ(got.maturity_guarantee, 5000);
    EXPECT_EQ(got.penalty.kind, SurrenderPenalty::Kind::Rate);
    EXPECT_EQ(got.penalty.by_year, (std::vector<double>{0.1, 0.05, 0}));
    // Of the items set above, only these three boxes are expected to be reported as replaced.
    EXPECT_EQ(boxes_replaced(got),
              (std::vector<AssumptionBox>{AssumptionBox::Premiums, AssumptionBox::Amc,
                                          AssumptionBox::UnitI}));
}

// de_DE and fr_FR use a decimal comma, while de_CH shares the file's '.', so both separators are
// exercised against the file's fixed form.
INSTANTIATE_TEST_SUITE_P(Locales, PolicyFileRoundTrip,
                         ::testing::Values(Locale{"en_GB", {'.', ',', "\u00a3", 0, 1}},
                                           Locale{"de_DE", {',', '.', "\u20ac", 3, 8}},
                                           Locale{"fr_FR", {',', ' ', "\u20ac", 3, 8}},
                                           Locale{"de_CH", {'.', '\'', "CHF", 2, 12}}),
                         testing_support::by_case_name);

} // namespace
} // namespace unitfund
