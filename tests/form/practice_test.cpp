// Practice through the presenter: answer boxes, marks, the mistakes named,
// Show me, Undo, the score, the results page, exercises and the penny texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "form/layout.h"
#include "form/presenter.h"
#include "form/recording_view.h"
#include "model/mistakes.h"
#include "support/case_names.h"
#include "support/read_file.h"
#include "support/uk_settings.h"

namespace unitfund {
namespace {

using testing_support::read_file;
using testing_support::RecordingView;
using testing_support::Started;
using testing_support::uk_settings;

// value_label_name gives a view; the recording view's answer and box maps are looked up by string,
// so the name is copied into one here.
std::string label_of(Amount amount) {
    return std::string(value_label_name(amount));
}

// Only fills the recording view's answer box; the presenter is not told. Several figures can
// therefore be typed before one answer_entered call, as the first test does.
void type_answer(Started& s, Amount amount, std::string text) {
    s.view.answers[label_of(amount)] = std::move(text);
}

// Types one figure and then tells the presenter that this figure's own box was entered, so each
// answer is read and marked on its own.
void enter(Started& s, Amount amount, std::string text) {
    type_answer(s, amount, std::move(text));
    s.presenter.answer_entered(value_label_name(amount));
}

// Presses the buttons in turn until `step` of `year` is the next to run.
void walk_to(Started& s, std::int32_t year, Step step) {
    // The premium for a year is paid while the policy's YEAR still reads the year before. For
    // example, walk_to(s, 1, Step::PayPremium) stops at YEAR 0, while walk_to(s, 1,
    // Step::BuyUnits) needs YEAR 1.
    const auto there = [&] {
        const std::int32_t now = s.presenter.policy().state().YEAR;
        return s.presenter.policy().available().contains(step) &&
               (step == Step::PayPremium ? now == year - 1 : now == year);
    };
    // The cap of 100 presses ends the loop when the step never comes round, so the assertion below
    // fails instead of the test hanging.
    for (int presses = 0; !there() && presses < 100; ++presses)
        s.press();
    // A fatal assertion in a void helper returns only from the helper; the calling test goes on
    // with its next line.
    ASSERT_TRUE(there());
}

// Clicks the step's own button by name, as a user would, so a test can start exactly the step it
// walked to.
void press_step(Started& s, Step step) {
    s.presenter.click(step_button_name(step));
}

// Reset; practice is turned on where a test has walked to its step.
struct Practising : Started {
    // Each fixture begins from a freshly reset policy, so walk_to counts years from the start.
    Practising() { presenter.click(reset_button_name); }
    // The Practice action switches practice on and off; the turned-off test sends it a second time
    // to end practice.
    void practise() { presenter.act(FormAction::Practice); }
};

// The default policy's first year, every figure typed as a student would.
struct YearOneAnswers {
    // The step that asks for these figures; it runs when the test presses the next button.
    Step step;
    // Figures in the order they are asked. The first one is where focus is expected to land. The
    // texts vary in form ("£1,000", " £500.00 ", "382.5") so that currency signs, separators,
    // padding and short decimals are all read.
    std::vector<std::pair<Amount, std::string>> typed;
    // Parallel to typed by index: shown[i] is the text expected for typed[i].
    std::vector<std::string> shown; // the figures' texts afterwards, to the penny
};
// Worked figures: allocation 0.5 × 1000 = 500; bid 500 × (1 − 0.05) = 475, spread 25; sterling
// fund 1000 − 475 = 525, then 525 − 150 = 375; growth 475 × 1.07 = 508.25 and 375 × 1.02 = 382.50;
// AMC 0.01 × 508.25 = 5.08 to the penny, leaving 503.17.
const std::vector<YearOneAnswers> year_one = {
    {Step::PayPremium,
     {{Amount::Premium, "1000"}, {Amount::PremiumsPaid, "£1,000"}},
     {"£1,000.00", "£1,000.00"}},
    {Step::AllocateUnits,
     {{Amount::Allocation, "500"}, {Amount::NonAllocation, " £500.00 "}},
     {"£500.00", "£500.00"}},
    {Step::BuyUnits, {{Amount::BidValue, "475"}, {Amount::Spread, "25"}}, {"£475.00", "£25.00"}},
    {Step::Invest,
     {{Amount::UnitFund, "475"}, {Amount::SterlingFund, "525"}},
     {"£475.00", "£525.00"}},
    {Step::PayExpenses,
     {{Amount::Expenses, "150"}, {Amount::SterlingFund, "375"}},
     {"£150.00", "£375.00"}},
    {Step::RollOneYear,
     {{Amount::UnitFund, "508.25"}, {Amount::SterlingFund, "382.5"}},
     {"£508.25", "£382.50"}},
    {Step::PayAmc,
     {{Amount::ManagementCharge, "5.08"}, {Amount::UnitFund, "£503.17"}},
     {"£5.08", "£503.17"}},
    {Step::DeathBenefit,
     {{Amount::DeathBenefit, "44.97"}, {Amount::SterlingFund, "342.61"}},
     {"£44.97", "£342.61"}},
};

TEST(Practice, AYearAnsweredRightShowsEachFigureMarkedRight) {
    Practising s;
    // Switching practice on also ticks penny figures, since answers are marked to the penny.
    s.practise();
    EXPECT_TRUE(s.view.checked.count(FormAction::Practice));
    EXPECT_TRUE(s.view.checked.count(FormAction::PennyFigures)) << "practice shows the pence";
    EXPECT_TRUE(s.view.practice_button);
    for (const YearOneAnswers& step : year_one) {
        SCOPED_TRACE(std::string(step_caption(step.step)));
        // Runs the next step. Its figures come up as answer boxes rather than values.
        s.press();
        // Nothing of the step shows yet, and nothing else may run.
        for (const auto& [amount, text] : step.typed) {
            EXPECT_TRUE(s.view.answer_boxes.count(label_of(amount)));
            EXPECT_EQ(s.view.mark(amount), AnswerMark::Waiting);
        }
        // While any answer is pending, no step button may be pressed; only Show me is offered.
        EXPECT_TRUE(s.view.enabled_steps().empty());
        EXPECT_TRUE(s.view.enabled.count(show_me_button_name));
        EXPECT_EQ(s.view.focus, label_of(step.typed.front().first));
        for (const auto& [amount, text] : step.typed)
            type_answer(s, amount, text);
        // One entry is made after all the boxes are filled. The test expects every typed box of
        // the step to be read and marked at once.
        s.presenter.answer_entered(label_of(step.typed.front().first));
        for (std::size_t i = 0; i < step.typed.size(); ++i) {
            const Amount amount = step.typed[i].first;
            EXPECT_EQ(s.view.mark(amount), AnswerMark::Right);
            // A right answer closes its box, and the figure then shows as a value at the penny.
            EXPECT_FALSE(s.view.answer_boxes.count(label_of(amount)));
            EXPECT_EQ(s.view.text(amount), step.shown[i]);
        }
        // Once the step's figures are all right, Show me has nothing left to give and is disabled.
        EXPECT_FALSE(s.view.enabled.count(show_me_button_name));
    }
    EXPECT_EQ(s.view.text(Amount::Year), "1");
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"premiumbtn"});
    // The count is 8 steps × 2 figures = 16, all right at the first try.
    EXPECT_EQ(s.view.score, "Right first time 16, right after a retry 0, shown 0, of 16 figures");
}

TEST(Practice, OneAnswerAtATimeWaitsForTheOther) {
    Practising s;
    walk_to(s, 1, Step::BuyUnits);
    s.practise();
    press_step(s, Step::BuyUnits);
    // The years so far give nothing away while the step is under way.
    const auto bid_cell = [&] { return s.view.years_updated.value().rows.back()[4].text; };
    EXPECT_EQ(s.view.years_updated.value().header[4], "Bid value");
    // The cell stays empty until the step is complete, so the table cannot reveal the answer.
    EXPECT_EQ(bid_cell(), "");
    enter(s, Amount::BidValue, "475");
    EXPECT_EQ(s.view.mark(Amount::BidValue), AnswerMark::Right);
    EXPECT_EQ(s.view.mark(Amount::Spread), AnswerMark::Waiting);
    EXPECT_EQ(s.view.focus, label_of(Amount::Spread));
    EXPECT_TRUE(s.view.enabled_steps().empty());
    enter(s, Amount::Spread, "25");
    // Only after both figures are right does the next step's button come back, and the table cell
    // fills in.
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"Button5"});
    EXPECT_EQ(bid_cell(), "£475.00");
}

TEST(Practice, AWrongAnswerShowsTheRightFigureAndARetryCounts) {
    Practising s;
    walk_to(s, 1, Step::BuyUnits);
    s.practise();
    press_step(s, Step::BuyUnits);
    enter(s, Amount::BidValue, "500");
    EXPECT_EQ(s.view.mark(Amount::BidValue), AnswerMark::Wrong);
    // A recognised mistake gives its sentence, then the working: 500 × (1 − 0.05) = 475.
    EXPECT_EQ(s.view.note(Amount::BidValue),
              "You used the offer price: the bid value is (1 − bid/offer spread 0.05) × "
              "allocation £500.00 = £475.00");
    // The wrong answer's box stays open for another try.
    EXPECT_TRUE(s.view.answer_boxes.count(label_of(Amount::BidValue))) << "open for a retry";
    EXPECT_EQ(s.view.focus, label_of(Amount::BidValue));
    // The other figure answered, the wrong one waits for its retry.
    enter(s, Amount::Spread, "25");
    // Focus goes back to the figure still wrong, not on to the step's next box.
    EXPECT_EQ(s.view.focus, label_of(Amount::BidValue));
    // A wrong answer that is no known mistake says only that it is not right.
    enter(s, Amount::BidValue, "470");
    EXPECT_EQ(s.view.note(Amount::BidValue), "Not £470.00: the bid value is (1 − bid/offer spread "
                                             "0.05) × allocation £500.00 = £475.00");
    // Extra decimals are taken at the penny, so 475.004 is marked right as £475.00.
    enter(s, Amount::BidValue, "475.004");
    enter(s, Amount::Spread, "25");
    EXPECT_EQ(s.view.mark(Amount::BidValue), AnswerMark::Right);
    // The bid value was right on its third attempt, which counts as a retry. The spread was right
    // at once.
    EXPECT_EQ(s.view.score, "Right first time 1, right after a retry 1, shown 0, of 2 figures");

    // The page has one row per attempt: what was typed, the right figure, the mark and the
    // mistake's short name. After them come the score and the assumptions.
    const std::string page = s.presenter.results_page().value();
    for (const char* part :
         {"<td>Year 1, Buy units, Bid value</td><td class=\"n\">500</td><td "
          "class=\"n\">£475.00</td><td class=\"o\">wrong</td><td>spread forgotten</td>",
          "<td class=\"n\">470</td><td class=\"n\">£475.00</td><td class=\"o\">wrong</td><td></td>",
          "<td class=\"n\">475.004</td><td class=\"n\">£475.00</td><td class=\"o\">right</td>",
          "Right first time 1, right after a retry 1, shown 0, of 2 figures",
          "<th scope=\"row\">Bid Offer Spread</th><td class=\"n\">0.05</td>", "default-src 'none'",
          "@media print"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    // The page carries no script, in keeping with its default-src 'none' policy.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    const std::string first_try = "<td class=\"n\">500</td>";
    // Entering the spread does not record again the unchanged "500" still in the bid box, so that
    // text appears once.
    EXPECT_EQ(page.find(first_try, page.find(first_try) + 1), std::string::npos)
        << "a wrong answer left in its box is one attempt";
    // Once there are results, saving them is offered.
    EXPECT_TRUE(s.view.actions.count(FormAction::SaveResults));
}

TEST(Practice, ATextThatIsNoNumberSaysSoAndIsNoAttempt) {
    Practising s;
    walk_to(s, 1, Step::BuyUnits);
    s.practise();
    press_step(s, Step::BuyUnits);
    enter(s, Amount::BidValue, "47S");
    // Text that cannot be read as a number gets a note of its own.
    EXPECT_EQ(s.view.note(Amount::BidValue), "\"47S\" is an invalid float");
    // The mark stays Waiting: unreadable text is not an attempt.
    EXPECT_EQ(s.view.mark(Amount::BidValue), AnswerMark::Waiting);
    EXPECT_EQ(s.view.score, "");
    // With no attempt recorded there is no score and no results page.
    EXPECT_FALSE(s.presenter.results_page());
    enter(s, Amount::BidValue, "475");
    enter(s, Amount::Spread, "25");
    // The unreadable text did not spoil first-time credit: both figures count as right first time.
    EXPECT_EQ(s.view.score, "Right first time 2, right after a retry 0, shown 0, of 2 figures");
}

TEST(Practice, ShowMeGivesTheFiguresAndCountsThemShown) {
    Practising s;
    walk_to(s, 1, Step::RollOneYear);
    s.practise();
    press_step(s, Step::RollOneYear);
    enter(s, Amount::UnitFund, "545"); // grew the premium alone: wrong, then shown
    s.presenter.click(show_me_button_name);
    // Show me marks every figure of the step as shown, including the sterling fund, which was
    // never tried.
    EXPECT_EQ(s.view.mark(Amount::UnitFund), AnswerMark::Shown);
    EXPECT_EQ(s.view.mark(Amount::SterlingFund), AnswerMark::Shown);
    EXPECT_EQ(s.view.text(Amount::UnitFund), "£508.25");
    // The note gives the working: 375 × 1.02 = 382.50.
    EXPECT_EQ(s.view.note(Amount::SterlingFund),
              "Sterling fund = (1 + interest 0.02) × £375.00 = £382.50");
    // The figure's label tooltip holds the same working: 475 × 1.07 = 508.25.
    EXPECT_EQ(s.view.tooltips["unitlabel"], "Unit fund = (1 + return 0.07) × £475.00 = £508.25");
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"Button6"});
    // A figure answered wrong and then shown counts as shown, not as a retry.
    EXPECT_EQ(s.view.score, "Right first time 0, right after a retry 0, shown 2, of 2 figures");
}

TEST(Practice, UndoTakesBackTheStepAndItsAttempts) {
    Practising s;
    walk_to(s, 1, Step::BuyUnits);
    s.practise();
    press_step(s, Step::BuyUnits);
    enter(s, Amount::BidValue, "475");
    enter(s, Amount::Spread, "25");
    press_step(s, Step::Invest);
    enter(s, Amount::UnitFund, "400");
    s.presenter.act(FormAction::Undo); // the pending Invest and its wrong answer
    EXPECT_TRUE(s.view.answer_boxes.empty());
    // Undo puts the figures back as they were before the step, still at the penny.
    EXPECT_EQ(s.view.text(Amount::Premium), "£1,000.00") << "put back to the penny";
    EXPECT_EQ(s.view.text(Amount::UnitFund), "£0.00");
    EXPECT_EQ(s.view.mark(Amount::UnitFund), AnswerMark::None);
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"Button5"});
    // The score keeps Buy units' two answers; only the Invest attempt is taken off.
    EXPECT_EQ(s.view.score, "Right first time 2, right after a retry 0, shown 0, of 2 figures");
    s.presenter.act(FormAction::Undo); // Buy units and its two answers
    EXPECT_EQ(s.view.score, "");
    // The button offered is the one for Buy units, which is pressed next to ask its figures again.
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"Button2"});
    press_step(s, Step::BuyUnits);
    EXPECT_EQ(s.view.mark(Amount::BidValue), AnswerMark::Waiting) << "asked afresh";
}

TEST(Practice, TurnedOffShowsTheStepUnderWayAndTheDesignTexts) {
    Practising s;
    walk_to(s, 1, Step::BuyUnits);
    s.practise();
    press_step(s, Step::BuyUnits);
    // The second Practice action turns practice off in the middle of the step.
    s.presenter.act(FormAction::Practice);
    EXPECT_TRUE(s.view.answer_boxes.empty());
    // With practice off, the pending step's figures show at once in the design texts: whole
    // pounds, with no pence.
    EXPECT_EQ(s.view.text(Amount::BidValue), "£475");
    EXPECT_EQ(s.view.text(Amount::PremiumsPaid), "£1,000");
    EXPECT_FALSE(s.view.practice_button);
    // The next step is offered as if the step had been answered.
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"Button5"});
}

// Each mistake recognised from its own wrong figure: the policy, the step
// and year, the figure and what a student who made the mistake would type.
struct MistakeCase {
    const char* name;
    // The mistake whose sentence the note must begin with.
    Mistake mistake;
    std::int32_t year;
    Step step;
    Amount amount;
    const char* typed;
    // When set, Standard Ultimate mortality is chosen before the reset, for the age-based cases.
    bool standard_mortality = false;
};
// gtest prints a parameter through this, so each case is reported by its name.
void PrintTo(const MistakeCase& c, std::ostream* out) {
    *out << c.name;
}

class RecognisesMistake : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(RecognisesMistake, FromItsOwnWrongFigure) {
    const MistakeCase& c = GetParam();
    Started s;
    // The choice comes before the reset so the reset policy runs with this mortality.
    if (c.standard_mortality)
        s.presenter.choose_mortality(MortalityChoice::StandardUltimate);
    s.presenter.click(reset_button_name);
    walk_to(s, c.year, c.step);
    s.presenter.act(FormAction::Practice);
    press_step(s, c.step);
    // Worked wrong figures: 1000 × 0.95 = 950; 0.01 × 475 = 4.75; 475 + 0.07 × 1000 = 545; 30 ×
    // 1.05 = 31.50 where year 2 keeps 30; 525 + 150 = 675.
    enter(s, c.amount, c.typed);
    EXPECT_EQ(s.view.mark(c.amount), AnswerMark::Wrong);
    const std::string sentence(mistake_info(c.mistake).sentence);
    // Only the start of the note is compared: the sentence followed by ": ". The working that
    // follows differs from case to case.
    EXPECT_EQ(s.view.note(c.amount).substr(0, sentence.size() + 2), sentence + ": ")
        << s.view.note(c.amount);
}

// The default policy: premium 1000, allocations 0.5 and 0.99, spread 0.05,
// AMC 0.01, returns 0.07 and 0.02, expenses 150 then 30 rising by 0.05,
// sum assured 5000, age 60.
INSTANTIATE_TEST_SUITE_P(
    Practice, RecognisesMistake,
    ::testing::Values(MistakeCase{"SpreadForgotten", Mistake::SpreadForgotten, 1, Step::BuyUnits,
                                  Amount::BidValue, "500"},
                      MistakeCase{"SpreadForgottenInTheFund", Mistake::SpreadForgotten, 1,
                                  Step::Invest, Amount::UnitFund, "500"},
                      MistakeCase{"SpreadOnPremium", Mistake::SpreadOnPremium, 1, Step::BuyUnits,
                                  Amount::BidValue, "950"},
                      MistakeCase{"FirstYearRateLater", Mistake::FirstYearRateLater, 2,
                                  Step::AllocateUnits, Amount::Allocation, "500"},
                      MistakeCase{"ChargeBeforeGrowth", Mistake::ChargeBeforeGrowth, 1,
                                  Step::PayAmc, Amount::ManagementCharge, "4.75"},
                      MistakeCase{"ChargeNotTaken", Mistake::ChargeNotTaken, 1, Step::PayAmc,
                                  Amount::UnitFund, "508.25"},
                      MistakeCase{"GrowthOnPremiumOnly", Mistake::GrowthOnPremiumOnly, 1,
                                  Step::RollOneYear, Amount::UnitFund, "545"},
                      MistakeCase{"SterlingInterestForgotten", Mistake::SterlingInterestForgotten,
                                  1, Step::RollOneYear, Amount::SterlingFund, "375"},
                      MistakeCase{"ExpensesNotInflated", Mistake::ExpensesNotInflated, 3,
                                  Step::PayExpenses, Amount::Expenses, "30"},
                      MistakeCase{"ExpensesInflatedOnceMore", Mistake::ExpensesInflatedOnceMore, 2,
                                  Step::PayExpenses, Amount::Expenses, "31.50"},
                      MistakeCase{"DeathCostOnSumAssured", Mistake::DeathCostOnSumAssured, 1,
                                  Step::DeathBenefit, Amount::DeathBenefit, "50"},
                      // Makeham's table at ages 60 and 62 (0.0033982, 0.0042336) on the year's sum
                      // at risk, £3,470.72.
                      MistakeCase{"MortalityOfYoungerAge", Mistake::MortalityOfYoungerAge, 2,
                                  Step::DeathBenefit, Amount::DeathBenefit, "11.79", true},
                      MistakeCase{"MortalityOfOlderAge", Mistake::MortalityOfOlderAge, 2,
                                  Step::DeathBenefit, Amount::DeathBenefit, "14.69", true},
                      MistakeCase{"SignReversedInTheFund", Mistake::SignReversed, 1,
                                  Step::PayExpenses, Amount::SterlingFund, "675"},
                      MistakeCase{"SignReversedOnTheFlow", Mistake::SignReversed, 1,
                                  Step::PayExpenses, Amount::Expenses, "-150"}),
    testing_support::by_case_name);

// Every row of the table has a case above.
TEST(Practice, EveryMistakeHasASentence) {
    // Notes are built as sentence + ": " + working, so each sentence must be non-empty and read
    // "You ...".
    for (const MistakeInfo& info : mistake_infos) {
        EXPECT_FALSE(info.sentence.empty());
        EXPECT_TRUE(info.sentence.starts_with("You ")) << info.sentence;
    }
}

// ---- Exercises --------------------------------------------------------

constexpr std::string_view an_exercise = R"([assumptions]
term = "3"
[exercise]
title = "Buying units"
instructions = "Work out the bid value."
ask = ["buy-units.bid-value"]
years = 1
show-me = false
mistakes = false
)";

TEST(Practice, AnExerciseAsksOnlyItsFiguresForItsYears) {
    Started s;
    s.presenter.open_policy("units.unitfund", an_exercise);
    // The exercise opens with one message: its title, its instructions and a prompt to press
    // Reset.
    ASSERT_EQ(s.view.messages.size(), 1u);
    EXPECT_EQ(s.view.messages[0].first, "Buying units");
    EXPECT_EQ(s.view.messages[0].second, "Work out the bid value.\n\nPress Reset to begin.");
    // Opening an exercise turns practice on without the Practice action.
    EXPECT_TRUE(s.presenter.practising());
    // The assumptions section sets the term box, Edit10, to 3.
    EXPECT_EQ(s.view.boxes["Edit10"], "3");
    s.presenter.click(reset_button_name);
    walk_to(s, 1, Step::BuyUnits); // the figures not asked show as ever
    EXPECT_TRUE(s.view.answer_boxes.empty());
    // Figures the exercise does not ask for show their values as usual.
    EXPECT_EQ(s.view.text(Amount::Allocation), "£500.00");
    press_step(s, Step::BuyUnits);
    // Only the asked figure, the bid value, gets a box; the spread does not.
    EXPECT_EQ(s.view.answer_boxes, (std::set<std::string, std::less<>>{"bidlabel"}));
    // show-me = false leaves Show me disabled, and clicking it changes nothing.
    EXPECT_FALSE(s.view.enabled.count(show_me_button_name));
    s.presenter.click(show_me_button_name);
    EXPECT_EQ(s.view.mark(Amount::BidValue), AnswerMark::Waiting) << "Show me is not offered";
    enter(s, Amount::BidValue, "500"); // the spread forgotten, not named here
    // mistakes = false gives the plain "Not" note even for a recognised mistake.
    EXPECT_TRUE(s.view.note(Amount::BidValue).starts_with("Not £500.00: the bid value"));
    enter(s, Amount::BidValue, "475");
    // Its one year walked, the walk ends there.
    for (int presses = 0; presses < 5; ++presses)
        s.press();
    EXPECT_EQ(s.presenter.policy().state().YEAR, 1);
    // years = 1 ends the walk after year one: no step is offered and focus moves to Reset.
    EXPECT_TRUE(s.view.enabled_steps().empty());
    EXPECT_EQ(s.view.focus, reset_button_name);
}

TEST(Practice, SaveAsExerciseKeepsTheBoxesAndTheOptions) {
    Started s;
    s.presenter.open_policy("units.unitfund", an_exercise);
    // The exercise is serialised first, so it can be compared with what the save writes.
    const std::string text = s.presenter.exercise_text().value();
    // Saved where the dialog says, as an exercise.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("exercise-" + std::to_string(getpid()) + ".unitfund");
    // This is the path the recording view gives back when the presenter asks where to save.
    s.view.save_path = path.string();
    s.presenter.act(FormAction::SaveExercise);
    // Only the exercise file type is offered for the save.
    ASSERT_EQ(s.view.save_types.size(), 1u);
    EXPECT_EQ(s.view.save_types[0].description, exercise_save_type.description);
    EXPECT_EQ(read_file(path.string()), text);
    std::filesystem::remove(path);
    // Reading the text back must give the same term box and an equal exercise.
    const auto read = read_exercise_file(text, uk_settings());
    ASSERT_TRUE(std::holds_alternative<ExerciseFile>(read));
    const ExerciseFile& file = std::get<ExerciseFile>(read);
    EXPECT_EQ(file.policy.boxes[static_cast<std::size_t>(AssumptionBox::Term)], "3");
    ASSERT_TRUE(file.exercise);
    EXPECT_EQ(*file.exercise, *s.presenter.exercise());

    Started fresh; // without an exercise: every figure, the whole term
    const auto plain = read_exercise_file(fresh.presenter.exercise_text().value(), uk_settings());
    const Exercise& made = *std::get<ExerciseFile>(plain).exercise;
    // An empty asked list stands for every figure, and no years for the whole term.
    EXPECT_TRUE(made.asked.empty());
    EXPECT_FALSE(made.years);
    // Without an exercise, Show me and the naming of mistakes are both on.
    EXPECT_TRUE(made.show_me && made.mistakes);
}

TEST(Practice, APolicyWithoutAnExerciseEndsTheOneOpen) {
    Started s;
    s.presenter.open_policy("units.unitfund", an_exercise);
    ASSERT_TRUE(s.presenter.exercise());
    s.presenter.open_policy("plain.unitfund", "[assumptions]\nterm = \"2\"\n");
    // Opening a policy with no exercise section drops the open exercise.
    EXPECT_FALSE(s.presenter.exercise());
    // Practice goes on with every figure, Show me among them.
    EXPECT_TRUE(s.presenter.practising());
    s.presenter.click(reset_button_name);
    press_step(s, Step::PayPremium);
    // With no exercise, every figure of a step is asked: both premium figures here.
    EXPECT_EQ(s.view.answer_boxes, (std::set<std::string, std::less<>>{
                                       label_of(Amount::Premium), label_of(Amount::PremiumsPaid)}));
    EXPECT_TRUE(s.view.enabled.count(show_me_button_name));
    // Saved as an exercise, it is the plain one, not the old exercise.
    const auto read = read_exercise_file(s.presenter.exercise_text().value(), uk_settings());
    const Exercise& saved = *std::get<ExerciseFile>(read).exercise;
    // The saved exercise is built from the plain policy, not from the dropped one.
    EXPECT_NE(saved.title, "Buying units");
    EXPECT_TRUE(saved.asked.empty());
    EXPECT_FALSE(saved.years);
}

TEST(Practice, ALinkCarriesTheOpenExercise) {
    Started s;
    s.presenter.open_policy("units.unitfund", an_exercise);
    s.presenter.copy_policy_link("https://example.org/unitfund.html");
    ASSERT_EQ(s.view.clipboard.size(), 1u);
    Started student;
    const std::string& link = s.view.clipboard[0];
    // Only the part from '#' on is handed to the student's presenter, so the exercise must travel
    // in that fragment.
    student.presenter.open_policy_link(link.substr(link.find('#')));
    EXPECT_TRUE(student.presenter.practising());
    // The student's presenter ends up practising an equal exercise.
    EXPECT_EQ(student.presenter.exercise(), s.presenter.exercise());
}

TEST(Practice, AViewWithoutPracticeOpensAnExerciseAsItsPolicy) {
    Started s;
    s.view.practice = false;
    // A view without practice ignores the Practice action.
    s.presenter.act(FormAction::Practice);
    EXPECT_FALSE(s.presenter.practising());
    s.presenter.open_policy("units.unitfund", an_exercise);
    EXPECT_FALSE(s.presenter.practising());
    // The exercise's policy is still loaded (term 3), but with no message and no practice.
    EXPECT_TRUE(s.view.messages.empty());
    EXPECT_EQ(s.view.boxes["Edit10"], "3");
}

// ---- Figures to the penny ------------------------------------------------

NumberSettings german_settings() {
    // The separators are the other way round from the UK ones and the symbol is the euro sign; the
    // cases expect texts such as "1.000,00 €".
    return {.decimal_separator = ',',
            .thousands_separator = '.',
            .currency_symbol = "\u20ac",
            .positive_currency_pattern = 3,
            .negative_currency_pattern = 8};
}

struct PennyCase {
    const char* name;
    NumberSettings settings;
    // Each list holds the premium, the bid value and the unit fund after the first year's growth.
    std::vector<std::string> design, penny; // premium, bid value, unit fund after year 1
};
void PrintTo(const PennyCase& c, std::ostream* out) {
    *out << c.name;
}

class PennyFigures : public ::testing::TestWithParam<PennyCase> {};

TEST_P(PennyFigures, EveryAmountInTheLocalesCurrency) {
    const PennyCase& c = GetParam();
    RecordingView view;
    // The presenter is built with the case's number settings, so every figure is formatted in that
    // locale.
    FormPresenter presenter(view, c.settings, "unitfund");
    presenter.start();
    const auto figures = [&] {
        return std::vector<std::string>{view.text(Amount::Premium), view.text(Amount::BidValue),
                                        view.text(Amount::UnitFund)};
    };
    presenter.click(reset_button_name);
    for (int presses = 0; presses < 3; ++presses)
        presenter.click(view.focus);
    const std::vector<std::string> before = {view.text(Amount::Premium),
                                             view.text(Amount::BidValue)};
    for (int presses = 0; presses < 3; ++presses) // to the growth
        presenter.click(view.focus);
    EXPECT_EQ((std::vector<std::string>{before[0], before[1], view.text(Amount::UnitFund)}),
              c.design);
    // Penny figures are off unless chosen.
    EXPECT_FALSE(view.checked.count(FormAction::PennyFigures)) << "the design is the default";
    for (int undone = 0; undone < 3; ++undone)
        presenter.act(FormAction::Undo);
    presenter.act(FormAction::PennyFigures);
    // Turning penny figures on stores the choice through the view.
    EXPECT_TRUE(view.penny_stored);
    EXPECT_TRUE(view.checked.count(FormAction::PennyFigures));
    EXPECT_EQ(figures()[0], c.penny[0]);
    // The figures already shown are redrawn at the penny at once.
    EXPECT_EQ(figures()[1], c.penny[1]);
    for (int presses = 0; presses < 3; ++presses)
        presenter.click(view.focus);
    // The growth redone now shows in pence, for example 475 × 1.07 = 508.25.
    EXPECT_EQ(view.text(Amount::UnitFund), c.penny[2]);
}

INSTANTIATE_TEST_SUITE_P(Practice, PennyFigures,
                         ::testing::Values(PennyCase{"en_GB",
                                                     uk_settings(),
                                                     {"£1000", "£475", "£508"},
                                                     {"£1,000.00", "£475.00", "£508.25"}},
                                           PennyCase{"de_DE",
                                                     german_settings(),
                                                     {"£1000", "£475", "508 €"},
                                                     {"1.000,00 €", "475,00 €", "508,25 €"}}),
                         testing_support::by_case_name);

TEST(Practice, PennyFiguresAreReadBackAtStartAndPracticeKeepsTheChoice) {
    RecordingView view;
    // A stored choice of pence is read when the presenter starts.
    view.penny_stored = true;
    FormPresenter presenter(view, uk_settings(), "unitfund");
    presenter.start();
    // The start reads the stored choice, so even the empty fund shows pence.
    EXPECT_EQ(view.text(Amount::UnitFund), "£0.00");
    presenter.act(FormAction::PennyFigures); // off, and stored so
    EXPECT_FALSE(view.penny_stored);
    EXPECT_EQ(view.text(Amount::UnitFund), "£0");
    presenter.act(FormAction::Practice);
    // Practice always shows pence, whatever the user chose.
    EXPECT_EQ(view.text(Amount::UnitFund), "£0.00");
    presenter.act(FormAction::Practice);
    // Ending practice goes back to the user's choice, which is whole pounds here.
    EXPECT_EQ(view.text(Amount::UnitFund), "£0") << "back to the user's own choice";
    // Only the toggle made by hand wrote the choice; turning practice on and off stored nothing.
    EXPECT_EQ(view.penny_writes, 1) << "practice does not change the stored choice";
}

} // namespace
} // namespace unitfund
