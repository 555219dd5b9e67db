/*
 * Practice mode records each figure a step asks and grades the answers typed for it. ask appends
 * one FigureRecord per asked figure to records_ and opens a PendingStep listing their indices.
 * check and show_me then mark those records Right, Wrong or Shown through the view, and
 * finished_step hands the step's result back once every listed record is Right or Shown. records_
 * outlives the step, for score_text and results_page, until restart or take_back_to cuts it.
 * answered_labels_ lets clear_answers close every box opened, and answer_focus_ carries the box
 * chosen by check to the next focus_answer.
 */
#include "form/practice.h"

#include <utility>
#include <variant>

#include "form/layout.h"
#include "report/results_page.h"
#include "texts/amounts.h"
#include "texts/explanation.h"
#include "texts/step_texts.h"

namespace unitfund {

namespace {

// Used for the opening message and a saved exercise; the results page falls back to "Practice"
// instead.
constexpr std::string_view default_exercise_title = "Exercise";
constexpr std::string_view default_instructions =
    "Work out each figure when its step is pressed, type it in its box and press Enter.";

// "Bid value = (1 − spread 0.05) × £500 = £475" -> "the bid value is (1 −
// spread 0.05) × £500 = £475", to follow a mistake's sentence.
std::string as_clause(Amount amount, const std::string& explanation) {
    // Only an explanation beginning "Name = " is rewritten; any other is returned unchanged. Only
    // a first ASCII capital is lowered, so "Bid value = X" becomes "the bid value is X".
    const std::string name(amount_name(amount));
    const std::string opening = name + " = ";
    if (!explanation.starts_with(opening))
        return explanation;
    std::string lower = name;
    if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z')
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    return "the " + lower + " is " + explanation.substr(opening.size());
}

// Strips trailing spaces only, so a caption such as "increasing at " becomes "increasing at".
std::string_view caption_trimmed(std::string_view caption) {
    while (caption.ends_with(' '))
        caption.remove_suffix(1);
    return caption;
}

// 1 gives "1 figure"; 0 or 5 give "0 figures" or "5 figures".
std::string count_text(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string figure_text(Amount figure, double value, const NumberSettings& settings,
                        FigureStyle style) {
    return styled_amount_text(figure, value, settings, style);
}

} // namespace

// A call that does not change the state does nothing and returns none. Turning on keeps earlier
// records, so the score continues.
std::optional<StepResult> Practice::turn(bool on) {
    if (on == on_)
        return std::nullopt;
    on_ = on;
    std::optional<StepResult> under_way;
    if (!on) {
        exercise_.reset();
        // The exchange empties pending_, so a later check or show_me finds no step and returns
        // none.
        if (pending_)
            under_way = std::exchange(pending_, std::nullopt)->result;
        clear_answers();
    }
    view_.set_action_checked(FormAction::Practice, on);
    view_.show_practice_button(on);
    return under_way;
}

void Practice::show_exercise_message() const {
    if (!exercise_)
        return;
    const std::string title =
        exercise_->title.empty() ? std::string(default_exercise_title) : exercise_->title;
    std::string text = exercise_->instructions;
    if (!text.empty())
        text += "\n\n";
    text += "Press Reset to begin.";
    view_.show_message(title, text);
}

Exercise Practice::exercise_to_save() const {
    if (exercise_)
        return *exercise_;
    Exercise exercise;
    exercise.title = default_exercise_title;
    exercise.instructions = default_instructions;
    return exercise;
}

// With no exercise open, every figure a step offers is asked.
bool Practice::asks(Step step, Amount figure) const {
    return !exercise_ || exercise_->asks(step, figure);
}

bool Practice::year_limit_reached(const Policy& policy) const {
    // Needs practice on, an exercise, and a year limit in it; the limit is reached once the
    // policy's YEAR equals or passes it.
    return on_ && exercise_ && exercise_->years && policy.state().YEAR >= *exercise_->years;
}

// Each figure the step asks becomes an answer box; the step's texts wait
// until every one is right or shown.
bool Practice::ask(const StepResult& result, const Policy& policy, const NumberSettings& settings,
                   FigureStyle style) {
    const Step step = step_of(result);
    PendingStep pending{result, {}};
    const Explanations explanations = explain(result, settings, style);
    // Each record takes the YEAR the policy stands at after the step. Its explanation is the last
    // one for that amount, left empty where there is none.
    for (const Amount figure : figures_asked(step)) {
        if (!asks(step, figure))
            continue;
        FigureRecord record{.year = policy.state().YEAR,
                            .step = step,
                            .figure = figure,
                            .value = figure_value(result, figure),
                            .explanation = {},
                            .wrong = {},
                            .named = {},
                            .right_typed = {}};
        for (const Explanation& explanation : explanations)
            if (explanation.amount == figure)
                record.explanation = explanation.text;
        // The index is taken before push_back, so it is the position the new record lands at.
        pending.figures.push_back(records_.size());
        records_.push_back(std::move(record));
    }
    // When no figure was asked, nothing was added to records_ and pending_ is untouched; the
    // caller writes the step at once.
    if (pending.figures.empty())
        return false;
    for (const std::size_t index : pending.figures) {
        const std::string_view label = value_label_name(records_[index].figure);
        view_.set_answer_box(label, true);
        view_.set_answer_mark(label, AnswerMark::Waiting, {});
        // Labels pile up across steps until clear_answers closes them all.
        answered_labels_.push_back(label);
    }
    pending_ = std::move(pending);
    return true;
}

void Practice::clear_answers() {
    for (const std::string_view label : answered_labels_) {
        view_.set_answer_box(label, false);
        view_.set_answer_mark(label, AnswerMark::None, {});
    }
    answered_labels_.clear();
}

std::optional<StepResult> Practice::check(std::string_view entered, const Policy& policy,
                                          std::span<const StepResult> earlier,
                                          const NumberSettings& settings, FigureStyle style) {
    if (!pending_)
        return std::nullopt;
    const PendingStep& pending = *pending_;
    // Stays empty unless the box Enter was pressed in needs another try, so focus_answer picks the
    // next box itself.
    std::string_view again; // the box Enter was pressed in, where it wants another try
    const MistakeOperands operands{pending.result, policy, earlier};
    for (const std::size_t index : pending.figures) {
        FigureRecord& record = records_[index];
        // Figures already done are skipped, so a second Enter never changes them.
        if (record.mark == AnswerMark::Right || record.mark == AnswerMark::Shown)
            continue;
        const Amount amount = record.figure;
        const std::string_view label = value_label_name(amount);
        const std::string typed = view_.answer_text(label);
        // Nothing typed, or a wrong answer left as it was while another box
        // is checked: no attempt.
        if (typed.find_first_not_of(" \t") == std::string::npos ||
            (record.mark == AnswerMark::Wrong && typed == record.wrong.back()))
            continue;
        const AnswerRead read = read_answer(typed, settings);
        // Text that is not a number keeps the current mark and shows only the reader's message. It
        // is not stored as a wrong answer.
        if (const std::string* message = std::get_if<std::string>(&read)) {
            view_.set_answer_mark(label, record.mark, *message);
            if (label == entered)
                again = label;
            continue;
        }
        const double answer = std::get<double>(read);
        // Once right, the box closes and the figure shows in the same style as an unpractised step
        // would write it.
        if (answer_is_right(amount, answer, record.value, settings, style)) {
            record.mark = AnswerMark::Right;
            record.right_typed = typed;
            view_.set_answer_box(label, false);
            view_.set_text(label, figure_text(record.figure, record.value, settings, style));
            view_.set_answer_mark(label, AnswerMark::Right, "Right");
            continue;
        }
        std::vector<Mistake> mistakes;
        // Mistakes are looked for only without an exercise or where its mistakes option is set.
        // Only the first match is named.
        if (!exercise_ || exercise_->mistakes)
            mistakes = mistakes_matching(operands, record.figure, answer,
                                         answer_tolerance(amount, record.value, style));
        record.mark = AnswerMark::Wrong;
        record.wrong.push_back(typed);
        // named gets an entry, empty if no mistake matched, for every wrong answer, keeping it
        // index-for-index with wrong for the results page.
        record.named.emplace_back(mistakes.empty() ? std::string_view{}
                                                   : mistake_info(mistakes.front()).name);
        // The note reads "Not £x" or the mistake's sentence, then ": " and the right figure's
        // explanation as a clause.
        const std::string opening =
            mistakes.empty() ? "Not " + figure_text(record.figure, answer, settings, style)
                             : std::string(mistake_info(mistakes.front()).sentence);
        view_.set_answer_mark(label, AnswerMark::Wrong,
                              opening + ": " + as_clause(amount, record.explanation));
        if (label == entered)
            again = label;
    }
    // Read and cleared by the next focus_answer.
    answer_focus_ = again;
    return finished_step();
}

std::optional<StepResult> Practice::show_me(const NumberSettings& settings, FigureStyle style) {
    // may_show_me requires practice on, a pending step and the exercise's leave, so pending_ is
    // safe to dereference below.
    if (!may_show_me())
        return std::nullopt;
    for (const std::size_t index : pending_->figures) {
        FigureRecord& record = records_[index];
        if (record.mark == AnswerMark::Right || record.mark == AnswerMark::Shown)
            continue;
        record.mark = AnswerMark::Shown;
        const std::string_view label = value_label_name(record.figure);
        view_.set_answer_box(label, false);
        view_.set_text(label, figure_text(record.figure, record.value, settings, style));
        view_.set_answer_mark(label, AnswerMark::Shown, record.explanation);
    }
    return finished_step();
}

// With every figure right or shown, the step is done.
std::optional<StepResult> Practice::finished_step() {
    if (!pending_)
        return std::nullopt;
    for (const std::size_t index : pending_->figures) {
        const AnswerMark mark = records_[index].mark;
        if (mark != AnswerMark::Right && mark != AnswerMark::Shown)
            return std::nullopt;
    }
    // Emptying pending_ here means each step's result is handed back exactly once.
    return std::exchange(pending_, std::nullopt)->result;
}

// The box just entered where it wants another try, else the first figure
// not yet tried, else the first one tried wrong.
void Practice::focus_answer() {
    // The stored focus is cleared even when no step is pending.
    std::string_view focus = std::exchange(answer_focus_, {});
    if (!pending_)
        return;
    // The focus.empty() test lets the first match win: Waiting figures before Wrong ones, and both
    // only where check chose no box. If nothing matches, an empty name is passed.
    for (const AnswerMark wanted : {AnswerMark::Waiting, AnswerMark::Wrong})
        for (const std::size_t index : pending_->figures)
            if (focus.empty() && records_[index].mark == wanted)
                focus = value_label_name(records_[index].figure);
    view_.select_answer(focus);
}

void Practice::take_back_to(std::size_t asked) {
    // Drops every record at or after `asked` (a count taken from asked() earlier) and forgets the
    // pending step. The boxes on screen stay open.
    records_.erase(records_.begin() + std::ptrdiff_t(asked), records_.end());
    pending_.reset();
}

void Practice::restart() {
    records_.clear();
    pending_.reset();
    clear_answers();
}

std::string Practice::score_text() const {
    // A right answer counts as first time only if no wrong one preceded it; Waiting and Wrong
    // records count nowhere. Three clean rights, one right after a miss and one shown give "Right
    // first time 3, right after a retry 1, shown 1, of 5 figures".
    std::size_t first = 0, retried = 0, shown = 0;
    for (const FigureRecord& record : records_) {
        if (record.mark == AnswerMark::Right)
            ++(record.wrong.empty() ? first : retried);
        else if (record.mark == AnswerMark::Shown)
            ++shown;
    }
    const std::size_t done = first + retried + shown;
    // Wrong tries alone, with nothing right or shown, still give an empty score and so no results
    // page.
    if (done == 0)
        return {};
    return "Right first time " + std::to_string(first) + ", right after a retry " +
           std::to_string(retried) + ", shown " + std::to_string(shown) + ", of " +
           count_text(done, "figure", "figures");
}

std::optional<std::string> Practice::results_page(const AssumptionTexts& reset_texts,
                                                  const NumberSettings& settings,
                                                  FigureStyle style) const {
    const std::string score = score_text();
    if (score.empty())
        return std::nullopt;
    ResultsContent content;
    content.title = exercise_ && !exercise_->title.empty() ? exercise_->title : "Practice";
    // Each assumption pairs its trimmed caption with the Reset's text for its box.
    for (const AssumptionInfo& info : assumption_infos)
        content.assumptions.emplace_back(std::string(caption_trimmed(info.caption)),
                                         reset_texts[static_cast<std::size_t>(info.box)]);
    for (const FigureRecord& record : records_) {
        const std::string where = "Year " + std::to_string(record.year) + ", " +
                                  std::string(step_caption(record.step)) + ", " +
                                  std::string(amount_name(record.figure));
        const std::string right = figure_text(record.figure, record.value, settings, style);
        // Each wrong answer becomes one row with the mistake named at the same index. A final
        // right or shown row follows, so a figure still Waiting with no tries adds no row.
        for (std::size_t i = 0; i < record.wrong.size(); ++i)
            content.attempts.push_back({where, record.wrong[i], right, "wrong", record.named[i]});
        if (record.mark == AnswerMark::Right)
            content.attempts.push_back({where, record.right_typed, right, "right", {}});
        else if (record.mark == AnswerMark::Shown)
            content.attempts.push_back({where, {}, right, "shown", {}});
    }
    content.score = score;
    return unitfund::results_page(content);
}

} // namespace unitfund
