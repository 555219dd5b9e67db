/*
 * Checks two scans that look at TOML text before a parser does. One finds the first place where
 * keys, headers, lists or inline tables nest past a limit. The other finds the first byte above
 * ASCII that lies outside strings, quoted keys and comments. Each scan gives a TextPlace of line
 * and column, or nullopt when there is nothing to report. The nesting cases run as a table at a
 * limit of 3, each named by its case name.
 */
#include "texts/toml_nesting.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"
#include "support/hostile_files.h"

namespace unitfund {
namespace {

using testing_support::repeated;

// One table row: the TOML text and the place the scan should report, or nullopt when nothing
// passes 3 levels.
struct NestingCase {
    const char* name;
    std::string toml;
    std::optional<TextPlace> too_deep; // at a limit of 3
};
void PrintTo(const NestingCase& c, std::ostream* os) {
    *os << c.name;
}

class Nesting : public ::testing::TestWithParam<NestingCase> {};

// A limit of 3 fits the deepest a policy file goes: a header table, a key in it and a list, as in
// TableKeyList.
TEST_P(Nesting, IsFoundAtThePartThatGoesTooDeep) {
    EXPECT_EQ(nested_too_deep(GetParam().toml, 3), GetParam().too_deep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Nesting,
    ::testing::Values(
        // As deep as a policy file goes, and no deeper.
        NestingCase{"TableKeyList", "[basis]\nexpenses = [\"150\", \"75\"]\n", std::nullopt},
        NestingCase{"DottedAtTheRoot", "basis.expenses = [\"150\"]\n", std::nullopt},
        NestingCase{"InlineTable", "basis = {expenses = [\"1\"]}\n", std::nullopt},
        NestingCase{"InlineTables", "x = {a = {b = 1}}", std::nullopt},
        NestingCase{"ListOverLines", "[basis]\nexpenses = [\n  \"1\", # one\n  \"2\",\n]\n",
                    std::nullopt},
        // Dots and brackets that are text, not keys or lists.
        NestingCase{"QuotedKeyWithDots", "[mortality]\n\"a.b.c.d\" = \"1\"\n", std::nullopt},
        NestingCase{"LiteralKeyWithDots", "[mortality]\n'a.b.c.d' = \"1\"\n", std::nullopt},
        NestingCase{"BracketsInAString", "[exercise]\ntitle = \"[[[[x]]]] {{{{\"\n", std::nullopt},
        NestingCase{"EscapedQuote", "[exercise]\ntitle = \"a\\\" [[[[\"\n", std::nullopt},
        NestingCase{"BracketsInAComment", "[basis] # [[[[a.b.c.d]]]]\nx = 1 # {{{{\n",
                    std::nullopt},
        NestingCase{"HeadersInAMultiLineText",
                    "[exercise]\ninstructions = \"\"\"\n[a.b.c.d]\nx.y.z.w = 1\n\"\"\"\"\"\n",
                    std::nullopt},
        NestingCase{"HeadersInALiteralText",
                    "[exercise]\ninstructions = '''\n[a.b.c.d]\n'''\n[a.b]\n", std::nullopt},
        NestingCase{"NumbersWithPoints", "[assumptions]\nx = 1.5e3\ny = 1979-05-27T07:32:00.5\n",
                    std::nullopt},
        // One level too deep, at the part, bracket or brace that goes there.
        NestingCase{"DottedKey", "a.b.c.d = 1", TextPlace{1, 7}},
        NestingCase{"HeaderThenDottedKey", "[a.b]\nc.d = 1", TextPlace{2, 3}},
        NestingCase{"Header", "[a . b . \"c\" . d]", TextPlace{1, 16}},
        NestingCase{"ListOfTablesHeader", "[[a.b.c]]", TextPlace{1, 1}},
        NestingCase{"Lists", "x = [[[1]]]", TextPlace{1, 7}},
        NestingCase{"ListOnALaterLine", "x = [\n  [\n    [1]]]", TextPlace{3, 5}},
        NestingCase{"InlineTableInAnInlineTable", "x = {a = {b = {c = 1}}}", TextPlace{1, 15}},
        NestingCase{"KeyInAnInlineTable", "x = {a.b.c = 1}", TextPlace{1, 10}},
        NestingCase{"AfterCharactersOfTwoBytes", "# \xC3\xA9\n\"\xC3\xA9\xC3\xA9\".b.c.d = 1",
                    TextPlace{2, 10}},
        // What the scan cannot follow is left to the reader.
        NestingCase{"UnclosedString", "x = \"[[[[\n", std::nullopt},
        NestingCase{"StrayClosers", "]]]]}}}} = [", std::nullopt},
        NestingCase{"Empty", "", std::nullopt}, NestingCase{"ABlankAlone", " ", std::nullopt},
        NestingCase{"AKeyAtTheEnd", "[a]\nb", std::nullopt}),
    testing_support::by_case_name);

// Every allowed input holds the non-ASCII character only inside a basic or literal string, a
// quoted key, a multi-line string or a comment. Each reported place is that character's column.
TEST(BeyondAscii, IsFoundOutsideTextsAndCommentsAlone) {
    const std::string u0283 = "\xca\x83";
    for (const std::string& allowed :
         {"[a]\nb = \"" + u0283 + "\" # " + u0283, "\"" + u0283 + "\" = '" + u0283 + "'",
          "t = \"\"\"\n" + u0283 + "\n\"\"\"\n[b] # " + u0283, std::string("")})
        EXPECT_EQ(beyond_ascii_outside_texts(allowed), std::nullopt) << allowed;
    // The bracket is column 1, so the character inside the header is at column 2.
    EXPECT_EQ(beyond_ascii_outside_texts("[" + u0283 + "]"), (TextPlace{1, 2}));
    EXPECT_EQ(beyond_ascii_outside_texts("[a] " + u0283), (TextPlace{1, 5}));
    EXPECT_EQ(beyond_ascii_outside_texts("a = 1\nb = " + u0283), (TextPlace{2, 5}));
    EXPECT_EQ(beyond_ascii_outside_texts("a = [1, " + u0283 + "]"), (TextPlace{1, 9}));
    // A bare key itself is outside any text, and here it starts the line.
    EXPECT_EQ(beyond_ascii_outside_texts(u0283 + " = 1"), (TextPlace{1, 1}));
    // A quotation mark where no value starts opens no text for the reader.
    EXPECT_EQ(beyond_ascii_outside_texts("a = 0.1\"" + u0283 + "\""), (TextPlace{1, 9}));
    // The second quotation mark follows the value "x" with no comma, so no value starts there:
    // counting "a = [" as 5 columns and "x" as 6 to 8, the character sits at column 11.
    EXPECT_EQ(beyond_ascii_outside_texts("a = [\"x\" \"" + u0283 + "\"]"), (TextPlace{1, 11}));
}

TEST(Nesting, AHundredThousandLevelsAreOnePass) {
    // The dotted key has 100000 parts written "a.a.a…", so the fourth part is at column 7 (parts
    // at 1, 3, 5, 7). The scan stops there whatever follows.
    const std::string deep = repeated("a", 100000, ".") + " = " + repeated("[", 100000);
    EXPECT_EQ(nested_too_deep(deep, 3), (TextPlace{1, 7}));
    // A run of opening brackets with no key before it is not reported, like the unclosed and stray
    // cases in the table.
    EXPECT_EQ(nested_too_deep(repeated("[", 100000), 3), std::nullopt);
}

} // namespace
} // namespace unitfund
