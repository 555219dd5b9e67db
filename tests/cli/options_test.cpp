/*
 * Checks how the table tool reads its command line and how its usage text describes that command
 * line. parse_options turns the arguments into a TableOptions: each box's option fills only its
 * own text, a value is taken as typed whatever it holds, and the options of the profit test, the
 * report and the workbook are kept beside the texts. A fault throws UsageError, whose what() is
 * the whole reason. usage_text is checked for every option, for a width of 80 columns with wrapped
 * help, and for defaults written with the given decimal separator. Where xlsx_available is false,
 * the --xlsx tests are skipped or expect the one refusal.
 */
#include "cli/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/print_args.h"

namespace unitfund {
namespace {

// Indexes the texts by the box's enum value, the same way the defaults are indexed below.
std::string text_of(const TableOptions& options, AssumptionBox box) {
    return options.texts[static_cast<std::size_t>(box)];
}

// Reads with '.' as the decimal separator, so defaults such as 0.5 keep their point.
TableOptions parse(std::vector<std::string_view> args) {
    return parse_options(args, '.');
}

// The option names of the issue's table, each with the box it fills.
struct NamedBox {
    // The option's name without its leading dashes, and the edit name in assumption_infos of the
    // one box it must fill.
    std::string_view option;
    std::string_view edit_name;
};
// Names each case by its option, so a failing case shows as "--amc".
void PrintTo(const NamedBox& c, std::ostream* os) {
    *os << "--" << c.option;
}
class OptionName : public ::testing::TestWithParam<NamedBox> {};

// Gives one option the text "typed" and checks every box in assumption_infos. The box whose edit
// name matches must hold that text and every other box must hold its default, so an option that
// also filled a second box would fail.
TEST_P(OptionName, SetsItsOwnBoxAndNoOther) {
    const std::string arg = "--" + std::string(GetParam().option) + "=typed";
    const TableOptions options = parse({arg});
    const AssumptionTexts defaults = default_assumption_texts();
    for (const AssumptionInfo& info : assumption_infos) {
        const std::string expected = info.edit_name == GetParam().edit_name
                                         ? "typed"
                                         : defaults[static_cast<std::size_t>(info.box)];
        EXPECT_EQ(text_of(options, info.box), expected) << info.edit_name;
    }
}

// The edit names follow the issue's table, not the order of the options: allocation2 is Edit12 and
// age is Edit13.
INSTANTIATE_TEST_SUITE_P(
    IssueTable, OptionName,
    ::testing::Values(NamedBox{"premiums", "Edit1"}, NamedBox{"allocation1", "Edit2"},
                      NamedBox{"allocation2", "Edit12"}, NamedBox{"bo-spread", "Edit3"},
                      NamedBox{"amc", "Edit4"}, NamedBox{"unit-i", "Edit5"},
                      NamedBox{"sterling-i", "Edit6"}, NamedBox{"initial-e", "Edit7"},
                      NamedBox{"renewal-e", "Edit8"}, NamedBox{"increase-e", "Edit9"},
                      NamedBox{"term", "Edit10"}, NamedBox{"sa", "Edit11"},
                      NamedBox{"age", "Edit13"}));

// With no arguments every box keeps its default text, and neither --csv nor --help is set.
TEST(ParseOptions, NothingGivenMeansTheDefaultTextsAndATable) {
    const TableOptions options = parse({});
    EXPECT_EQ(options.texts, default_assumption_texts());
    EXPECT_FALSE(options.csv);
    EXPECT_FALSE(options.help);
}

// With ',' each default is written with a comma, as Allocation1's "0,5" shows, while a typed text
// is kept as typed even when it has a point.
TEST(ParseOptions, TheDefaultsAreWrittenWithTheLocalesDecimalSeparator) {
    const std::vector<std::string_view> args = {"--amc", "0.02"};
    const TableOptions options = parse_options(args, ',');
    AssumptionTexts expected = default_assumption_texts(',');
    expected[static_cast<std::size_t>(AssumptionBox::Amc)] = "0.02"; // typed: kept as it is
    EXPECT_EQ(options.texts, expected);
    EXPECT_EQ(text_of(options, AssumptionBox::Allocation1), "0,5");
}

// Each option takes exactly one argument, whatever it holds.
struct ValueCase {
    // The arguments as given, and the Premiums text they must leave.
    std::vector<std::string_view> args;
    std::string premiums;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
    print_args(c.args, os);
}
class OptionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OptionValue, IsTakenAsTyped) {
    EXPECT_EQ(text_of(parse(GetParam().args), AssumptionBox::Premiums), GetParam().premiums);
}

// The value may follow a blank or an '=', and it may be empty or look like an option. Only the
// first '=' splits, so "a=b" is the value; blanks are kept; and of two --premiums options the last
// one wins.
INSTANTIATE_TEST_SUITE_P(Forms, OptionValue,
                         ::testing::Values(ValueCase{{"--premiums", "-5"}, "-5"},
                                           ValueCase{{"--premiums=-5"}, "-5"},
                                           ValueCase{{"--premiums", ""}, ""},
                                           ValueCase{{"--premiums="}, ""},
                                           ValueCase{{"--premiums", "--csv"}, "--csv"},
                                           ValueCase{{"--premiums=a=b"}, "a=b"},
                                           ValueCase{{"--premiums", " 1 000 "}, " 1 000 "},
                                           ValueCase{{"--premiums", "1", "--premiums", "2"}, "2"}));

// An option's value is always the next argument, so flags that appear as values are never read as
// flags.
TEST(ParseOptions, AValueThatLooksLikeAnOptionIsNotOne) {
    const TableOptions options = parse({"--age", "--csv", "--term", "--help"});
    EXPECT_FALSE(options.csv);
    EXPECT_FALSE(options.help);
    EXPECT_EQ(text_of(options, AssumptionBox::Term), "--help");
}

// Without --risk-discount the field stays empty, and risk_discount_text gives the default in the
// settings' form, "0,1" for a comma; a typed rate is kept as typed, "0.2". The order of --profit,
// --zeroise and --risk-discount does not matter.
TEST(ParseOptions, ProfitWithItsOptions) {
    const TableOptions plain = parse({"--profit"});
    EXPECT_TRUE(plain.profit);
    EXPECT_FALSE(plain.zeroise);
    EXPECT_FALSE(plain.risk_discount); // the default text, in the locale's form
    NumberSettings comma;
    comma.decimal_separator = ',';
    EXPECT_EQ(risk_discount_text(plain, comma), "0,1");
    EXPECT_EQ(risk_discount_text(parse({"--profit", "--risk-discount=0.2"}), comma), "0.2");
    EXPECT_FALSE(parse({}).profit);
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--risk-discount", "0.05", "--profit", "--zeroise"},
          std::vector<std::string_view>{"--zeroise", "--profit", "--risk-discount=0.05"}}) {
        const TableOptions options = parse(args);
        EXPECT_TRUE(options.profit && options.zeroise);
        EXPECT_EQ(options.risk_discount, "0.05");
    }
    // It takes its text whatever it holds, like the boxes' options.
    EXPECT_EQ(parse({"--profit", "--risk-discount", "--csv"}).risk_discount, "--csv");
    EXPECT_TRUE(parse({"--profit", "--csv"}).csv);
    EXPECT_TRUE(parse({"--profit", "--explain"}).explain);
}

TEST(ParseOptions, CsvAndHelp) {
    EXPECT_TRUE(parse({"--csv", "--sa", "1"}).csv);
    EXPECT_TRUE(parse({"--csv", "--help", "--sa", "1"}).help);
}

// --xlsx stays empty unless it is given, and then it holds its argument as typed, even "-" or
// "--csv". With it, --zeroise and --risk-discount are accepted without --profit, and no report is
// asked for.
TEST(ParseOptions, XlsxTakesAFileNameAndTheProfitTestsOptions) {
    if (!xlsx_available)
        GTEST_SKIP() << "this build has no workbook writer";
    EXPECT_FALSE(parse({}).xlsx);
    EXPECT_EQ(parse({"--xlsx", "policy.xlsx"}).xlsx, "policy.xlsx");
    EXPECT_EQ(parse({"--xlsx=-"}).xlsx, "-");
    EXPECT_EQ(parse({"--xlsx", "--csv"}).xlsx, "--csv");
    const TableOptions options =
        parse({"--zeroise", "--xlsx", "p.xlsx", "--risk-discount", "0.05", "--term=3"});
    EXPECT_TRUE(options.zeroise);
    EXPECT_EQ(options.risk_discount, "0.05");
    EXPECT_EQ(text_of(options, AssumptionBox::Term), "3");
    EXPECT_FALSE(options.report);
}

// Every form of --xlsx, with a value or without one and even after --help, is refused with the
// same reason, and the usage text never names it.
TEST(ParseOptions, ABuildWithoutTheWorkbookWriterSaysSo) {
    if (xlsx_available)
        GTEST_SKIP() << "this build has the workbook writer";
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--xlsx", "p.xlsx"}, {"--xlsx"}, {"--help", "--xlsx=-"}}) {
        try {
            parse(args);
            ADD_FAILURE() << "no UsageError";
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), "option --xlsx: this build has no spreadsheet writer");
        }
    }
    EXPECT_EQ(usage_text('.').find("xlsx"), std::string::npos);
}

TEST(ParseOptions, ReportTakesAFileNameAsAnyOptionTakesItsText) {
    EXPECT_FALSE(parse({}).report);
    EXPECT_EQ(parse({"--report", "policy.html"}).report, "policy.html");
    EXPECT_EQ(parse({"--report=-"}).report, "-");
    EXPECT_EQ(parse({"--report", "--csv"}).report, "--csv");
    EXPECT_EQ(parse({"--report", "a", "--report", "b c"}).report, "b c");
    const TableOptions with_texts = parse({"--term", "3", "--report", "r.html", "--sa=9"});
    EXPECT_EQ(text_of(with_texts, AssumptionBox::Term), "3");
    EXPECT_EQ(text_of(with_texts, AssumptionBox::Sa), "9");
}

// What an option of the profit test alone says without one: the documents
// that hold the profit test are the report and, where built, the workbook.
std::string needs_profit_test(std::string_view option) {
    // The list of documents that hold the profit test names --xlsx only in builds that have the
    // writer.
    return "option " + std::string(option) +
           (xlsx_available ? " needs --profit, --report or --xlsx" : " needs --profit or --report");
}

struct UsageCase {
    std::vector<std::string_view> args;
    std::string reason;
};
void PrintTo(const UsageCase& c, std::ostream* os) {
    print_args(c.args, os);
}
class BadUsage : public ::testing::TestWithParam<UsageCase> {};

// The reason is compared whole, and a parse that throws nothing fails the case.
TEST_P(BadUsage, SaysWhy) {
    try {
        parse(GetParam().args);
        FAIL() << "no UsageError";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.what(), GetParam().reason);
    }
}

// Option names must match exactly, including case. A single-dash word, a bare word and "--" are
// stray arguments, and flags take no value, not even an empty one. Outputs that exclude each other
// are named in a fixed order, --zeroise and --risk-discount need a document that holds the profit
// test, and the --xlsx cases expect the build's refusal where it has no writer.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadUsage,
    ::testing::Values(
        UsageCase{{"--bogus"}, "unknown option '--bogus'"},
        UsageCase{{"--bogus=1"}, "unknown option '--bogus=1'"},
        UsageCase{{"--Premiums", "1"}, "unknown option '--Premiums'"},
        UsageCase{{"-p", "1"}, "unexpected argument '-p'"},
        UsageCase{{"1000"}, "unexpected argument '1000'"},
        UsageCase{{"--"}, "unexpected argument '--'"},
        UsageCase{{"--csv", "--premiums"}, "option --premiums needs a value"},
        UsageCase{{"--csv=yes"}, "option --csv takes no value"},
        UsageCase{{"--help="}, "option --help takes no value"},
        UsageCase{{"--explain=1"}, "option --explain takes no value"},
        UsageCase{{"--explain", "--csv"}, "options --csv and --explain cannot be combined"},
        UsageCase{{"--report"}, "option --report needs a value"},
        UsageCase{{"--report="}, "option --report needs a file name, or - for standard output"},
        UsageCase{{"--report", "r.html", "--csv"}, "options --report and --csv cannot be combined"},
        UsageCase{{"--explain", "--report=-"}, "options --report and --explain cannot be combined"},
        UsageCase{{"--zeroise"}, needs_profit_test("--zeroise")},
        UsageCase{{"--csv", "--zeroise"}, needs_profit_test("--zeroise")},
        UsageCase{{"--risk-discount", "0.05"}, needs_profit_test("--risk-discount")},
        UsageCase{{"--risk-discount=0.05"}, needs_profit_test("--risk-discount")},
        UsageCase{{"--profit", "--risk-discount"}, "option --risk-discount needs a value"},
        UsageCase{{"--report", "r.html", "--xlsx", "w.xlsx"},
                  xlsx_available ? "options --report and --xlsx cannot be combined"
                                 : "option --xlsx: this build has no spreadsheet writer"},
        UsageCase{{"--xlsx="},
                  xlsx_available ? "option --xlsx needs a file name, or - for standard output"
                                 : "option --xlsx: this build has no spreadsheet writer"},
        UsageCase{{"--xlsx", "w.xlsx", "--csv"},
                  xlsx_available ? "options --xlsx and --csv cannot be combined"
                                 : "option --xlsx: this build has no spreadsheet writer"},
        UsageCase{{"--explain", "--xlsx=-"},
                  xlsx_available ? "options --xlsx and --explain cannot be combined"
                                 : "option --xlsx: this build has no spreadsheet writer"},
        UsageCase{{"--policy", "a.unitfund", "--policy", "b.unitfund"},
                  "option --policy is given twice; one policy file is read"},
        UsageCase{{"--policy=-", "--report=-", "--compare", "-"},
                  "options --policy and --compare cannot both read standard input"},
        UsageCase{{"--profit=yes"}, "option --profit takes no value"},
        UsageCase{{"--profit", "--zeroise="}, "option --zeroise takes no value"},
        // the reading stops at the first fault, --help after it or not
        UsageCase{{"--bogus", "--help"}, "unknown option '--bogus'"},
        // and --help before it does not hide it
        UsageCase{{"--help", "--bogus"}, "unknown option '--bogus'"},
        UsageCase{{"--csv", "--help", "--no-such-option"}, "unknown option '--no-such-option'"},
        UsageCase{{"--help", "--age"}, "option --age needs a value"},
        UsageCase{{"--help", "stray"}, "unexpected argument 'stray'"},
        UsageCase{{"--help", "--csv", "--explain"},
                  "options --csv and --explain cannot be combined"}));

// The synopsis is fixed text whose --xlsx part appears only where the writer is built. Each box's
// line is found by "  --name TEXT " and must hold its edit name between blanks and its caption in
// quotes, and it must end with its default.
TEST(UsageText, ListsEveryOptionWithItsBoxCaptionAndDefault) {
    const std::string usage = usage_text('.');
    EXPECT_TRUE(usage.starts_with(
        "Usage: unitfund-table [--NAME TEXT | --NAME=TEXT]... [--csv | --explain]\n"
        "                      [--profit] [--risk-discount TEXT] [--zeroise]\n"
        "                      [--report FILE]" +
        std::string(xlsx_available ? " [--xlsx FILE]" : "") + " [--help]\n"));
    for (const AssumptionInfo& info : assumption_infos) {
        const std::string option = "  --" + std::string(option_name(info.box)) + " TEXT ";
        const std::size_t at = usage.find(option);
        ASSERT_NE(at, std::string::npos) << option;
        const std::string line = usage.substr(at, usage.find('\n', at) - at);
        EXPECT_NE(line.find(" " + std::string(info.edit_name) + " "), std::string::npos) << line;
        // Quoted, so the caption's own blanks ("increasing at ") show.
        EXPECT_NE(line.find("\"" + std::string(info.caption) + "\""), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with("default " + std::string(info.default_text))) << line;
    }
    // Each of the other options starts its own line after two blanks.
    for (const std::string option : {"--csv ", "--explain ", "--help ", "--profit ",
                                     "--risk-discount TEXT ", "--zeroise ", "--report FILE "})
        EXPECT_NE(usage.find("\n  " + option), std::string::npos) << option;
    EXPECT_NE(usage.find("--risk-discount TEXT  the risk discount rate"), std::string::npos);
    EXPECT_NE(usage.find("default 0.1\n"), std::string::npos);
}

// The option rows' help is wrapped, not cut: every line fits a terminal of
// 80 columns and ends in a word, and a row's words run on under its help
// column, as the --report row's do.
TEST(UsageText, FitsEightyColumnsWithEachHelpRunningOnUnderItsColumn) {
    const std::string usage = usage_text('.');
    std::size_t from = 0;
    // Walks the text line by line. Each line must end with a newline (so the text ends its last
    // line too), be at most 80 characters long and not end with a blank.
    while (from < usage.size()) {
        const std::size_t end = usage.find('\n', from);
        ASSERT_NE(end, std::string::npos) << "the text ends its last line";
        const std::string line = usage.substr(from, end - from);
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_FALSE(line.ends_with(' ')) << line;
        from = end + 1;
    }
    const std::size_t report = usage.find("\n  --report FILE ");
    ASSERT_NE(report, std::string::npos);
    // The help column starts after 24 blanks. The --report row's help must run on under that
    // column in these three lines, searched from that row onward.
    const std::string help_column(24, ' ');
    for (const char* help_line :
         {"standard output): the assumptions, every year's",
          "the profit test; self-contained, for any browser", "or for printing"})
        EXPECT_NE(usage.find("\n" + help_column + help_line + "\n", report), std::string::npos)
            << help_line << "\n"
            << usage.substr(report, 400);
}

// With ',' every default that has a fraction shows a comma and none shows "0.", while 1000, having
// no fraction, is unchanged.
TEST(UsageText, ShowsTheDefaultsAsTheyWillBeRead) {
    const std::string comma = usage_text(',');
    EXPECT_NE(comma.find("  --allocation1 TEXT "), std::string::npos) << comma;
    EXPECT_NE(comma.find("default 0,5\n"), std::string::npos) << comma;
    EXPECT_NE(comma.find("default 1000\n"), std::string::npos) << comma;
    EXPECT_NE(comma.find("the risk discount rate, default 0,1\n"), std::string::npos) << comma;
    EXPECT_EQ(comma.find("default 0."), std::string::npos) << comma;
}

} // namespace
} // namespace unitfund
