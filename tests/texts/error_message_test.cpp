#include "texts/error_message.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace unitfund {
namespace {

struct SentenceCase {
    std::string message;
    std::string sentence;
};
void PrintTo(const SentenceCase& c, std::ostream* os) {
    *os << testing_support::quoted(c.message);
}

class ErrorSentence : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(ErrorSentence, EndsWithOneFullStop) {
    EXPECT_EQ(error_sentence(GetParam().message), GetParam().sentence);
}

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
    const std::string choices = "Press OK to ignore and risk data corruption.\r\n"
                                "Press Abort to kill the program.";
    EXPECT_EQ(error_dialog_text("Floating point overflow"),
              "Floating point overflow.\r\n\r\n" + choices);
    EXPECT_EQ(error_dialog_text("Done."), "Done.\r\n\r\n" + choices);
    EXPECT_EQ(error_dialog_text(""), "\r\n\r\n" + choices);
}

} // namespace
} // namespace unitfund
