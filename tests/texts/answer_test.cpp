// A student's typed answers, and how near the right figure they must be.
#include "texts/answer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/case_names.h"
#include "support/uk_settings.h"

namespace unitfund {
namespace {

using testing_support::quoted;
using testing_support::uk_settings;

// The same German layout as in the amount tests, built fresh for each case that asks for it.
NumberSettings german() {
    return {.decimal_separator = ',',
            .thousands_separator = '.',
            .currency_symbol = "\u20ac",
            .positive_currency_pattern = 3,
            .negative_currency_pattern = 8};
}

// A typed text, whether it is read under German or UK settings, and either the value it must give
// or, when reads is false, the expectation of an error message.
struct ReadCase {
    const char* text;
    bool german = false;
    double value = 0; // where it reads
    bool reads = true;
};
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << (c.german ? "de " : "uk ") << quoted(c.text);
}

class ReadAnswer : public ::testing::TestWithParam<ReadCase> {};

// read_answer yields either the number or a message. The message quotes the text as typed inside
// "is an invalid float".
TEST_P(ReadAnswer, TakesTheSymbolAndTheGroupingOrSaysWhy) {
    const ReadCase& c = GetParam();
    const AnswerRead read = read_answer(c.text, c.german ? german() : uk_settings());
    if (c.reads) {
        ASSERT_TRUE(std::holds_alternative<double>(read)) << std::get<std::string>(read);
        EXPECT_EQ(std::get<double>(read), c.value);
    } else {
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read),
                  "\"" + std::string(c.text) + "\" is an invalid float");
    }
}

// The symbol may come before or after the digits, and the minus before or after the symbol.
// Surrounding blanks are trimmed, a typographic minus counts as '-', and a leading '.' needs no
// zero. Under German settings a pound sign before "0,5" is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadAnswer,
    ::testing::Values(ReadCase{"475", false, 475}, ReadCase{"£475", false, 475},
                      ReadCase{" £1,443.67 ", false, 1443.67}, ReadCase{"1,000.5", false, 1000.5},
                      ReadCase{"-£5", false, -5}, ReadCase{"£-5", false, -5},
                      ReadCase{"−5", false, -5}, ReadCase{"475£", false, 475},
                      ReadCase{"1.000,50 €", true, 1000.5}, ReadCase{"-5\u00a0€", true, -5},
                      ReadCase{"£0,5", true, 0.5}, ReadCase{".5", false, 0.5}));

// A group must hold exactly three digits, so "1,00", "1,0000" and ",100" fail. Doubled signs and
// symbols fail, and general text's "Nan" and "-Inf" do not read back. Under German settings "0.5"
// fails because '.' is the group separator there, and under UK settings a euro sign is refused.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, ReadAnswer,
    ::testing::Values(ReadCase{"", false, 0, false}, ReadCase{"£", false, 0, false},
                      ReadCase{"abc", false, 0, false}, ReadCase{"1,00", false, 0, false},
                      ReadCase{"1,0000", false, 0, false}, ReadCase{",100", false, 0, false},
                      ReadCase{"--5", false, 0, false}, ReadCase{"££5", false, 0, false},
                      ReadCase{"Nan", false, 0, false}, ReadCase{"-Inf", false, 0, false},
                      ReadCase{"1e", false, 0, false}, ReadCase{"0.5", true, 0, false},
                      ReadCase{"5 €", false, 0, false}));

// The tolerance depends on what the figure style shows for the amount, whole units or pennies. The
// sign must match too, so -508.25 is wrong against 508.25.
TEST(AnswerRight, WithinHalfAPennyOrTheRoundingOfTheTextShown) {
    const NumberSettings uk = uk_settings();
    // Whole pounds shown: anything that rounds to the same pound.
    EXPECT_TRUE(answer_is_right(Amount::UnitFund, 508, 508.25, uk, FigureStyle::Design));
    EXPECT_FALSE(answer_is_right(Amount::UnitFund, 507.4, 508.25, uk, FigureStyle::Design));
    // The premium path shows every digit: half a penny.
    EXPECT_TRUE(answer_is_right(Amount::BidValue, 940.504, 940.5, uk, FigureStyle::Design));
    EXPECT_FALSE(answer_is_right(Amount::BidValue, 941, 940.5, uk, FigureStyle::Design));
    // To the penny, a half penny either way, the text shown included.
    EXPECT_TRUE(
        answer_is_right(Amount::UnitFund, 508.25, 508.25000000000006, uk, FigureStyle::Penny));
    EXPECT_TRUE(answer_is_right(Amount::SterlingFund, 342.61, 342.614175, uk, FigureStyle::Penny));
    EXPECT_FALSE(answer_is_right(Amount::SterlingFund, 342.62, 342.614175, uk, FigureStyle::Penny));
    EXPECT_TRUE(answer_is_right(Amount::Spread, 0.13, 0.125, uk, FigureStyle::Penny));
    EXPECT_FALSE(answer_is_right(Amount::UnitFund, -508.25, 508.25, uk, FigureStyle::Penny));
}

} // namespace
} // namespace unitfund
