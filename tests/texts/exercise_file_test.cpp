// An exercise: a policy file with an [exercise] table.
#include "texts/exercise_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace unitfund {
namespace {

// Every [exercise] key is read back as typed. The bare step "buy-units" is asked with its spread,
// while "pay-amc.unit-fund" asks just that one figure of its step, not the management charge.
TEST(ExerciseFile, ReadsEveryOptionAndAPolicyWithout) {
    const auto read = read_exercise_file(R"([assumptions]
term = "2"
[exercise]
title = "Two years"
instructions = "Work out each figure."
ask = ["buy-units", "pay-amc.unit-fund"]
years = 2
show-me = false
mistakes = false
)",
                                         NumberSettings{});
    // On failure the variant holds a PolicyFileError, and its text is shown beside the failed
    // assertion.
    ASSERT_TRUE(std::holds_alternative<ExerciseFile>(read))
        << std::get<PolicyFileError>(read).text();
    const Exercise& exercise = std::get<ExerciseFile>(read).exercise.value();
    EXPECT_EQ(exercise.title, "Two years");
    EXPECT_EQ(exercise.instructions, "Work out each figure.");
    EXPECT_EQ(exercise.years, 2);
    EXPECT_FALSE(exercise.show_me);
    EXPECT_FALSE(exercise.mistakes);
    EXPECT_TRUE(exercise.asks(Step::BuyUnits, Amount::Spread));
    EXPECT_TRUE(exercise.asks(Step::PayAmc, Amount::UnitFund));
    EXPECT_FALSE(exercise.asks(Step::PayAmc, Amount::ManagementCharge));
    EXPECT_FALSE(exercise.asks(Step::Invest, Amount::UnitFund));

    // Without an [exercise] table the file still reads, with an empty optional exercise.
    const auto plain = read_exercise_file("[assumptions]\nterm = \"2\"\n", NumberSettings{});
    EXPECT_FALSE(std::get<ExerciseFile>(plain).exercise);
    // A policy file's reader takes an exercise as its policy.
    EXPECT_TRUE(std::holds_alternative<PolicyTexts>(
        read_policy_file("[exercise]\ntitle = \"x\"\n", NumberSettings{})));
}

// Round trip through write_exercise_file. The quotation marks in the title and the line break in
// the instructions must survive the written text, and an ask with no figure must come back as it
// was.
TEST(ExerciseFile, WrittenThenReadIsTheSameExercise) {
    Exercise exercise;
    exercise.title = "A \"quoted\" title";
    exercise.instructions = "Line one.\nLine two.";
    exercise.asked = {{Step::DeathBenefit, Amount::SterlingFund}, {Step::PayPremium, std::nullopt}};
    exercise.years = 3;
    exercise.show_me = false;
    const PolicyTexts policy{default_assumption_texts('.'), {}};
    const auto written = write_exercise_file(policy, exercise, NumberSettings{});
    // std::get throws if the write returned anything but the text, and that fails the test.
    const auto read = read_exercise_file(std::get<std::string>(written), NumberSettings{});
    ASSERT_TRUE(std::holds_alternative<ExerciseFile>(read))
        << std::get<PolicyFileError>(read).text();
    EXPECT_EQ(std::get<ExerciseFile>(read).exercise, exercise);
    EXPECT_EQ(std::get<ExerciseFile>(read).policy, policy);
}

// One refused [exercise] table and the exact message it must give.
struct BadExercise {
    const char* name;
    const char* table; // after "[exercise]\n"
    std::string text;  // PolicyFileError::text()
};

class BadExerciseFile : public ::testing::TestWithParam<BadExercise> {};

TEST_P(BadExerciseFile, IsRefusedNamingTheKey) {
    const auto read =
        read_exercise_file(std::string("[exercise]\n") + GetParam().table, NumberSettings{});
    ASSERT_TRUE(std::holds_alternative<PolicyFileError>(read));
    EXPECT_EQ(std::get<PolicyFileError>(read).text(), GetParam().text);
}

// The last argument names each generated test after its case. YearsAsText shows that a number in
// quotation marks is refused just like an out-of-range one, and an unknown key, step or figure is
// answered with the nearest known name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadExerciseFile,
    ::testing::Values(
        BadExercise{"UnknownKey", "hint = \"x\"\n",
                    "line 2, column 1: unknown key in [exercise] \"hint\"; the nearest known is "
                    "\"title\""},
        BadExercise{"UnknownStep", "ask = [\"buy-unit\"]\n",
                    "line 2, column 8: unknown step in [exercise] ask \"buy-unit\"; the nearest "
                    "known is \"buy-units\""},
        BadExercise{"FigureTheStepDoesNotAsk", "ask = [\"buy-units.premium\"]\n",
                    "line 2, column 8: unknown figure of buy-units in [exercise] ask "
                    "\"premium\"; the nearest known is \"spread\""},
        BadExercise{"AskNotAList", "ask = \"invest\"\n",
                    "line 2, column 7: [exercise] ask must be a list of steps or figures in "
                    "quotation marks"},
        BadExercise{"NoYears", "years = 0\n",
                    "line 2, column 9: [exercise] years must be a whole number of years from 1 "
                    "to 1000"},
        BadExercise{"YearsAsText", "years = \"2\"\n",
                    "line 2, column 9: [exercise] years must be a whole number of years from 1 "
                    "to 1000"},
        BadExercise{"ShowMeNotABoolean", "show-me = \"yes\"\n",
                    "line 2, column 11: [exercise] show-me must be true or false"},
        BadExercise{"TitleNotAText", "title = 3\n",
                    "line 2, column 9: [exercise] title must be a text in quotation marks"}),
    testing_support::by_case_name);

} // namespace
} // namespace unitfund
