// Policy files and the Basis window through the presenter, with a view that
// records what it is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "form/basis_form.h"
#include "form/presenter.h"
#include "form/recording_view.h"
#include "report/replace_file.h"
#include "report/table_text.h"
#include "report/walk.h"
#include "support/case_names.h"
#include "support/hostile_files.h"
#include "support/read_file.h"
#include "support/scratch_path.h"
#include "support/uk_settings.h"
#include "texts/error_message.h"
#include "texts/policy_link.h"

namespace unitfund {
namespace {

using testing_support::read_file;
using testing_support::RecordingView;
using testing_support::Started;
using testing_support::uk_settings;

// The UK settings with ',' as the decimal point and '.' between thousands, so boxes show and take
// numbers such as "0,75".
NumberSettings comma_settings() {
    NumberSettings settings = uk_settings();
    settings.decimal_separator = ',';
    settings.thousands_separator = '.';
    return settings;
}

// The process id in the name keeps test processes that run side by side from sharing a scratch
// file.
std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + "unitfund_" + std::to_string(::getpid()) + "_" + name;
}

// Values are quoted texts in the "." form. The basis gives three years of expenses, and
// [mortality] one rate for all ages.
constexpr std::string_view textbook_file = R"([assumptions]
premiums = "1000"
allocation1 = "0.75"
term = "4"
[basis]
expenses = ["150", "75", "25"]
death-benefit = "sum-plus-fund"
[mortality]
all-ages = "0.02"
)";

// The latest dialog's text, or empty when none was shown, for use in failure messages.
std::string dialog_message(const RecordingView& view) {
    return view.dialogs.empty() ? "" : view.dialogs.back().text;
}

TEST(OpenPolicy, FillsTheBoxesInTheLocalesNumbersAndPressesNothing) {
    RecordingView view;
    FormPresenter presenter(view, comma_settings(), "unitfund");
    presenter.start();
    presenter.click("Resetbtn");
    presenter.click("premiumbtn");
    // A walk is made first so the test can show that opening a file leaves it as it was.
    const PolicyState walked = presenter.policy().state();
    const auto texts = view.texts;
    const auto enabled = view.enabled;

    // Opening fills the boxes and the Basis window with texts but takes no step.
    presenter.open_policy("textbook.unitfund", textbook_file);
    EXPECT_TRUE(view.dialogs.empty()) << dialog_message(view);
    EXPECT_EQ(view.boxes["Edit1"], "1000");
    EXPECT_EQ(view.boxes["Edit2"], "0,75");
    EXPECT_EQ(view.boxes["Edit10"], "4");
    EXPECT_EQ(view.boxes["Edit12"], "0,99") << "a box the file leaves out takes its default";
    // Nothing pressed: the walk and its figures stand as they were.
    EXPECT_EQ(presenter.policy().state(), walked);
    EXPECT_EQ(view.texts, texts);
    // The boxes that differ from the last Reset are marked, as typed ones.
    EXPECT_EQ(view.marked, (std::set<std::string, std::less<>>{"Edit2", "Edit10"}));
    EXPECT_EQ(view.tooltips["Edit2"], changed_box_tooltip);
    // The expenses by year replace the three expense boxes.
    for (const std::string box : {"Edit7", "Edit8", "Edit9"}) {
        EXPECT_EQ(view.enabled.count(box), 0u) << box;
        EXPECT_EQ(view.tooltips[box], replaced_box_tooltip) << box;
    }
    // The enabled set as a whole is unchanged, so opening enables no box.
    EXPECT_EQ(view.enabled, enabled);
    // The Basis window holds the rest, in the locale's numbers.
    ASSERT_TRUE(view.basis_updated);
    // Each year row holds three texts; only the middle one, where expenses go, is filled for the
    // file's three years.
    EXPECT_EQ(view.basis_updated->years, (std::vector<std::array<std::string, 3>>{
                                             {"", "150", ""}, {"", "75", ""}, {"", "25", ""}}));
    EXPECT_EQ(view.basis_updated->death_benefit, DeathBenefitForm::SumPlusFund);
    EXPECT_EQ(view.basis_updated->mortality, MortalityChoice::AllAges);
    EXPECT_EQ(view.basis_updated->all_ages, "0,02");
    // The note says that the basis shown differs from the one the walk used.
    EXPECT_EQ(view.basis_updated->note, changed_basis_note);

    // Only Reset turns the texts into the policy's basis, here 150, 75 and 25 and a rate of 0.02.
    presenter.click("Resetbtn");
    EXPECT_EQ(presenter.policy().basis().expenses, (std::vector<double>{150, 75, 25}));
    EXPECT_EQ(presenter.policy().basis().mortality.all_ages, 0.02);
    EXPECT_TRUE(view.marked.empty());
    EXPECT_EQ(view.tooltips["Edit7"], replaced_box_tooltip) << "Reset keeps what says why";
}

TEST(OpenPolicy, ThroughTheOpenDialogAndOnlyWhenAPathIsChosen) {
    Started s;
    // With no open_path set the view's dialog returns nothing: the dialog is asked for once, with
    // its type, and the boxes keep their defaults.
    s.presenter.act(FormAction::OpenPolicy); // cancelled
    ASSERT_EQ(s.view.open_types.size(), 1u);
    EXPECT_EQ(s.view.open_types[0].description, "Policy file");
    EXPECT_EQ(s.view.boxes["Edit2"], "0.5");

    const std::string path = temp_path("open.unitfund");
    // A false result from replace_file means the write succeeded.
    ASSERT_FALSE(replace_file(path, std::string(textbook_file)));
    // With a path set, the dialog returns it, and the file is read and applied.
    s.view.open_path = path;
    s.presenter.act(FormAction::OpenPolicy);
    EXPECT_TRUE(s.view.dialogs.empty()) << dialog_message(s.view);
    EXPECT_EQ(s.view.boxes["Edit2"], "0.75");
    std::filesystem::remove(path);
}

// name is the case's test name; message is what must follow the fixed opening of the dialog's
// sentence.
struct BadFile {
    const char* name;
    std::string bytes;
    std::string message; // after "Cannot open the policy \"bad.unitfund\": "
};
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class OpenBadPolicy : public ::testing::TestWithParam<BadFile> {};

// The setup leaves a walk, an open Basis window and an added year, so a refusal is checked against
// boxes, tooltips, enabled boxes, the basis form and the log.
TEST_P(OpenBadPolicy, IsReportedWithItsPlaceAndChangesNothing) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.act(FormAction::Basis);
    s.presenter.add_year();
    const auto boxes = s.view.boxes;
    const auto tooltips = s.view.tooltips;
    const auto enabled = s.view.enabled;
    const BasisForm basis = s.presenter.basis_form();
    const std::size_t logged = s.view.log.size();

    const BadFile& bad = GetParam();
    // A file over policy_file_max_bytes is not read: the presenter is given only its name.
    // TooLarge has one byte more than the limit, so it takes this path.
    if (bad.bytes.size() > policy_file_max_bytes)
        s.presenter.open_policy_too_large("bad.unitfund");
    else
        s.presenter.open_policy("bad.unitfund", bad.bytes);
    ASSERT_EQ(s.view.dialogs.size(), 1u);
    // Beside the sentence, the file name is passed to error_dialog_text as a separate piece.
    EXPECT_EQ(s.view.dialogs[0].text,
              error_dialog_text("Cannot open the policy \"bad.unitfund\": " + bad.message,
                                {"bad.unitfund"}));
    EXPECT_EQ(s.view.boxes, boxes);
    EXPECT_EQ(s.view.tooltips, tooltips);
    EXPECT_EQ(s.view.enabled, enabled);
    EXPECT_TRUE(s.view.marked.empty());
    EXPECT_EQ(s.presenter.basis_form(), basis);
    EXPECT_EQ(s.view.log.size(), logged);
}

// Columns count from 1 and point at the fault. For "term = \"4.5\"" the seven characters "term = "
// put the value at column 8. In the expenses line the second item's quote is character 20. In
// "[assumptions" the newline is character 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenBadPolicy,
    ::testing::Values(
        BadFile{"UnknownKey", "[assumptions]\npremium = \"1000\"\n",
                "line 2, column 1: unknown key in [assumptions] \"premium\"; the nearest known "
                "is \"premiums\""},
        BadFile{"RefusedBoxText", "[assumptions]\nterm = \"4.5\"\n",
                "line 2, column 8: [assumptions] term: \"4.5\" is an invalid integer"},
        BadFile{"BadBasisText", "[basis]\nexpenses = [\"150\", \"7 5\"]\n",
                "line 2, column 20: [basis] expenses, item 2: \"7 5\" is an invalid float"},
        BadFile{"NotToml", "[assumptions\n",
                "line 1, column 13: not a policy file: Error while parsing table header: "
                "expected ']', saw '\\n'"},
        BadFile{"TooLarge", std::string(policy_file_max_bytes + 1, ' '),
                "the file is larger than 1 MB"}),
    testing_support::by_case_name);

// A file made to crash, hang or mislead: refused as any bad file is, through
// Open and through a link alike, and nothing changes.
class OpenHostilePolicy : public ::testing::TestWithParam<testing_support::HostileFile> {};

TEST_P(OpenHostilePolicy, IsRefusedWithItsPlaceAndChangesNothing) {
    // Each hostile file is tried twice: once as a named file, and once wrapped into a link
    // fragment. The link's name is policy_link_name, and no name is passed as a separate piece.
    for (const bool by_link : {false, true}) {
        Started s;
        s.presenter.click("Resetbtn");
        const auto boxes = s.view.boxes;
        const std::string name = by_link ? std::string(policy_link_name) : "bad.unitfund";
        if (by_link)
            s.presenter.open_policy_link("#" + policy_link_fragment(GetParam().bytes));
        else
            s.presenter.open_policy(name, GetParam().bytes);
        ASSERT_EQ(s.view.dialogs.size(), 1u) << name;
        EXPECT_EQ(s.view.dialogs[0].text,
                  error_dialog_text("Cannot open the policy \"" + name + "\": " + GetParam().text,
                                    by_link ? std::vector<std::string_view>{}
                                            : std::vector<std::string_view>{name}));
        EXPECT_EQ(s.view.boxes, boxes);
        EXPECT_FALSE(s.presenter.exercise());
        // Reset still walks.
        s.presenter.click("Resetbtn");
        EXPECT_EQ(s.view.dialogs.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenHostilePolicy,
                         ::testing::ValuesIn(testing_support::hostile_files()),
                         testing_support::by_case_name);

// What is no regular file is refused unopened: a named pipe would hold the
// window until a writer came, and its nothing would then read as the design's
// policy.
TEST(OpenPolicy, WhatIsNoRegularFileIsRefusedUnopened) {
    // A scratch folder gives the directory case and holds the pipe; it is removed with everything
    // in it at the end.
    const std::filesystem::path folder = scratch_path("not-regular");
    std::filesystem::create_directories(folder);
    std::vector<std::pair<std::string, std::string>> cases = {{folder.string(), "a directory"}};
#ifndef _WIN32
    const std::string fifo = (folder / "fifo.unitfund").string();
    // mode 0600 lets only the owner read or write the pipe.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.emplace_back(fifo, "a named pipe");
    // /dev/zero is a character device on POSIX systems.
    cases.emplace_back("/dev/zero", "a device");
#endif
    for (const auto& [path, kind] : cases) {
        Started s;
        s.type(AssumptionBox::Term, "7");
        const auto boxes = s.view.boxes;
        // open_policy_path checks the kind of the path before reading it, and names the kind in
        // the message.
        s.presenter.open_policy_path(path);
        ASSERT_EQ(s.view.dialogs.size(), 1u) << path;
        EXPECT_EQ(s.view.dialogs[0].text,
                  error_dialog_text("Cannot open the policy \"" + path + "\": \"" + path +
                                        "\" is " + kind + ", not a policy file",
                                    {path}));
        EXPECT_EQ(s.view.boxes, boxes);
    }
    // remove_all takes the pipe along with the folder.
    std::filesystem::remove_all(folder);
}

// The file holds the "." form whatever the locale; opened in another locale
// it gives the same policy, to the bit.
class PolicyRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(PolicyRoundTrip, SavedInOneLocaleOpensAsTheSamePolicyInTheOther) {
    // true saves under the comma settings and opens under the point ones; false does the reverse.
    const NumberSettings written_in = GetParam() ? comma_settings() : uk_settings();
    const NumberSettings read_in = GetParam() ? uk_settings() : comma_settings();
    // Rewrites '.' as ',' only when saving under the comma settings. Term "4" and age "60" have no
    // point, so they are set as they are.
    const auto local = [&](std::string text) {
        if (written_in.decimal_separator == ',')
            std::replace(text.begin(), text.end(), '.', ',');
        return text;
    };
    RecordingView view;
    FormPresenter saver(view, written_in, "unitfund");
    saver.start();
    view.boxes["Edit1"] = local("1234.5");
    view.boxes["Edit2"] = local("0.75");
    view.boxes["Edit10"] = "4";
    saver.add_year();
    saver.add_year();
    saver.edit_year(0, YearColumn::Allocation, local("0.75"));
    saver.edit_year(1, YearColumn::Allocation, local("1.05"));
    saver.edit_year(0, YearColumn::Withdrawal, local("0.03"));
    saver.choose_penalty(SurrenderPenalty::Kind::Rate);
    saver.edit_penalty(local("0.02"));
    saver.choose_mortality(MortalityChoice::AllAges);
    saver.edit_all_ages(local("0.1"));
    saver.add_age();
    saver.edit_age(0, AgeColumn::Age, "60");
    saver.edit_age(0, AgeColumn::Rate, local("0.3"));
    // Reset turns every text into the basis and the state that the reopened copy must match.
    saver.click("Resetbtn");
    ASSERT_TRUE(view.dialogs.empty()) << dialog_message(view);

    const std::string path = temp_path("round_trip.unitfund");
    view.save_path = path;
    saver.act(FormAction::SavePolicy);
    ASSERT_TRUE(view.dialogs.empty()) << dialog_message(view);
    ASSERT_EQ(view.save_types.size(), 1u);
    EXPECT_EQ(view.save_types[0].extensions[0], "unitfund");
    const std::string file = read_file(path);
    // The saved file is the presenter's policy text, byte for byte. It holds "0.75" in the "."
    // form even when it was saved under the comma settings.
    EXPECT_EQ(file, saver.policy_text().value());
    EXPECT_NE(file.find("\"0.75\""), std::string::npos) << file;

    RecordingView other;
    FormPresenter opener(other, read_in, "unitfund");
    opener.start();
    other.open_path = path;
    opener.act(FormAction::OpenPolicy);
    ASSERT_TRUE(other.dialogs.empty()) << dialog_message(other);
    opener.click("Resetbtn");
    ASSERT_TRUE(other.dialogs.empty()) << dialog_message(other);
    // Equal basis and state after Reset show that every number read back to the same value.
    EXPECT_EQ(opener.policy().basis(), saver.policy().basis());
    EXPECT_EQ(opener.policy().state(), saver.policy().state());
    // Eight more clicks on the control each view has in focus must keep the two walks in step. So
    // the opened policy drives the same steps, not only the same start.
    for (int step = 0; step < 8; ++step) {
        saver.click(view.focus);
        opener.click(other.focus);
    }
    EXPECT_EQ(opener.policy().state(), saver.policy().state());
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Locales, PolicyRoundTrip, ::testing::Bool(), [](const auto& param_info) {
    return param_info.param ? "Comma" : "Point";
});

TEST(SavePolicy, ATextThatWouldNotReadIsReportedBeforeAnyDialog) {
    Started s;
    s.type(AssumptionBox::Premiums, "abc");
    // Saving reads the boxes before asking for a path, so a bad Premiums text gives a dialog and
    // no save dialog is asked for.
    s.presenter.act(FormAction::SavePolicy);
    ASSERT_EQ(s.view.dialogs.size(), 1u);
    EXPECT_EQ(s.view.dialogs[0].text, error_dialog_text("Premiums: \"abc\" is an invalid float"));
    EXPECT_TRUE(s.view.save_types.empty()) << "no save dialog";

    s.type(AssumptionBox::Premiums, "1000");
    // A folder that does not exist makes the write fail. The message sets the path between U+2068
    // and U+2069, the isolate marks, so it reads in its own direction.
    s.view.save_path = "/nonexistent-folder/policy.unitfund";
    s.presenter.act(FormAction::SavePolicy);
    ASSERT_EQ(s.view.dialogs.size(), 2u);
    EXPECT_NE(s.view.dialogs[1].text.find("Cannot save the policy to \"\u2068"
                                          "/nonexistent-folder/policy.unitfund\u2069\": "),
              std::string::npos);
}

TEST(BasisWindow, ResetWalksWithTheBasisAndTheNoteSaysWhenItDiffers) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.act(FormAction::Basis);
    ASSERT_TRUE(s.view.basis_shown);
    // Right after Reset with nothing typed, the window shows the empty default content.
    EXPECT_EQ(*s.view.basis_shown, BasisContent{});

    s.presenter.add_year();
    s.presenter.edit_year(0, YearColumn::Expense, "150");
    s.presenter.choose_death_benefit(DeathBenefitForm::SumPlusFund);
    EXPECT_EQ(s.view.basis_updated->note, changed_basis_note);
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.basis_notes.back(), "") << "Reset clears the note";
    // Changing the expense to 200 and back to 150 sets the note and then clears it. The note
    // compares against the basis of the last Reset, not against whether anything was typed.
    s.presenter.edit_year(0, YearColumn::Expense, "200");
    EXPECT_EQ(s.view.basis_notes.back(), changed_basis_note) << "typing sets it again";
    s.presenter.edit_year(0, YearColumn::Expense, "150");
    EXPECT_EQ(s.view.basis_notes.back(), "");

    // The window's walk is the table tool's for the same basis.
    Basis basis;
    basis.expenses = {150};
    basis.death_benefit = DeathBenefitForm::SumPlusFund;
    EXPECT_EQ(s.presenter.policy().basis(), basis);
    const AssumptionTexts defaults = default_assumption_texts();
    EXPECT_EQ(
        s.presenter.walk_text(),
        tab_separated_text(walk_policy(defaults, uk_settings(), {}, basis).rows, uk_settings()));
    // The walk under the design basis differs, so the basis really changed the figures.
    EXPECT_NE(s.presenter.walk_text(),
              tab_separated_text(walk_policy(defaults, uk_settings()).rows, uk_settings()));
}

TEST(BasisWindow, ABadTextIsReportedNamingItsItemAndNothingIsReset) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.click("premiumbtn");
    const PolicyState walked = s.presenter.policy().state();
    s.presenter.add_year();
    s.presenter.add_year();
    s.presenter.edit_year(0, YearColumn::Expense, "150");
    s.presenter.edit_year(1, YearColumn::Expense, "7 5");
    // Reset fails on year 2's "7 5". The walk and its state stay as after the premium step, and
    // the basis stays the design one.
    s.presenter.click("Resetbtn");
    ASSERT_EQ(s.view.dialogs.size(), 1u);
    EXPECT_EQ(s.view.dialogs[0].text,
              error_dialog_text("expenses, year 2: \"7 5\" is an invalid float"));
    EXPECT_EQ(s.presenter.policy().state(), walked);
    EXPECT_TRUE(s.presenter.policy().basis().is_design());

    // A bad box is reported first, in the boxes' order.
    s.type(AssumptionBox::Premiums, "x");
    s.presenter.click("Resetbtn");
    EXPECT_EQ(s.view.dialogs.back().text, error_dialog_text("\"x\" is an invalid float", {"x"}));
    EXPECT_EQ(s.view.selected_box, "Edit1");
}

TEST(BasisWindow, AYearByYearColumnDisablesTheBoxesItReplacesWhileItHasAText) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.add_year();
    EXPECT_EQ(s.view.enabled.count("Edit2"), 0u) << "never enabled by the view's start";
    // Collects only the enable and disable lines for Edit boxes from the view's log.
    const auto boxes_disabled = [&] {
        std::vector<std::string> names;
        for (const std::string& line : s.view.log)
            if (line.starts_with("disable Edit") || line.starts_with("enable Edit"))
                names.push_back(line);
        return names;
    };
    EXPECT_TRUE(boxes_disabled().empty()) << "an empty row replaces nothing";
    // A year's allocation replaces the Yr 1 and Yr 2 allocation boxes, Edit2 and Edit12. The
    // second edit leaves them replaced, so nothing new is logged.
    s.presenter.edit_year(0, YearColumn::Allocation, "0.8");
    s.presenter.edit_year(0, YearColumn::Allocation, "0.85"); // still replaced: told once
    EXPECT_EQ(boxes_disabled(), (std::vector<std::string>{"disable Edit2", "disable Edit12"}));
    EXPECT_EQ(s.view.tooltips["Edit2"], replaced_box_tooltip);
    EXPECT_EQ(s.view.tooltips["Edit12"], replaced_box_tooltip);
    // The expense box Edit7 is untouched by an allocation.
    EXPECT_EQ(s.view.tooltips["Edit7"], "");

    // Removing the only row lets both boxes back, with their tooltips cleared.
    s.presenter.remove_year();
    EXPECT_EQ(boxes_disabled(), (std::vector<std::string>{"disable Edit2", "disable Edit12",
                                                          "enable Edit2", "enable Edit12"}));
    EXPECT_EQ(s.view.tooltips["Edit2"], "");
}

TEST(BasisWindow, AnOpenedFileOfTheBoxesAloneTouchesNoBoxState) {
    Started s;
    s.presenter.click("Resetbtn");
    const std::size_t logged = s.view.log.size();
    // A file with only [assumptions] logs no Edit enable, disable or tooltip change, yet its age
    // reaches the age box.
    s.presenter.open_policy("boxes.unitfund", "[assumptions]\nage = \"45\"\n");
    for (std::size_t i = logged; i < s.view.log.size(); ++i)
        EXPECT_FALSE(s.view.log[i].find("Edit") != std::string::npos) << s.view.log[i];
    EXPECT_EQ(s.view.boxes["Edit13"], "45");
}

TEST(BasisWindow, EditsLeaveUndoAsItWas) {
    Started s;
    s.presenter.click("Resetbtn");
    s.presenter.click("premiumbtn");
    const PolicyState after_premium = s.presenter.policy().state();
    const auto texts = s.view.texts;
    s.presenter.click("Button1");
    s.presenter.add_year();
    s.presenter.edit_year(0, YearColumn::Allocation, "0.9");
    EXPECT_TRUE(s.presenter.available(FormAction::Undo));
    // Undo takes back the step taken after the premium, restoring its state and texts; the basis
    // edit stays.
    s.presenter.act(FormAction::Undo);
    EXPECT_EQ(s.presenter.policy().state(), after_premium);
    EXPECT_EQ(s.view.texts, texts);
    EXPECT_EQ(s.presenter.basis_form().texts().allocations, (std::vector<std::string>{"0.9"}))
        << "Undo takes back steps, not the basis";
}

TEST(BasisWindow, APasteReplacesTheAgesOrIsReportedAndChangesNothing) {
    Started s;
    s.presenter.choose_mortality(MortalityChoice::AgesOnly);
    // A header line, tab-separated rows and CR LF line ends are all accepted.
    s.presenter.paste_ages("age,q\r\n40\t0.001\r\n41\t0.0012\r\n");
    EXPECT_EQ(s.view.basis_updated->ages,
              (std::vector<AgeRateText>{{"40", "0.001"}, {"41", "0.0012"}}));
    s.presenter.add_age();
    // add_age offers the next age, 41 + 1 = 42, with an empty rate. remove_age(2) then drops that
    // third row.
    EXPECT_EQ(s.view.basis_updated->ages.back(), (AgeRateText{"42", ""}));
    s.presenter.remove_age(2);

    s.presenter.paste_ages("40,0.001\n40,0.002\n");
    ASSERT_EQ(s.view.dialogs.size(), 1u);
    EXPECT_EQ(s.view.dialogs[0].text,
              error_dialog_text("mortality table, line 2: age 40 is given twice"));
    EXPECT_EQ(s.presenter.basis_form().texts().ages,
              (std::vector<AgeRateText>{{"40", "0.001"}, {"41", "0.0012"}}));
}

// What the window's rows give as the lists a file and read_basis take.
TEST(BasisFormTexts, EachColumnRunsToItsLastTextAndThePenaltyToItsChoice) {
    BasisTexts given;
    given.allocations = {"0.75", "1.05"};
    given.expenses = {"150", "75", "25", "25"};
    given.surrender_charge = "0.02";
    given.mortality = MortalityChoice::StandardUltimate;
    given.ages = {{"60", "0.03"}};
    // Rows run to the longest column: four expenses against two allocations give four years. A
    // surrender_charge text makes the penalty a Rate.
    BasisForm form(given);
    EXPECT_EQ(form.texts(), given) << "a file's basis comes back as it was";
    EXPECT_EQ(form.content().years.size(), 4u);
    EXPECT_EQ(form.content().penalty, SurrenderPenalty::Kind::Rate);

    // Blanking year 4 and then year 2 gives {"150", "", "25"}. The list is cut after its last
    // text, while an inner blank is kept as "".
    form.set_year_text(3, YearColumn::Expense, "");
    form.set_year_text(1, YearColumn::Expense, "");
    // Switching to Amount moves "0.02" from surrender_charge to surrender_penalty. add_age then
    // offers 61, after 60.
    form.choose_penalty(SurrenderPenalty::Kind::Amount);
    form.add_age();
    BasisTexts expected = given;
    expected.expenses = {"150", "", "25"};
    expected.surrender_charge.clear();
    expected.surrender_penalty = "0.02";
    expected.ages.push_back({"61", ""});
    EXPECT_EQ(form.texts(), expected);
    // With no penalty chosen, the file lists none, but the form keeps the text.
    form.choose_penalty(SurrenderPenalty::Kind::None);
    EXPECT_EQ(form.texts().surrender_penalty, "");
    EXPECT_EQ(form.content().penalty_text, "0.02") << "kept for a change of mind";
}

} // namespace
} // namespace unitfund
