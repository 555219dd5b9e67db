#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/layout.h"
#include "form/view.h"
#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/policy.h"
#include "report/explained_walk.h"
#include "texts/explanation.h"
#include "texts/step_texts.h"

namespace unitfund {

// The tooltip of a box whose text differs from the one the policy was last
// Reset with.
inline constexpr std::string_view changed_box_tooltip =
    "Press Reset to start the policy with this value";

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
    // (fitted_zoom, layout.h).
    void fit_to(int area_width, int area_height, int frame_width, int frame_height);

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
    // - Zoom in, Zoom out, Actual size: 10 % steps from 50 % to 300 %.
    // An action that is unavailable (set_action_enabled) does nothing.
    void act(FormAction action);

    // The report page and the tab-separated walk of the last Reset's policy;
    // none before the first Reset.
    std::optional<std::string> report_page() const;
    std::optional<std::string> walk_text() const;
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
    // Everything a step changes, so that Undo can put it back.
    struct Moment {
        Policy policy;
        std::array<Shown, amount_count> shown; // by Amount
        WalkRecorder recorder;
    };

    template <typename Work> void handle(Work&& work);
    // `typed_texts`: the texts of the user's that the message may quote.
    void report(std::string_view message, std::vector<std::string_view> typed_texts = {});
    void reset();
    void runstep(Step step);
    void showtexts(const std::vector<ShownText>& texts, const Explanations& explanations);
    void enablesteps();
    void enable_actions();
    void unmark_boxes();
    void undo();
    void save_report();
    void set_zoom(int percent);

    FormView& view_;
    NumberSettings settings_;
    std::string title_;
    Moment now_;
    std::vector<Moment> before_steps_;           // one per step since the last Reset
    std::optional<AssumptionTexts> reset_texts_; // the texts of the last Reset that worked
    bool reporting_ = false;                     // the error dialog is up
    int zoom_ = 100;
};

} // namespace unitfund
