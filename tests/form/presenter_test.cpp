// The window's behaviour without a toolkit, through a view that records what
// it is told.
#include "form/presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "form/layout.h"
#include "form/recording_view.h"
#include "report/replace_file.h"
#include "report/workbook.h"
#include "support/case_names.h"
#include "support/read_file.h"
#include "support/uk_settings.h"

namespace unitfund {
namespace {

using testing_support::read_file;

using testing_support::RecordingView;
using testing_support::Started;
using testing_support::uk_settings;

TEST(Presenter, StartsWithTheDefaultsAndOnlyResetEnabled) {
    RecordingView view;
    NumberSettings comma;
    comma.decimal_separator = ',';
    FormPresenter presenter(view, comma, "unitfund");
    presenter.start();
    EXPECT_EQ(view.boxes["Edit1"], "1000");
    EXPECT_EQ(view.boxes["Edit2"], "0,5"); // in the locale's own numbers
    EXPECT_EQ(view.boxes.size(), assumption_count);
    EXPECT_EQ(view.enabled, (std::set<std::string, std::less<>>{"Resetbtn"}));
    // What needs a policy waits for the first Reset; the policy file, the
    // zoom, the second windows and practice do not.
    EXPECT_EQ(view.actions, (std::set<FormAction>{
                                FormAction::OpenPolicy, FormAction::SavePolicy,
                                FormAction::YearsSoFar, FormAction::Basis, FormAction::ZoomIn,
                                FormAction::ZoomOut, FormAction::ActualSize, FormAction::Practice,
                                FormAction::PennyFigures, FormAction::SaveExercise}));
    EXPECT_TRUE(view.dialogs.empty());
    // The start texts say what will fill them.
    EXPECT_FALSE(view.tooltips["AMClabel"].empty());
    presenter.act(FormAction::CopyWalk);
    EXPECT_TRUE(view.clipboard.empty()) << "nothing to copy before the first Reset";
}

// Each step is said once, with the figures it changed, in the order it
// wrote them; a figure written again with the same text is not said again,
// and a step that fails says nothing.
TEST(Presenter, EachStepAnnouncesTheFiguresItWroteOnce) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.click("premiumbtn");
    s.presenter.click("Button1");
    s.presenter.click("Button2");
    EXPECT_EQ(s.view.announced, (std::vector<std::string>{
                                    "Premiums paid, £0; Year, 0",
                                    "Premium, £1000; Premiums paid, £1,000; Year, 1",
                                    "Allocation, £500; Non-allocation, £500",
                                    "Bid value, £475; Bid/offer spread, £25",
                                }));
    s.type(AssumptionBox::Premiums, "abc");
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.announced.size(), 4U);
}

// Space on the focused button, again and again: Reset, then each step in
// turn, five years, and back to Reset when the term has run.
TEST(Presenter, TheFocusWalksTheFiveYearsAndEndsOnReset) {
    Started s;
    s.view.focus = "Resetbtn";
    const std::vector<std::string> cycle = {"premiumbtn", "Button1", "Button2", "Button5",
                                            "Button7",    "Button3", "Button6", "Button4"};
    s.press();
    ASSERT_EQ(s.view.focus, "premiumbtn");
    std::vector<std::string> year_end;
    for (int year = 1; year <= 5; ++year) {
        for (std::size_t step = 0; step < cycle.size(); ++step) {
            s.press();
            const std::string next = step + 1 < cycle.size() ? cycle[step + 1]
                                     : year < 5              ? cycle[0]
                                                             : "Resetbtn";
            ASSERT_EQ(s.view.focus, next) << "year " << year << ", after " << cycle[step];
            EXPECT_EQ(s.view.enabled_steps(), next == "Resetbtn" ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{next});
        }
        year_end.push_back(s.view.text(Amount::UnitFund) + " " + s.view.text(Amount::SterlingFund) +
                           " " + s.view.text(Amount::PremiumsPaid) + " " +
                           s.view.text(Amount::Year));
    }
    EXPECT_EQ(year_end, (std::vector<std::string>{"£503 £343 £1,000 1", "£1,529 £360 £2,000 2",
                                                  "£2,616 £399 £3,000 3", "£3,768 £459 £4,000 4",
                                                  "£4,987 £544 £5,000 5"}));
    EXPECT_EQ(s.view.focus, "Resetbtn");
    EXPECT_TRUE(s.view.enabled_steps().empty());
    EXPECT_TRUE(s.view.dialogs.empty());
}

// Invest in year 1: the funds, premiums paid and year, then the premium path
// blanked with its tooltips, the next step enabled and given the focus
// before the step's own button is disabled.
TEST(Presenter, AStepWritesBlanksAndHandsTheFocusOnInThatOrder) {
    Started s;
    for (const char* button : {"Resetbtn", "premiumbtn", "Button1", "Button2"})
        s.presenter.click(button);
    s.view.log.clear();
    s.presenter.click("Button5");
    EXPECT_EQ(s.view.log,
              (std::vector<std::string>{
                  "text unitlabel £475", "text sterlinglabel £525", "text Label25 £1,000",
                  "text Label27 1", "text premiumlabel ", "text alloclabel ", "text Label24 ",
                  "text bidlabel ", "text Label26 ", "enable Button7", "focus Button7",
                  "disable premiumbtn", "disable Button1", "disable Button2", "disable Button5",
                  "disable Button3", "disable Button6", "disable Button4"}));
    EXPECT_EQ(s.view.tooltips["bidlabel"], "");
    EXPECT_EQ(s.view.tooltips["unitlabel"], "Unit fund = £0 + bid value £475 = £475");
}

TEST(Presenter, ResetInTheMiddleOfAYearStartsAgainWithOnlyPayPremium) {
    Started s;
    for (const char* button : {"Resetbtn", "premiumbtn", "Button1", "Button2", "Button5"})
        s.presenter.click(button);
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"premiumbtn"});
    EXPECT_EQ(s.view.focus, "premiumbtn");
    EXPECT_EQ(s.view.text(Amount::UnitFund), "£0");
    EXPECT_EQ(s.view.text(Amount::Year), "0");
    EXPECT_EQ(s.view.text(Amount::Premium), "");
}

// Each kind of failure: the dialog's title and text, nothing changed, and
// the program going on after OK.
struct FailureCase {
    const char* name;
    AssumptionBox box;
    const char* text;
    int clicks; // after Reset, up to the failing one
    const char* message;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}
class PresenterFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PresenterFailure, ShowsTheDialogAndChangesNothing) {
    const FailureCase& c = GetParam();
    Started s;
    s.type(c.box, c.text);
    s.view.focus = "Resetbtn";
    std::string failing;
    for (int click = 0; click <= c.clicks; ++click)
        if (s.view.dialogs.empty()) {
            failing = s.view.focus;
            s.press();
        }
    ASSERT_EQ(s.view.dialogs.size(), 1u);
    EXPECT_EQ(
        s.view.dialogs[0],
        (ErrorDialogContent{"unitfund", std::string(c.message) +
                                            "\r\n\r\nPress OK to ignore and risk data "
                                            "corruption.\r\nPress Abort to kill the program."}));
    // The failing click wrote nothing and moved nothing, but for a text that
    // is no number, whose box takes the focus.
    const bool conversion = failing == "Resetbtn";
    EXPECT_EQ(s.view.focus,
              conversion ? assumption_infos[static_cast<std::size_t>(c.box)].edit_name : failing);
    const auto texts = s.view.texts;
    const auto enabled = s.view.enabled;
    s.view.dialogs.clear();
    s.presenter.click(failing);
    ASSERT_EQ(s.view.dialogs.size(), 1u) << "the same click fails the same way";
    EXPECT_EQ(s.view.texts, texts);
    EXPECT_EQ(s.view.enabled, enabled);
    EXPECT_EQ(s.view.ended, 0);
    // Reset still works once the text is mended.
    s.type(c.box, std::string(assumption_infos[static_cast<std::size_t>(c.box)].default_text));
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"premiumbtn"});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PresenterFailure,
    ::testing::Values(
        FailureCase{"InvalidFloat", AssumptionBox::Premiums, "abc", 0,
                    "\"\u2068abc\u2069\" is an invalid float."},
        FailureCase{"InvalidInteger", AssumptionBox::Term, "5 ", 0,
                    "\"\u20685 \u2069\" is an invalid integer."},
        // ln(1 + -1) in year 2's Pay expenses, the 13th step.
        FailureCase{"DivisionByZero", AssumptionBox::IncreaseE, "-1", 13,
                    "Floating point division by zero."},
        FailureCase{"InvalidOperation", AssumptionBox::IncreaseE, "-2", 13,
                    "Invalid floating point operation."},
        // A return of 1e308 grows the unit fund past the largest double at Roll one year.
        FailureCase{"Overflow", AssumptionBox::UnitI, "1e308", 6, "Floating point overflow."},
        FailureCase{"NoMortalityRate", AssumptionBox::Age, "-1", 8,
                    "No mortality rate for age -1; the table covers ages 0 to 100."}),
    testing_support::by_case_name);

// A failure of no kind the program knows, such as one a view raises, still
// puts a message in the dialog: the exception's own text, or where it has
// none, one that says what little is known.
TEST(Presenter, AFailureOfAnyOtherKindStillGivesTheDialogAMessage) {
    struct FailingView : RecordingView {
        std::function<void()> fail;
        void set_text(std::string_view label, const std::string& text) override {
            if (fail)
                std::exchange(fail, nullptr)();
            RecordingView::set_text(label, text);
        }
    };
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { throw std::runtime_error("The window has gone"); }, "The window has gone."},
        {[] { throw std::runtime_error(""); }, "An error of an unknown kind."},
        {[] { throw 42; }, "An error of an unknown kind."},
    };
    for (const auto& [fail, message] : cases) {
        FailingView view;
        FormPresenter presenter{view, uk_settings(), "unitfund"};
        presenter.start();
        view.fail = fail;
        presenter.click("Resetbtn");
        ASSERT_EQ(view.dialogs.size(), 1u) << message;
        EXPECT_TRUE(view.dialogs[0].text.starts_with(message + "\r\n\r\nPress OK"))
            << view.dialogs[0].text;
        EXPECT_EQ(view.ended, 0);
    }
}

TEST(Presenter, AbortEndsTheProgram) {
    Started s;
    s.type(AssumptionBox::Sa, "x");
    s.view.answer = DialogChoice::Abort;
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.ended, 1);
}

// The dialog's own event loop may still deliver a click or a command that a
// front end let through: none of them runs.
TEST(Presenter, NothingRunsWhileTheDialogIsUp) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.click("premiumbtn");
    s.presenter.click("Button1");
    s.type(AssumptionBox::Sa, "x");
    s.view.while_dialog_up = [&] {
        s.presenter.click("Resetbtn");
        s.presenter.act(FormAction::Undo);
        s.presenter.act(FormAction::Undo);
        s.presenter.click("Button2");
    };
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.dialogs.size(), 1u) << "no second dialog";
    EXPECT_EQ(s.view.ended, 0);
    EXPECT_EQ(s.view.text(Amount::Allocation), "\u00a3500") << "no step undone";
    EXPECT_EQ(s.view.text(Amount::BidValue), "") << "nor the next one run";
}

// An error that still reaches the presenter behind the dialog (a file or a
// link opened from outside the window) has no sound state to be shown in:
// the program ends, and no second dialog opens.
TEST(Presenter, AnErrorWhileTheDialogIsUpEndsTheProgram) {
    for (const bool by_link : {false, true}) {
        Started s;
        s.type(AssumptionBox::Sa, "x");
        s.view.while_dialog_up = [&] {
            if (by_link)
                s.presenter.open_policy_link("#policy=W2Fz*");
            else
                s.presenter.open_policy("bad.unitfund", "[assumptions\n");
        };
        s.presenter.click("Resetbtn");
        EXPECT_EQ(s.view.dialogs.size(), 1u) << by_link;
        EXPECT_EQ(s.view.ended, 1) << by_link;
    }
}

TEST(Presenter, NewNumberSettingsDecideTheNextTexts) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.click("premiumbtn");
    s.presenter.settings_changed({.decimal_separator = ',',
                                  .thousands_separator = '.',
                                  .currency_symbol = "€",
                                  .positive_currency_pattern = 3,
                                  .negative_currency_pattern = 8});
    s.presenter.click("Button1");
    EXPECT_EQ(s.view.text(Amount::Allocation), "£500");
    EXPECT_EQ(s.view.text(Amount::PremiumsPaid), "£1,000") << "not written again yet";
    s.presenter.click("Button2");
    s.presenter.click("Button5");
    EXPECT_EQ(s.view.text(Amount::PremiumsPaid), "1.000 €");
    EXPECT_EQ(s.view.boxes["Edit2"], "0.5") << "the boxes keep what is in them";
}

// The two actions work on the policy as of the last Reset, whatever has
// been typed since.
TEST(Presenter, CopyTheWalkGivesTheLastResetsWalkTabSeparated) {
    Started s;
    s.type(AssumptionBox::Term, "2");
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.actions.count(FormAction::SaveReport), 1u);
    EXPECT_EQ(s.view.actions.count(FormAction::CopyWalk), 1u);
    s.type(AssumptionBox::Term, "7");
    s.presenter.act(FormAction::CopyWalk);
    ASSERT_EQ(s.view.clipboard.size(), 1u);
    EXPECT_EQ(s.view.clipboard[0],
              "year\tpremium\tallocation\tnon_allocation\tbid_value\tspread\tunit_after_invest\t"
              "sterling_after_invest\texpenses\tunit_after_roll\tsterling_after_roll\tamc\t"
              "death_benefit\tunit_fund\tsterling_fund\tpremiums_paid\n"
              "1\t£1000\t£500\t£500\t£475\t£25\t£475\t£525\t£150\t£508\t£383\t£5\t£45\t£503\t"
              "£343\t£1,000\n"
              "2\t£1000\t£990\t£10\t£940.5\t£49.5\t£1,444\t£402\t£30\t£1,545\t£380\t£15\t£35\t"
              "£1,529\t£360\t£2,000\n");
}

TEST(Presenter, SaveReportWritesTheLastResetsReportOrSaysWhyNot) {
    Started s;
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                       ("unitfund_saved_" + std::to_string(::getpid()) + ".html");
    s.view.save_path = path.string();
    s.presenter.act(FormAction::SaveReport);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing to save before the first Reset";

    s.presenter.click("Resetbtn");
    s.presenter.act(FormAction::SaveReport);
    EXPECT_EQ(read_file(path), s.presenter.report_page().value());
    EXPECT_NE(read_file(path).find("Year by year"), std::string::npos);
    std::filesystem::remove(path);

    s.view.save_path = std::nullopt; // cancelled
    s.presenter.act(FormAction::SaveReport);
    EXPECT_TRUE(s.view.dialogs.empty());

    const std::string nowhere = (path.parent_path() / "no such folder" / "policy.html").string();
    s.view.save_path = nowhere;
    s.presenter.act(FormAction::SaveReport);
    ASSERT_EQ(s.view.dialogs.size(), 1u);
    const std::string reason = replace_file(nowhere, "page").value(); // the system's words
    EXPECT_TRUE(s.view.dialogs[0].text.starts_with("Cannot save the report to \"\u2068" + nowhere +
                                                   "\u2069\": " + reason + ".\r\n"))
        << s.view.dialogs[0].text;
    EXPECT_EQ(s.view.enabled_steps(), std::vector<std::string>{"premiumbtn"})
        << "the policy goes on";
}

TEST(Zoom, OpensAtTheLargestTenthBelowTheDesignThatFitsTheWorkArea) {
    struct Screen {
        int width, height, zoom;
    };
    // A frame of 2 x 32 pixels around the 1269 x 718 design.
    for (const Screen screen :
         {Screen{1920, 1080, 100}, Screen{1366, 768, 100}, Screen{1280, 800, 100},
          Screen{1024, 768, 80}, Screen{1024, 600, 70}, Screen{800, 600, 60},
          Screen{320, 240, 50}}) {
        Started s;
        s.presenter.fit_to(screen.width, screen.height, 2, 32);
        EXPECT_EQ(s.presenter.zoom(), screen.zoom) << screen.width << "x" << screen.height;
        EXPECT_EQ(s.view.zoom, screen.zoom);
    }
    EXPECT_EQ(zoomed(1269, 80), 1015);
    EXPECT_EQ(zoomed(32, 150), 48);
    EXPECT_EQ(zoomed(1, 50), 1) << "nothing vanishes";
}

TEST(Zoom, StepsByTenthsBetweenHalfAndThreeTimes) {
    Started s;
    std::vector<int> seen;
    for (int i = 0; i < 25; ++i) {
        s.presenter.act(FormAction::ZoomIn);
        seen.push_back(s.view.zoom);
    }
    EXPECT_EQ(seen.front(), 110);
    EXPECT_EQ(seen.back(), 300);
    EXPECT_EQ(s.view.actions.count(FormAction::ZoomIn), 0u) << "nothing beyond 300 %";
    s.presenter.act(FormAction::ActualSize);
    EXPECT_EQ(s.view.zoom, 100);
    for (int i = 0; i < 9; ++i)
        s.presenter.act(FormAction::ZoomOut);
    EXPECT_EQ(s.view.zoom, 50);
    EXPECT_EQ(s.view.actions.count(FormAction::ZoomOut), 0u);
}

// No zoom makes the framed window larger than the work area it was fitted
// to: on a 1366 x 768 laptop the design is the largest, and on a 1024 x 768
// projector even Actual size stays at the fitted 80 %.
TEST(Zoom, StopsAtTheLargestThatFitsTheWorkArea) {
    struct Screen {
        int width, height, largest;
    };
    for (const Screen screen : {Screen{1366, 768, 100}, Screen{1024, 768, 80},
                                Screen{1920, 1200, 150}, Screen{320, 240, 50}}) {
        Started s;
        s.presenter.fit_to(screen.width, screen.height, 2, 32);
        for (int i = 0; i < 25; ++i)
            s.presenter.act(FormAction::ZoomIn);
        EXPECT_EQ(s.view.zoom, screen.largest) << screen.width << "x" << screen.height;
        EXPECT_EQ(s.view.actions.count(FormAction::ZoomIn), 0u);
        s.presenter.act(FormAction::ZoomOut);
        s.presenter.act(FormAction::ActualSize);
        EXPECT_EQ(s.view.zoom, std::min(100, screen.largest));
    }
}

// A view that scrolls does not shrink its texts below what reads: where the
// window would fit only below the design, it opens at the smallest zoom that
// reads, and zooms in no further than that.
TEST(Zoom, ScrollsRatherThanShrinkingTextBelowWhatReads) {
    struct Screen {
        int width, height, readable, opens, largest;
    };
    for (const Screen screen : {Screen{1024, 768, 100, 100, 100}, Screen{1024, 768, 90, 90, 90},
                                Screen{1024, 768, 110, 110, 110}, Screen{1024, 768, 70, 80, 80},
                                Screen{800, 600, 100, 100, 100}, Screen{1366, 768, 120, 100, 100},
                                Screen{1920, 1200, 100, 100, 150}}) {
        Started s;
        s.presenter.fit_to(screen.width, screen.height, 2, 32, screen.readable);
        const std::string what = std::to_string(screen.width) + "x" +
                                 std::to_string(screen.height) + ", reads from " +
                                 std::to_string(screen.readable);
        EXPECT_EQ(s.view.zoom, screen.opens) << what;
        for (int i = 0; i < 25; ++i)
            s.presenter.act(FormAction::ZoomIn);
        EXPECT_EQ(s.view.zoom, screen.largest) << what;
        for (int i = 0; i < 25; ++i)
            s.presenter.act(FormAction::ZoomOut);
        EXPECT_EQ(s.view.zoom, smallest_zoom) << what << ": zooming out is the user's choice";
        s.presenter.act(FormAction::ActualSize);
        EXPECT_EQ(s.view.zoom, std::min(100, screen.largest)) << what;
    }
}

TEST(WhatIf, ABoxThatDiffersFromTheLastResetIsMarkedUntilReset) {
    Started s;
    s.type(AssumptionBox::Premiums, "2000");
    s.presenter.box_edited("Edit1");
    EXPECT_TRUE(s.view.marked.empty()) << "nothing is marked before the first Reset";

    s.presenter.click("Resetbtn");
    s.presenter.click("premiumbtn");
    s.type(AssumptionBox::Premiums, "3000");
    s.presenter.box_edited("Edit1");
    EXPECT_EQ(s.view.marked, (std::set<std::string, std::less<>>{"Edit1"}));
    EXPECT_EQ(s.view.tooltips["Edit1"], "Press Reset to start the policy with this value");
    EXPECT_EQ(s.view.text(Amount::Premium), "£2000") << "the walk goes on with the old value";
    s.type(AssumptionBox::Premiums, "2000"); // typed back as it was
    s.presenter.box_edited("Edit1");
    EXPECT_TRUE(s.view.marked.empty());
    EXPECT_EQ(s.view.tooltips["Edit1"], "");

    s.type(AssumptionBox::Age, "45");
    s.presenter.box_edited("Edit13");
    s.presenter.click("Resetbtn");
    EXPECT_TRUE(s.view.marked.empty()) << "Reset clears the marks";
    s.type(AssumptionBox::Age, "x");
    s.presenter.box_edited("Edit13");
    s.presenter.click("Resetbtn"); // fails: the mark stays
    EXPECT_EQ(s.view.marked, (std::set<std::string, std::less<>>{"Edit13"}));
}

// The state after every click, as the view shows it.
struct Seen {
    std::map<std::string, std::string, std::less<>> texts, tooltips;
    std::set<std::string, std::less<>> enabled, actions_off;
    std::string focus;
    friend bool operator==(const Seen&, const Seen&) = default;
};
Seen seen(const RecordingView& view) {
    Seen s{view.texts, view.tooltips, view.enabled, {}, view.focus};
    for (const ActionInfo& info : form_actions)
        if (!view.actions.count(info.action))
            s.actions_off.emplace(info.text);
    return s;
}

TEST(Undo, StepsBackAcrossAYearAndToTheResetButNotBeyond) {
    Started s;
    s.view.focus = "Resetbtn";
    // Walk into the middle of year 2 from a walk already under way, so that
    // the texts before this Reset (the expenses shown from year 1) count.
    for (int click = 0; click < 6; ++click)
        s.press();
    s.presenter.click("Resetbtn");
    std::vector<Seen> history{seen(s.view)};
    for (int click = 0; click < 11; ++click) { // year 1, then into year 2
        s.press();
        history.push_back(seen(s.view));
    }
    EXPECT_EQ(s.view.text(Amount::Year), "2");
    for (std::size_t back = history.size() - 1; back-- > 0;) {
        s.presenter.act(FormAction::Undo);
        ASSERT_EQ(seen(s.view), history[back]) << "back to click " << back;
    }
    EXPECT_EQ(s.view.actions.count(FormAction::Undo), 0u);
    const Seen at_reset = seen(s.view);
    s.presenter.act(FormAction::Undo);
    EXPECT_EQ(seen(s.view), at_reset) << "Reset itself is not undone";
    // And the policy goes on from there as before.
    s.press();
    EXPECT_EQ(seen(s.view), history[1]);
}

// Undo takes back what the step noted of the walk too, and puts back each
// text in the numbers it was shown in, also when the locale changed since.
TEST(Undo, PutsBackTheYearsSoFarAndEachTextInTheNumbersItWasShownIn) {
    Started s;
    s.view.focus = "Resetbtn";
    s.presenter.click("Resetbtn");
    std::vector<Seen> shown{seen(s.view)};
    std::vector<TextTable> years{s.presenter.years()};
    for (int click = 0; click < 8 + 8 + 3; ++click) { // two years and three steps of year 3
        if (click == 12)
            s.presenter.settings_changed({.decimal_separator = ',',
                                          .thousands_separator = '.',
                                          .currency_symbol = "\u20ac",
                                          .positive_currency_pattern = 3,
                                          .negative_currency_pattern = 8});
        s.press();
        shown.push_back(seen(s.view));
        years.push_back(s.presenter.years());
    }
    ASSERT_EQ(s.view.text(Amount::Year), "3");
    ASSERT_NE(shown[12].texts, shown[19].texts) << "the later texts are in the new numbers";
    for (std::size_t back = shown.size() - 1; back-- > 0;) {
        s.presenter.act(FormAction::Undo);
        ASSERT_EQ(seen(s.view), shown[back]) << "back to click " << back;
        if (back > 12) { // the years so far are shown in the numbers of now
            ASSERT_EQ(s.presenter.years(), years[back]) << "back to click " << back;
        }
    }
    EXPECT_TRUE(s.presenter.years().rows.empty());
}

TEST(YearsSoFar, TwoYearsAndTheYearUnderWay) {
    Started s;
    s.view.focus = "Resetbtn";
    for (int click = 0; click < 1 + 16 + 3; ++click) // Reset, two years, three steps of year 3
        s.press();
    s.presenter.act(FormAction::YearsSoFar);
    ASSERT_TRUE(s.view.years_shown);
    const TextTable& table = *s.view.years_shown;
    ASSERT_EQ(table.header.size(), 16u);
    // Headed by the columns' titles for people, not their CSV names.
    EXPECT_EQ(table.header[0], "Year");
    EXPECT_EQ(table.header[7], "Sterling fund after invest");
    EXPECT_EQ(table.header[15], "Premiums paid");
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0][13].text, "£503"); // unit fund at the end of year 1
    EXPECT_EQ(table.rows[1][14].text, "£360");
    EXPECT_EQ(table.rows[1][4].text, "£940.5");
    EXPECT_EQ(table.rows[1][4].tooltip,
              "Bid value = (1 − bid/offer spread 0.05) × allocation £990 = £940.5");
    // Year 3 so far: paid, allocated, bought; nothing from Invest on.
    EXPECT_EQ(table.rows[2][0].text, "3");
    EXPECT_EQ(table.rows[2][5].text, "£49.5");
    EXPECT_EQ(table.rows[2][6], TableCell{});
    EXPECT_EQ(table.rows[2][15].text, "£3,000");
    // Every step brings the open window up to date.
    s.press();
    ASSERT_TRUE(s.view.years_updated);
    EXPECT_EQ(s.view.years_updated->rows[2][6].text, "£2,470");
}

TEST(RejectedBox, AfterOkTheBoxIsFocusedWithItsTextSelected) {
    Started s;
    s.type(AssumptionBox::Allocation2, "0.9.9");
    s.type(AssumptionBox::Age, "sixty");
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.selected_box, "Edit12") << "the first box read that is no number";
    EXPECT_EQ(s.view.focus, "Edit12");
    s.view.selected_box.clear();
    s.type(AssumptionBox::Allocation2, "0.99");
    s.view.answer = DialogChoice::Abort;
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.ended, 1);
}

// Where this build writes workbooks, the save dialog offers one too, and a
// name ending in ".xlsx" is saved as the workbook.
TEST(Presenter, SaveReportOffersTheWorkbookWhereThisBuildHasIt) {
    Started s;
    s.presenter.click("Resetbtn");
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                       ("unitfund_saved_" + std::to_string(::getpid()) + ".xlsx");
    s.view.save_path = path.string();
    s.presenter.act(FormAction::SaveReport);
    ASSERT_FALSE(s.view.save_types.empty());
    EXPECT_EQ(s.view.save_types[0].description, "HTML report");
    if (!workbook_writer_available) {
        EXPECT_EQ(s.view.save_types.size(), 1u);
        GTEST_SKIP() << "this build has no workbook writer";
    }
    ASSERT_EQ(s.view.save_types.size(), 2u);
    EXPECT_EQ(s.view.save_types[1].extensions[0], "xlsx");
    EXPECT_TRUE(s.view.dialogs.empty());
    EXPECT_TRUE(read_file(path).starts_with("PK")) << "a zip file, as every .xlsx is";
    std::filesystem::remove(path);

    // A policy that stops early has no workbook: its message says why.
    s.type(AssumptionBox::Age, "98");
    s.presenter.click("Resetbtn");
    s.presenter.act(FormAction::SaveReport);
    ASSERT_EQ(s.view.dialogs.size(), 1u);
    EXPECT_TRUE(s.view.dialogs[0].text.starts_with("No mortality rate for age 101"))
        << s.view.dialogs[0].text;
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The workbook's extension chooses it whatever its case.
TEST(Presenter, SaveReportChoosesTheWorkbookByItsExtensionInAnyCase) {
    if (!workbook_writer_available)
        GTEST_SKIP() << "this build has no workbook writer";
    Started s;
    s.presenter.click("Resetbtn");
    for (const std::string extension : {"XLSX", "Xlsx"}) {
        const std::filesystem::path path =
            std::filesystem::path(::testing::TempDir()) /
            ("unitfund_saved_" + std::to_string(::getpid()) + "." + extension);
        s.view.save_path = path.string();
        s.presenter.act(FormAction::SaveReport);
        EXPECT_TRUE(read_file(path).starts_with("PK")) << extension;
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(s.view.dialogs.empty());
}

// Names in several scripts each save to a file of their own name.
TEST(Presenter, SaveReportKeepsNamesInEveryScript) {
    Started s;
    s.presenter.click("Resetbtn");
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("unitfund_names_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::vector<std::u8string> names = {u8"\u00dc.html", u8"\u00e9.html",
                                              u8"\u65e5\u672c.html", u8"\u03a9\u03bc\u03ad.html",
                                              u8"\u0416\u0443\u043a.html"};
    for (const std::u8string& name : names) {
        s.view.save_path = folder.string() + "/" + std::string(name.begin(), name.end());
        s.presenter.act(FormAction::SaveReport);
        EXPECT_EQ(read_file(folder / name), s.presenter.report_page().value())
            << std::string(name.begin(), name.end());
    }
    EXPECT_TRUE(s.view.dialogs.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(names.size()));
    fs::remove_all(folder);
}

// The layout table agrees with the policy: each box is captioned with its
// assumption's caption, and every control named by the presenter exists.
TEST(Layout, EveryBoxHasItsAssumptionsCaptionAndEveryNameIsAControl) {
    for (const AssumptionInfo& info : assumption_infos) {
        const Control* box = find_control(info.edit_name);
        ASSERT_NE(box, nullptr) << info.edit_name;
        EXPECT_EQ(box->kind, ControlKind::Box);
        int captions = 0;
        for (const Control& control : controls)
            if (control.kind == ControlKind::Caption && control.buddy == info.edit_name) {
                EXPECT_EQ(control.text, info.caption);
                ++captions;
            }
        EXPECT_EQ(captions, 1) << info.edit_name;
    }
    for (const std::string_view name : value_label_names)
        EXPECT_EQ(find_control(name)->kind, ControlKind::Value) << name;
    for (const std::string_view name : step_button_names)
        EXPECT_EQ(find_control(name)->kind, ControlKind::Button) << name;
    std::set<std::string_view> tab_stops(tab_order.begin(), tab_order.end());
    EXPECT_EQ(tab_stops.size(), tab_order.size());
    for (const Control& control : controls)
        EXPECT_EQ(tab_stops.count(control.name),
                  control.kind == ControlKind::Box || control.kind == ControlKind::Button)
            << control.name;
}

} // namespace
} // namespace unitfund
