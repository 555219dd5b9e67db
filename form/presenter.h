#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/basis_form.h"
#include "form/layout.h"
#include "form/practice.h"
#include "form/view.h"
#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/policy.h"
#include "report/explained_walk.h"
#include "texts/answer.h"
#include "texts/exercise_file.h"
#include "texts/explanation.h"
#include "texts/policy_file.h"
#include "texts/step_texts.h"

namespace unitfund {

// The tooltip of a box whose text differs from the one the policy was last
// Reset with.
inline constexpr std::string_view changed_box_tooltip =
    "Press Reset to start the policy with this value";
// The tooltip of a box that the Basis window's year-by-year rows replace.
inline constexpr std::string_view replaced_box_tooltip =
    "Set year by year in the Basis window (Ctrl+B)";
// The Basis window's note while its basis differs from the last Reset's.
inline constexpr std::string_view changed_basis_note =
    "Press Reset to start the policy with this basis";
// What Save policy… suggests.
inline constexpr std::string_view suggested_policy_name = "policy.unitfund";
// The action of a window that has an address of its own (a page): the
// address that carries the policy (policy_link.h), to the clipboard.
inline constexpr std::string_view copy_policy_link_text = "Copy link to this policy";

// The window's behaviour, without any toolkit: what Reset and each step
// write and blank, with each figure's explanation as its tooltip, which
// buttons they enable and disable, where the focus goes next, what the error
// dialog says and what its answer does, and the actions of the context
// menu. A view (view.h) shows what it is told and forwards every click.
class FormPresenter {
public:
    // `title` is the application's title, which the error dialog bears: the
    // executable's name without its folder and its last extension
    // (application_title, start_up_texts.h).
    FormPresenter(FormView& view, NumberSettings settings, std::string title);

    // The start state: every box's default text in the locale's numbers, each
    // value text's start explanation, Reset the only button enabled, and the
    // actions that need a policy unavailable until the first Reset.
    void start();

    // Where the window opens: at the design's size where it fits the work
    // area with its frame, or else at the largest zoom below 100 % that fits
    // (fitted_zoom, layout.h). From then on no zoom, Actual size included,
    // goes beyond the largest at which the window fits that area (but never
    // below 50 %); before it is called, up to 300 %.
    // A view that can scroll names the smallest zoom at which its texts
    // still read (`readable_zoom`): where the window fits only below 100 %
    // and below that zoom, it opens at that zoom instead, and scrolls;
    // zooming in then goes as far as that, no further. Where the design
    // fits, it opens at 100 % whatever the view says.
    //   1024 x 768, frame 2 x 32, readable from 100 -> 100 (the largest too)
    //   the same, readable from 110 -> 110   from 70 -> 80 (it fits)
    //   1366 x 768, readable from 120 -> 100
    void fit_to(int area_width, int area_height, int frame_width, int frame_height,
                int readable_zoom = smallest_zoom);

    // A click on Reset or a step's button, by the button's name. Reset reads
    // the boxes and starts a fresh policy; a step runs the next step. An error
    // changes nothing and is reported in the error dialog: OK goes on (after a
    // text that is no number, in its box, selected), Abort ends the program,
    // and an error while the dialog is up ends it at once.
    void click(std::string_view button);

    // The user changed a box's text: it is marked while it differs from the
    // text of the last Reset (nothing is marked before the first Reset).
    void box_edited(std::string_view box);

    // The system announced new number settings: the next texts use them.
    void settings_changed(NumberSettings settings);

    // A context menu entry or its shortcut (view.h's form_actions):
    // - Save report…: the HTML report of the policy as of the last Reset (the
    //   table tool's default risk discount rate, without reserves), into the
    //   file the user chooses, replaced only when written whole; a failure
    //   is reported with its reason.
    // - Copy the walk: the whole walk of that policy, a header and a row a
    //   year in the window's texts, tab-separated, to the clipboard.
    // - Undo the last step: back to where the policy, every text, button and
    //   the focus were before the last step; repeated, back to the Reset.
    //   Reset itself is not undone.
    // - Years so far: the second window with years_table's rows.
    // - Zoom in, Zoom out, Actual size: 10 % steps from 50 % to 300 %, up to
    //   the largest zoom that fits the work area, or the one the window
    //   opened at where it scrolls (fit_to).
    // - Open policy…: the view's open dialog (ask_open_path), then the file
    //   read as open_policy_path does.
    // - Save policy…: the boxes' texts and the Basis window's as a policy
    //   file (policy_text), into the file the user chooses, replaced only
    //   when written whole. A text that would not read is reported first,
    //   as Reset would report it, and no dialog is shown.
    // - Basis: the Basis window (show_basis) with basis_content().
    // - Profit test: the Profit test window (show_profit) with
    //   profit_test_content(); once it has been opened, every Reset that
    //   works sends it the new policy's (update_profit).
    // - Practice: practice on or off (below); checked while on.
    // - Figures to the penny: every amount, and every amount in an
    //   explanation, in the locale's currency with pence; checked while on,
    //   stored by the view (store_penny_figures) and read back at start().
    //   Practice turns it on (and, turned off, puts back the stored choice).
    // - Save results…: results_page() into the file the user chooses.
    // - Save as exercise…: exercise_text() likewise, as a policy file.
    // An action that is unavailable (set_action_enabled) does nothing.
    void act(FormAction action);

    // ---- Practice (practice.h). While it is on, a step's button runs the
    // step but its figures wait for answers, and no other step may run
    // until every one is right or shown. Enter in an answer box checks the
    // step's answers; Show me (click(show_me_button_name)) shows its
    // figures. When the last figure of a step is done, the step's texts are
    // written as they would have been, it joins the years so far, and the
    // walk goes on. Undo takes back the step with its attempts. Reset starts
    // the attempts afresh; turning practice off shows the figures of a step
    // under way.
    void answer_entered(std::string_view label);
    bool practising() const { return practice_.on(); }
    // Practice::score_text.
    std::string score_text() const { return practice_.score_text(); }
    // The results page (Practice::results_page) with the last Reset's texts.
    std::optional<std::string> results_page() const;
    // The boxes and the basis as a policy file with an [exercise] table: the
    // open exercise's, or one that asks every figure for the whole term.
    std::optional<std::string> exercise_text() const;
    const std::optional<Exercise>& exercise() const { return practice_.exercise(); }
    FigureStyle figure_style() const { return style_; }

    // A policy file opened, by its name (shown in a message) and its bytes:
    // each box gets the file's text in the locale's numbers, and the Basis
    // window the file's basis; an exercise (exercise_file.h) shows its title
    // and instructions (show_message) and turns practice on where the view
    // offers it; no button is pressed, the policy and every
    // figure stay as they were, and each box whose text now differs from
    // the last Reset's is marked as a typed one would be. A file that cannot
    // be read changes nothing: the error dialog says "Cannot open the policy
    // \"NAME\": " and the reader's message, with its line and column.
    void open_policy(std::string_view name, std::string_view bytes);
    // The same for a file at a path (UTF-8), read here; a file over
    // policy_file_max_bytes is refused unread.
    void open_policy_path(const std::string& path);
    // A file the view left unread because it is larger than
    // policy_file_max_bytes: the error dialog says so; nothing changes.
    void open_policy_too_large(std::string_view name);
    // The policy file's text for the boxes and the basis as they stand; none
    // where a text would not read.
    std::optional<std::string> policy_text() const;
    // A link's fragment (with or without its "#"): the policy it carries
    // opened as open_policy opens a file, by the name policy_link_name; a
    // fragment that carries none does nothing, and one that is no base64url
    // is reported as a file that cannot be read.
    void open_policy_link(std::string_view fragment);
    // `address` with the fragment that carries the policy as Save policy…
    // would write it, to the clipboard; a text that would not read is
    // reported as Save policy… reports it, and nothing is copied.
    void copy_policy_link(std::string_view address);

    // The Basis window's edits, as the user makes them (basis_form.h). Each
    // changes only what the window holds, read at the next Reset: the
    // boxes a year-by-year column replaces are disabled with
    // replaced_box_tooltip while it has a text (and enabled again after);
    // an edit of a row, a paste or a choice sends the window its content
    // again (update_basis), a typed text only its note (set_basis_note). A paste that is refused
    // is reported in the error dialog and changes nothing.
    void edit_year(std::size_t row, YearColumn column, std::string text);
    void add_year();
    void remove_year();
    void choose_penalty(SurrenderPenalty::Kind kind);
    void edit_penalty(std::string text);
    void choose_death_benefit(DeathBenefitForm form);
    void choose_mortality(MortalityChoice choice);
    void edit_all_ages(std::string text);
    void edit_age(std::size_t row, AgeColumn column, std::string text);
    void add_age();
    void remove_age(std::size_t row);
    void paste_ages(std::string_view text);
    // What the Basis window shows now.
    BasisContent basis_content() const;
    const BasisForm& basis_form() const { return basis_; }

    // The report page and the tab-separated walk of the last Reset's policy;
    // none before the first Reset.
    std::optional<std::string> report_page() const;
    std::optional<std::string> walk_text() const;
    // The Profit test window's content for the last Reset's policy; none
    // before the first Reset.
    std::optional<ProfitContent> profit_test_content() const;
    // The years so far, as the second window shows them.
    TextTable years() const;

    const NumberSettings& settings() const { return settings_; }
    const Policy& policy() const { return now_.policy; }
    int zoom() const { return zoom_; }
    bool available(FormAction action) const;

private:
    // What the window shows of one value text.
    struct Shown {
        std::string text, tooltip;
    };
    // Where the walk stands: the policy, every value text and what the
    // recorder noted of the walk so far.
    struct Moment {
        Policy policy;
        std::array<Shown, amount_count> shown;                            // by Amount
        std::array<std::optional<double>, amount_count> values;           // what each text shows
        std::array<std::optional<StepResult>, amount_count> explained_by; // whose tooltip it is
        WalkRecorder recorder;
        std::vector<StepResult> this_year; // the results of this year's steps so far
    };
    // What one step changed, so that Undo can put it back: where the policy
    // stood and what the recorder noted. The value texts it overwrote are not
    // kept: they are what the steps before it (or the Reset) wrote, worked out
    // again from where the policy stood before each, in the settings it ran
    // in, when Undo wants them.
    // A step under way in practice joins the recorder only once answered
    // (in_recorder); its figures asked are practice's from asked_before.
    // Where the policy stood is kept as its two parts, so that the step's
    // own flag and count fit in the room the state's padding leaves.
    struct StepUndo {
        PolicyState state_before;
        StepSet available_before;
        bool in_recorder = true;
        std::uint32_t asked_before = 0;
        const NumberSettings* settings = nullptr; // one of steps_settings_
        WalkRecorder::Change recorded;
        // Pay Premium's only, so held apart rather than in every step's undo.
        std::unique_ptr<std::vector<StepResult>> this_year_before;

        Policy::Position before() const { return {state_before, available_before}; }
    };

    template <typename Work> void handle(Work&& work);
    // `typed_texts`: the texts of the user's that the message may quote.
    void report(std::string_view message, std::vector<std::string_view> typed_texts = {});
    void reset();
    void runstep(Step step);
    std::vector<ShownText> changed(const std::vector<ShownText>& texts) const;
    std::vector<ShownText> styled(std::vector<ShownText> texts,
                                  const std::vector<std::pair<Amount, double>>& values);
    void showtexts(const std::vector<ShownText>& texts, const Explanations& explanations);
    void enablesteps();
    void enable_actions();
    void unmark_boxes();
    void undo();
    void restore_texts_before_last_step();
    void take_back_last_step();
    void save_report();
    void set_zoom(int percent);
    AssumptionTexts box_texts() const;
    void save_policy();
    using ExerciseRead = std::variant<ExerciseFile, PolicyFileError>;
    void open_read(std::string_view name, const ExerciseRead& read);
    void basis_changed(bool resend);
    void show_replaced_boxes();
    void show_box_state(const AssumptionInfo& info);
    bool replaced(AssumptionBox box) const;
    void set_practice(bool on);
    void set_style(FigureStyle style);
    void show_step(const StepResult& result);
    void show_me();
    void redraw_figures();
    void save_results();
    void save_exercise();

    FormView& view_;
    NumberSettings settings_;
    std::string title_;
    Moment now_;
    std::deque<StepUndo> before_steps_;           // one per step since the last Reset
    std::array<Shown, amount_count> reset_shown_; // the value texts as the last Reset left them
    std::shared_ptr<const NumberSettings> step_settings_; // settings_, for the steps run in them
    // Every settings the steps since the Reset ran in, for Undo to work their
    // texts out again in: a few at most, so each step's undo points into them.
    std::vector<std::shared_ptr<const NumberSettings>> steps_settings_;
    std::optional<AssumptionTexts> reset_texts_; // the texts of the last Reset that worked
    BasisForm basis_;                            // what the Basis window holds
    std::optional<BasisTexts> reset_basis_;      // its texts at the last Reset that worked
    Basis reset_basis_read_;                     // and the basis they gave
    std::vector<AssumptionBox> replaced_;        // the boxes shown disabled now
    std::string basis_note_;                     // the Basis window's note as last sent
    bool profit_opened_ = false;                 // the Profit test window was asked for
    bool reporting_ = false;                     // the error dialog is up
    std::array<std::optional<double>, amount_count> reset_values_; // and their values
    Practice practice_;
    FigureStyle style_ = FigureStyle::Design;
    FigureStyle stored_style_ = FigureStyle::Design; // the user's own choice, kept by the view
    int zoom_ = 100;
    int fitting_zoom_ = largest_zoom; // the largest zoom allowed on the work area
};

} // namespace unitfund
