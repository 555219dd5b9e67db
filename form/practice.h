#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/view.h"
#include "model/assumptions.h"
#include "model/mistakes.h"
#include "model/number_settings.h"
#include "model/policy.h"
#include "texts/answer.h"
#include "texts/exercise_file.h"

namespace unitfund {

// Practice: while it is on, a step runs but shows none of the figures it
// asks (figures_asked, or the exercise's): each becomes an answer box
// (set_answer_box), marked Waiting, the first one focused, and no other step
// may run until every one is right or shown.
// Enter in a box (check) checks every box of the step that has a new text (a
// wrong answer left as it was is not tried again):
// - a text that is no number: the box grammar's message as the note
//   ("\"12a\" is an invalid float"); no attempt;
// - right (answer_is_right): the box closes, the figure shows as it would
//   have, marked Right;
// - wrong: marked Wrong, the note the right figure's explanation, after the
//   sentence of the mistake the answer matches where the exercise offers them
//   ("You used the offer price: the bid value is (1 − ...) = £475.00"); the
//   box stays, for another try.
// The focus then goes to the box Enter was pressed in where it wants another
// try, else to the first box not yet tried, else to the first one tried
// wrong, its text selected (select_answer).
// Show me closes the step's open boxes and shows their figures, marked
// Shown. Each figure counts once in the score: right first time, right after
// a retry, or shown. When the last figure of a step is done, the step is
// handed back to be written as it would have been.
//
// It keeps the figures asked since the Reset with every answer, and the step
// under way; it draws the answer boxes, their marks and the Show me button
// through the view, and leaves the walk, its texts and the undo to its owner.
class Practice {
public:
    explicit Practice(FormView& view)
        : view_(view) {}

    bool on() const { return on_; }
    // The exercise last opened, while practice is on.
    const std::optional<Exercise>& exercise() const { return exercise_; }

    // Practice on or off: the menu's check mark and the Show me button. Off,
    // the exercise is dropped and the step under way, if any, is handed back
    // to be written whole.
    std::optional<StepResult> turn(bool on);
    // An exercise opened while practice is on: its options from the next
    // step, and its title and instructions, once the window is ready
    // (show_exercise_message).
    void open_exercise(Exercise exercise) { exercise_ = std::move(exercise); }
    // A policy without an exercise opened: practice, if on, asks every figure.
    void close_exercise() { exercise_.reset(); }
    void show_exercise_message() const;
    // The exercise Save as exercise… writes: the open one, or one that asks
    // every figure for the whole term.
    Exercise exercise_to_save() const;

    // A step ran in `policy` (which now stands after it). Its figures asked
    // become answer boxes; false where it asks none, to be written at once.
    bool ask(const StepResult& result, const Policy& policy, const NumberSettings& settings,
             FigureStyle style);
    // Enter in the answer box of the figure labelled `entered`; `earlier`:
    // the results of this year's steps before the one under way. The step,
    // where its last figure is now done.
    std::optional<StepResult> check(std::string_view entered, const Policy& policy,
                                    std::span<const StepResult> earlier,
                                    const NumberSettings& settings, FigureStyle style);
    // Show me. The step, now that every figure of it is done.
    std::optional<StepResult> show_me(const NumberSettings& settings, FigureStyle style);

    // A step waits for its answers.
    bool under_way() const { return pending_.has_value(); }
    // Show me may be pressed now.
    bool may_show_me() const { return on_ && pending_ && (!exercise_ || exercise_->show_me); }
    // The exercise's last year has been walked: no Pay Premium.
    bool year_limit_reached(const Policy& policy) const;
    // The focus to the answer box that wants an answer next.
    void focus_answer();
    // Every box and mark of the last step closed and cleared.
    void clear_answers();

    // How many figures have been asked since the Reset, and back to that
    // many (the step under way dropped): a step taken back by Undo takes its
    // answers with it.
    std::size_t asked() const { return records_.size(); }
    void take_back_to(std::size_t asked);
    // A Reset: every answer forgotten.
    void restart();

    // "Right first time 3, right after a retry 1, shown 1, of 5 figures";
    // empty when practice has never been on since the last Reset.
    std::string score_text() const;
    // The results page: the policy's assumptions (the Reset's texts), every
    // attempt (what was typed, the right figure, the mistake named), the
    // score; printable, self-contained HTML. None before the first attempt
    // or Show me.
    std::optional<std::string> results_page(const AssumptionTexts& reset_texts,
                                            const NumberSettings& settings,
                                            FigureStyle style) const;

private:
    // One figure asked, with every answer to it.
    struct FigureRecord {
        std::int32_t year;
        Step step;
        Amount figure;
        double value;                   // the right figure
        std::string explanation;        // how it came about, in the window's texts
        std::vector<std::string> wrong; // the wrong answers, as typed, in order
        std::vector<std::string> named; // the mistake named for each, or empty
        std::string right_typed;        // the right answer as typed
        AnswerMark mark = AnswerMark::Waiting;
    };
    // A step whose figures are not all answered yet.
    struct PendingStep {
        StepResult result;
        std::vector<std::size_t> figures; // into records_, in order
    };

    bool asks(Step step, Amount figure) const;
    std::optional<StepResult> finished_step();

    FormView& view_;
    bool on_ = false;
    std::optional<Exercise> exercise_;
    std::vector<FigureRecord> records_; // every figure asked since the Reset
    std::optional<PendingStep> pending_;
    std::vector<std::string_view> answered_labels_; // the labels with a box or a mark now
    std::string_view answer_focus_;                 // the answer box to focus after a check, if any
};

} // namespace unitfund
