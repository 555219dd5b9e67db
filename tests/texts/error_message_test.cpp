/*
 * Checks the texts built from an error message and how typed input inside them is shielded.
 * error_sentence adds one full stop unless the message is empty or already ends in one.
 * error_dialog_text puts that sentence above a blank line and the OK and Abort choices, all joined
 * by CRLF. isolated_quote wraps a typed text found between quotation marks in the isolate marks
 * U+2068 and U+2069. Each parameterised suite prints its cases briefly, so a failure names its
 * input.
 */
#include "texts/error_message.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace unitfund {
namespace {

struct SentenceCase {
    std::string message;
    std::string sentence;
};
// Prints only the quoted message, so a failing case shows its input rather than a dump of both
// strings.
void PrintTo(const SentenceCase& c, std::ostream* os) {
    *os << testing_support::quoted(c.message);
}

// Runs EndsWithOneFullStop once for each SentenceCase of both suites below.
class ErrorSentence : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(ErrorSentence, EndsWithOneFullStop) {
    EXPECT_EQ(error_sentence(GetParam().message), GetParam().sentence);
}

// The NUL case is built with explicit lengths, 25 and 26, so the NUL stays inside the string and
// the check reaches past it. The line-break case shows that only the last character is looked at,
// so the full stop lands after the newline.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorSentence,
    ::testing::Values(SentenceCase{"Floating point overflow", "Floating point overflow."},
                      SentenceCase{"\"abc\" is an invalid float", "\"abc\" is an invalid float."},
                      // Everything up to the last character stays as it is.
                      SentenceCase{std::string("\"a\0b\" is an invalid float", 25),
                                   std::string("\"a\0b\" is an invalid float.", 26)},
                      SentenceCase{"\"5.\" is an invalid integer", "\"5.\" is an invalid integer."},
                      SentenceCase{"Ends in a line break\n", "Ends in a line break\n."}));

// An empty message stays empty, and one that already ends with a full stop
// gets no second one.
INSTANTIATE_TEST_SUITE_P(Edges, ErrorSentence,
                         ::testing::Values(SentenceCase{"", ""}, SentenceCase{".", "."},
                                           SentenceCase{"Done.", "Done."},
                                           SentenceCase{"Wait...", "Wait..."}));

TEST(ErrorDialogText, IsTheSentenceABlankLineAndTheTwoChoices) {
    // The choices use CRLF line breaks, as the rest of the dialog text does.
    const std::string choices = "Press OK to ignore and risk data corruption.\r\n"
                                "Press Abort to kill the program.";
    EXPECT_EQ(error_dialog_text("Floating point overflow"),
              "Floating point overflow.\r\n\r\n" + choices);
    EXPECT_EQ(error_dialog_text("Done."), "Done.\r\n\r\n" + choices);
    // Even an empty message keeps the blank line, so the choices always follow two CRLF pairs.
    EXPECT_EQ(error_dialog_text(""), "\r\n\r\n" + choices);
    // The typed text it quotes, isolated.
    EXPECT_EQ(error_dialog_text("\"abc\" is an invalid float", {"x", "abc"}),
              "\"\u2068abc\u2069\" is an invalid float.\r\n\r\n" + choices);
}

// A typed text isolated wherever a sentence quotes it: a right-to-left
// override in it cannot turn the words of the sentence around.
struct QuoteCase {
    const char* name;
    std::string text;
    std::vector<std::string_view> typed;
    std::string isolated;
};
// Prints only the case name, because the texts hold direction marks and a NUL.
void PrintTo(const QuoteCase& c, std::ostream* os) {
    *os << c.name;
}
class IsolatedQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(IsolatedQuote, WrapsTheTypedTextInItsQuotes) {
    EXPECT_EQ(isolated_quote(GetParam().text, GetParam().typed), GetParam().isolated);
}

// Each isolate mark takes three bytes in UTF-8, so the NulKept text grows from 26 to 32 bytes. In
// Longest only one quotation is wrapped: "ab" is tried before "b", so "ab" gets the marks and the
// later "b" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsolatedQuote,
    ::testing::Values(
        QuoteCase{"Override",
                  "\"\u202e12\" is an invalid float.",
                  {"\u202e12"},
                  "\"\u2068\u202e12\u2069\" is an invalid float."},
        QuoteCase{"Hebrew",
                  "\"\u05d0\u05d1\" is an invalid float.",
                  {"\u05d0\u05d1"},
                  "\"\u2068\u05d0\u05d1\u2069\" is an invalid float."},
        // The longest first: "b" is inside "ab".
        QuoteCase{"Longest", "\"ab\" and \"b\"", {"b", "ab"}, "\"\u2068ab\u2069\" and \"b\""},
        QuoteCase{"NulKept",
                  std::string("\"a\0b\" is an invalid float.", 26),
                  {std::string_view("a\0b", 3)},
                  std::string("\"\u2068a\0b\u2069\" is an invalid float.", 32)},
        QuoteCase{"Path",
                  "Cannot save the report to \"/tmp/x\": No space.",
                  {"/tmp/x"},
                  "Cannot save the report to \"\u2068/tmp/x\u2069\": No space."},
        // Not quoted, or nothing typed: unchanged.
        QuoteCase{"Unquoted",
                  "No mortality rate for age 101.",
                  {"101"},
                  "No mortality rate for age 101."},
        QuoteCase{"EmptyTyped", "\"\" is an invalid float.", {""}, "\"\" is an invalid float."}));

} // namespace
} // namespace unitfund
