#include "form/presenter.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

#include "form/accessible.h"
#include "model/errors.h"
#include "model/profit_test.h"
#include "report/html_report.h"
#include "report/replace_file.h"
#include "report/table_text.h"
#include "report/walk.h"
#include "report/workbook.h"
#include "texts/error_message.h"
#include "texts/policy_link.h"

namespace unitfund {

namespace {

// What the save dialog offers: the report first, then the workbook where
// this build writes it.
constexpr std::string_view suggested_report_name = "policy.html";
constexpr SaveType report_type = {"HTML report", {"html", "htm"}};
constexpr SaveType workbook_type = {"Workbook", {"xlsx", ""}};
constexpr std::string_view suggested_results_name = "results.html";
constexpr std::string_view suggested_exercise_name = "exercise.unitfund";
static_assert(policy_file_extension.substr(1) == policy_save_type.extensions[0]);

// Whether the name ends in the workbook's extension, whatever its case.
bool names_workbook(std::string_view path) {
    const std::string_view extension = workbook_type.extensions[0];
    if (path.size() <= extension.size() || path[path.size() - extension.size() - 1] != '.')
        return false;
    return std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [](char ours, char theirs) {
                          return ours ==
                                 (theirs >= 'A' && theirs <= 'Z' ? theirs - 'A' + 'a' : theirs);
                      });
}

std::size_t index_of(Amount amount) {
    return static_cast<std::size_t>(amount);
}

} // namespace

FormPresenter::FormPresenter(FormView& view, NumberSettings settings, std::string title)
    : view_(view)
    , settings_(std::move(settings))
    , title_(std::move(title))
    , practice_(view) {
    for (const AmountInfo& info : amount_infos) {
        const std::string_view text = find_control(value_label_name(info.amount))->text;
        now_.shown[index_of(info.amount)].text = text;
        if (!text.empty())
            now_.values[index_of(info.amount)] = 0; // the design's "£0"
    }
}

void FormPresenter::start() {
    // Each box holds its default text in the user's own numbers ("0,5" where
    // the decimal separator is ","), so the defaults read in every locale.
    const AssumptionTexts defaults = default_assumption_texts(settings_.decimal_separator);
    for (const AssumptionInfo& info : assumption_infos)
        view_.set_box_text(info.edit_name, defaults[static_cast<std::size_t>(info.box)]);
    showtexts({}, explain_start());
    stored_style_ = view_.stored_penny_figures() ? FigureStyle::Penny : FigureStyle::Design;
    set_style(stored_style_);
    view_.set_action_checked(FormAction::Practice, false);
    view_.show_practice_button(false);
    view_.set_enabled(reset_button_name, true);
    for (const Step step : all_steps)
        view_.set_enabled(step_button_name(step), false);
    enable_actions();
}

void FormPresenter::fit_to(int area_width, int area_height, int frame_width, int frame_height,
                           int readable_zoom) {
    // The largest zoom at which the window, framed, still fits the area: no
    // zoom goes past it, so that every control stays on the screen.
    int fitting = smallest_zoom;
    for (int zoom = largest_zoom; zoom > smallest_zoom; zoom -= zoom_step)
        if (zoomed(window_design.width, zoom) + frame_width <= area_width &&
            zoomed(window_design.height, zoom) + frame_height <= area_height) {
            fitting = zoom;
            break;
        }
    // Text too small to read is worse than a window that scrolls.
    const int fitted = fitted_zoom(area_width, area_height, frame_width, frame_height);
    const int opening = fitted < std::min(100, readable_zoom) ? readable_zoom : fitted;
    fitting_zoom_ = std::max(fitting, opening);
    set_zoom(opening);
}

void FormPresenter::click(std::string_view button) {
    if (reporting_)
        return; // nothing runs behind the error dialog
    if (button == reset_button_name)
        reset();
    else if (button == show_me_button_name)
        show_me();
    else if (const std::optional<Step> step = step_of_button(button))
        runstep(*step);
}

void FormPresenter::box_edited(std::string_view box) {
    if (!reset_texts_)
        return;
    for (const AssumptionInfo& info : assumption_infos)
        if (info.edit_name == box)
            show_box_state(info);
}

// A box is marked while its text differs from the last Reset's; its tooltip
// says why it is disabled, or else why it is marked.
void FormPresenter::show_box_state(const AssumptionInfo& info) {
    const bool changed = reset_texts_ && view_.box_text(info.edit_name) !=
                                             (*reset_texts_)[static_cast<std::size_t>(info.box)];
    if (reset_texts_)
        view_.set_marked(info.edit_name, changed);
    view_.set_tooltip(info.edit_name, replaced(info.box) ? std::string(replaced_box_tooltip)
                                      : changed          ? std::string(changed_box_tooltip)
                                                         : std::string());
}

bool FormPresenter::replaced(AssumptionBox box) const {
    return std::find(replaced_.begin(), replaced_.end(), box) != replaced_.end();
}

void FormPresenter::unmark_boxes() {
    for (const AssumptionInfo& info : assumption_infos) {
        view_.set_marked(info.edit_name, false);
        view_.set_tooltip(info.edit_name,
                          replaced(info.box) ? std::string(replaced_box_tooltip) : std::string());
    }
}

// Only the boxes whose state changes are told: under the design's basis the
// window is told nothing at all.
void FormPresenter::show_replaced_boxes() {
    std::vector<AssumptionBox> now = basis_.boxes_replaced();
    const std::vector<AssumptionBox> before = std::exchange(replaced_, std::move(now));
    for (const AssumptionInfo& info : assumption_infos) {
        const bool was = std::find(before.begin(), before.end(), info.box) != before.end();
        if (was == replaced(info.box))
            continue;
        view_.set_enabled(info.edit_name, !replaced(info.box));
        show_box_state(info);
    }
}

AssumptionTexts FormPresenter::box_texts() const {
    AssumptionTexts texts;
    for (const AssumptionInfo& info : assumption_infos)
        texts[static_cast<std::size_t>(info.box)] = view_.box_text(info.edit_name);
    return texts;
}

void FormPresenter::settings_changed(NumberSettings settings) {
    settings_ = std::move(settings);
    step_settings_.reset();
}

template <typename Work> void FormPresenter::handle(Work&& work) {
    std::string message;
    std::optional<std::size_t> rejected_box;
    try {
        std::forward<Work>(work)();
        enablesteps();
        enable_actions();
        view_.update_years(years());
        view_.set_score(practice_.score_text());
        return;
    } catch (const ConversionError& error) {
        message = error.message();
        rejected_box = error.box();
    } catch (const PolicyError& error) {
        message = error.message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    if (message.empty())
        message = unknown_error_message;
    // Reported outside the catch block, so that the exception is gone before
    // the dialog's event loop runs. The message may quote any box's text.
    std::vector<std::string> box_texts;
    for (const AssumptionInfo& info : assumption_infos)
        box_texts.push_back(view_.box_text(info.edit_name));
    report(message, {box_texts.begin(), box_texts.end()});
    // The box whose text was no number, ready to be typed again.
    if (rejected_box)
        view_.select_box(assumption_infos[*rejected_box].edit_name);
}

// One error at a time: the dialog runs an event loop of its own, and an error
// reported from inside it has no sound state to go on with.
void FormPresenter::report(std::string_view message, std::vector<std::string_view> typed_texts) {
    if (reporting_) {
        view_.end_program();
        return;
    }
    reporting_ = true;
    const DialogChoice answer =
        view_.ask({title_, error_dialog_text(message, std::move(typed_texts))});
    reporting_ = false;
    if (answer == DialogChoice::Abort)
        view_.end_program();
}

void FormPresenter::reset() {
    handle([this] {
        AssumptionTexts texts = box_texts();
        // A bad box is reported before a bad basis text, in the boxes' order.
        getdata(texts, settings_);
        BasisTexts basis_texts = basis_.texts();
        Basis basis = read_basis(basis_texts, settings_);
        now_.policy.reset(texts, settings_, basis);
        reset_basis_read_ = std::move(basis);
        reset_texts_ = std::move(texts);
        reset_basis_ = std::move(basis_texts);
        basis_changed(false);
        before_steps_.clear();
        steps_settings_.clear();
        if (step_settings_)
            steps_settings_.push_back(step_settings_);
        now_.recorder = WalkRecorder();
        now_.this_year.clear();
        practice_.restart();
        unmark_boxes();
        std::vector<std::pair<Amount, double>> funds;
        for (const Amount amount : refreshed_figures)
            funds.emplace_back(amount, state_value(amount, now_.policy.state()));
        const std::vector<ShownText> texts_shown =
            styled(reset_texts(now_.policy.state(), settings_), funds);
        const std::string changes = spoken_changes(changed(texts_shown));
        const Explanations explanations = explain_reset(now_.policy.state(), settings_, style_);
        for (const Explanation& explanation : explanations)
            now_.explained_by[index_of(explanation.amount)].reset();
        showtexts(texts_shown, explanations);
        reset_shown_ = now_.shown;
        reset_values_ = now_.values;
        view_.announce(changes);
        // Worked out only for a window that has been open: a Reset walks
        // the whole policy for it.
        if (profit_opened_)
            view_.update_profit(*profit_test_content());
    });
}

void FormPresenter::runstep(Step step) {
    if (practice_.under_way() ||
        (step == Step::PayPremium && practice_.year_limit_reached(now_.policy)))
        return;
    handle([this, step] {
        if (!step_settings_) {
            step_settings_ = std::make_shared<const NumberSettings>(settings_);
            steps_settings_.push_back(step_settings_);
        }
        const Policy::Position before = now_.policy.position();
        const StepResult result = now_.policy.run(step);
        StepUndo& undo =
            before_steps_.emplace_back(StepUndo{before.state,
                                                before.available,
                                                false,
                                                static_cast<std::uint32_t>(practice_.asked()),
                                                step_settings_.get(),
                                                {},
                                                {}});
        undo.recorded.step = step;
        if (step == Step::PayPremium)
            undo.this_year_before = std::make_unique<std::vector<StepResult>>(now_.this_year);
        try {
            if (step == Step::PayPremium)
                now_.this_year.clear();
            now_.this_year.push_back(result);
            practice_.clear_answers();
            if (!practice_.on() || !practice_.ask(result, now_.policy, settings_, style_))
                show_step(result);
        } catch (...) {
            take_back_last_step();
            throw;
        }
    });
}

// The step's texts as the window writes them, with the figures' tooltips;
// only now does it join the years so far, so that a step under way in
// practice gives nothing away there.
void FormPresenter::show_step(const StepResult& result) {
    StepUndo& undo = before_steps_.back();
    if (!undo.in_recorder) {
        undo.recorded = now_.recorder.add(step_of(result), result, now_.policy.state(), settings_);
        undo.in_recorder = true;
    }
    const std::vector<ShownText> texts_shown =
        styled(shown_texts(result, now_.policy.state(), settings_),
               shown_amounts(result, now_.policy.state()));
    const std::string changes = spoken_changes(changed(texts_shown));
    const Explanations explanations = explain(result, settings_, style_);
    for (const Explanation& explanation : explanations)
        now_.explained_by[index_of(explanation.amount)] = result;
    showtexts(texts_shown, explanations);
    view_.announce(changes);
}

// The texts in the window's style, each amount's value kept for a change of
// style; `values` are the texts' amounts in their order, the blanks after.
std::vector<ShownText> FormPresenter::styled(std::vector<ShownText> texts,
                                             const std::vector<std::pair<Amount, double>>& values) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i < values.size() && values[i].first == texts[i].amount) {
            now_.values[index_of(texts[i].amount)] = values[i].second;
            texts[i].text =
                styled_amount_text(texts[i].amount, values[i].second, settings_, style_);
        } else {
            now_.values[index_of(texts[i].amount)].reset();
        }
    }
    return texts;
}

void FormPresenter::answer_entered(std::string_view label) {
    if (!practice_.under_way())
        return;
    handle([this, label] {
        const std::span<const StepResult> earlier(now_.this_year.data(), now_.this_year.size() - 1);
        if (const std::optional<StepResult> done =
                practice_.check(label, now_.policy, earlier, settings_, style_))
            show_step(*done);
    });
}

void FormPresenter::show_me() {
    if (!practice_.may_show_me())
        return;
    handle([this] {
        if (const std::optional<StepResult> done = practice_.show_me(settings_, style_))
            show_step(*done);
    });
}

void FormPresenter::set_practice(bool on) {
    if (on == practice_.on())
        return;
    if (const std::optional<StepResult> under_way = practice_.turn(on))
        show_step(*under_way);
    set_style(on ? FigureStyle::Penny : stored_style_);
    enablesteps();
    enable_actions();
}

// Every amount on show written again in the style.
void FormPresenter::set_style(FigureStyle style) {
    style_ = style;
    view_.set_action_checked(FormAction::PennyFigures, style == FigureStyle::Penny);
    redraw_figures();
}

void FormPresenter::redraw_figures() {
    // Each explanation again, from the step that gave it.
    for (const AmountInfo& info : amount_infos) {
        const std::optional<StepResult>& result = now_.explained_by[index_of(info.amount)];
        if (!result || now_.shown[index_of(info.amount)].tooltip.empty())
            continue;
        for (const Explanation& explanation : explain(*result, settings_, style_))
            if (explanation.amount == info.amount &&
                explanation.text != now_.shown[index_of(info.amount)].tooltip) {
                now_.shown[index_of(info.amount)].tooltip = explanation.text;
                view_.set_tooltip(value_label_name(info.amount), explanation.text);
            }
    }
    for (const AmountInfo& info : amount_infos) {
        const std::optional<double>& value = now_.values[index_of(info.amount)];
        Shown& shown = now_.shown[index_of(info.amount)];
        if (!value || shown.text.empty())
            continue;
        std::string text = styled_amount_text(info.amount, *value, settings_, style_);
        if (text != shown.text) {
            shown.text = std::move(text);
            view_.set_text(value_label_name(info.amount), shown.text);
        }
    }
}

void FormPresenter::undo() {
    if (before_steps_.empty())
        return;
    handle([this] {
        restore_texts_before_last_step();
        take_back_last_step();
        practice_.clear_answers();
        for (const AmountInfo& info : amount_infos) {
            const Shown& shown = now_.shown[index_of(info.amount)];
            view_.set_text(value_label_name(info.amount), shown.text);
            view_.set_tooltip(value_label_name(info.amount), shown.tooltip);
        }
    });
}

// The last step taken back: where the policy stood, what the recorder noted
// of it, this year's results and the figures it asked with their answers.
void FormPresenter::take_back_last_step() {
    StepUndo& last = before_steps_.back();
    now_.policy.return_to(last.before());
    if (last.in_recorder)
        now_.recorder.take_back(std::move(last.recorded));
    practice_.take_back_to(last.asked_before);
    if (last.this_year_before)
        now_.this_year = std::move(*last.this_year_before);
    else if (!now_.this_year.empty())
        now_.this_year.pop_back();
    before_steps_.pop_back();
}

// The value texts the last step wrote, each as the latest step before it (or
// the Reset) left it: its text from the latest that wrote it, its tooltip from
// the latest that explained it or blanked it. Each step is run again on a copy
// of the policy from where it stood; each amount is written every year, so
// the search goes back about a year.
void FormPresenter::restore_texts_before_last_step() {
    Policy again = now_.policy;
    // What a step wrote, in the numbers it ran in and the style now in
    // force, with the values of its texts and its result, from which a
    // change of style writes them again.
    struct Written {
        std::vector<ShownText> texts;
        Explanations explanations;
        std::vector<std::pair<Amount, double>> values;
        StepResult result;
    };
    const auto written_by = [this, &again](const StepUndo& undo) {
        again.return_to(undo.before());
        const StepResult result = again.run(undo.recorded.step);
        Written written{shown_texts(result, again.state(), *undo.settings),
                        explain(result, *undo.settings, style_),
                        shown_amounts(result, again.state()), result};
        for (std::size_t i = 0; i < written.values.size(); ++i)
            written.texts[i].text = styled_amount_text(
                written.values[i].first, written.values[i].second, *undo.settings, style_);
        return written;
    };
    struct Wanted {
        Amount amount;
        bool text = true, tooltip = true;
    };
    std::vector<Wanted> wanted;
    const auto want = [&wanted](Amount amount) {
        if (std::none_of(wanted.begin(), wanted.end(),
                         [amount](const Wanted& w) { return w.amount == amount; }))
            wanted.push_back({amount});
    };
    {
        const Written last = written_by(before_steps_.back());
        for (const ShownText& shown : last.texts)
            want(shown.amount);
        for (const Explanation& explanation : last.explanations)
            want(explanation.amount);
    }
    const auto pending = [&wanted] {
        return std::any_of(wanted.begin(), wanted.end(),
                           [](const Wanted& w) { return w.text || w.tooltip; });
    };
    for (std::size_t i = before_steps_.size() - 1; i-- > 0 && pending();) {
        const Written written = written_by(before_steps_[i]);
        const std::vector<ShownText>& texts = written.texts;
        const Explanations& explanations = written.explanations;
        for (Wanted& w : wanted) {
            Shown& shown = now_.shown[index_of(w.amount)];
            const auto text = std::find_if(texts.begin(), texts.end(), [&](const ShownText& t) {
                return t.amount == w.amount;
            });
            const auto explained =
                std::find_if(explanations.begin(), explanations.end(),
                             [&](const Explanation& e) { return e.amount == w.amount; });
            if (w.tooltip && explained != explanations.end()) {
                shown.tooltip = explained->text;
                now_.explained_by[index_of(w.amount)] = written.result;
                w.tooltip = false;
            } else if (w.tooltip && text != texts.end() && text->text.empty()) {
                shown.tooltip.clear();
                now_.explained_by[index_of(w.amount)].reset();
                w.tooltip = false;
            }
            if (w.text && text != texts.end()) {
                shown.text = text->text;
                now_.values[index_of(w.amount)].reset();
                for (const auto& [amount, value] : written.values)
                    if (amount == w.amount)
                        now_.values[index_of(w.amount)] = value;
                w.text = false;
            }
        }
    }
    for (const Wanted& w : wanted) {
        Shown& shown = now_.shown[index_of(w.amount)];
        if (w.text) {
            shown.text = reset_shown_[index_of(w.amount)].text;
            now_.values[index_of(w.amount)] = reset_values_[index_of(w.amount)];
        }
        if (w.tooltip) {
            shown.tooltip = reset_shown_[index_of(w.amount)].tooltip;
            now_.explained_by[index_of(w.amount)].reset();
        }
    }
}

// Of the texts a step writes, those that differ from what the window shows.
std::vector<ShownText> FormPresenter::changed(const std::vector<ShownText>& texts) const {
    std::vector<ShownText> differ;
    for (const ShownText& shown : texts)
        if (shown.text != now_.shown[index_of(shown.amount)].text)
            differ.push_back(shown);
    return differ;
}

// The texts in the order the step writes them, then how each new amount came
// about as its label's tooltip. A blanked amount loses its explanation with it.
void FormPresenter::showtexts(const std::vector<ShownText>& texts,
                              const Explanations& explanations) {
    for (const ShownText& shown : texts) {
        Shown& now = now_.shown[index_of(shown.amount)];
        now.text = shown.text;
        view_.set_text(value_label_name(shown.amount), shown.text);
        if (shown.text.empty()) {
            now.tooltip.clear();
            view_.set_tooltip(value_label_name(shown.amount), {});
        }
    }
    for (const Explanation& explanation : explanations) {
        now_.shown[index_of(explanation.amount)].tooltip = explanation.text;
        view_.set_tooltip(value_label_name(explanation.amount), explanation.text);
    }
}

// The buttons' enabled states are the policy's steps that may run now; Reset
// may always run. The focus goes to the button of the next step, or to Reset
// when none is left, before any button is disabled: a toolkit moves the focus
// on from a button that is disabled, into a box with its text selected, where
// the next key the user presses to go on would replace it.
void FormPresenter::enablesteps() {
    if (practice_.on())
        view_.set_enabled(show_me_button_name, practice_.may_show_me());
    if (practice_.under_way()) {
        // Before any button is disabled: the focus to the answer box that
        // wants an answer.
        practice_.focus_answer();
        for (const Step step : all_steps)
            view_.set_enabled(step_button_name(step), false);
        return;
    }
    StepSet available = now_.policy.available();
    if (practice_.year_limit_reached(now_.policy))
        available = available.without(Step::PayPremium);
    std::string_view next = reset_button_name;
    for (const Step step : all_steps) {
        if (available.contains(step)) {
            view_.set_enabled(step_button_name(step), true);
            if (next == reset_button_name)
                next = step_button_name(step);
        }
    }
    view_.set_focus(next);
    for (const Step step : all_steps)
        if (!available.contains(step))
            view_.set_enabled(step_button_name(step), false);
}

bool FormPresenter::available(FormAction action) const {
    switch (action) {
    case FormAction::SaveReport:
    case FormAction::CopyWalk:
    case FormAction::ProfitTest:
        return reset_texts_.has_value();
    case FormAction::Undo:
        return !before_steps_.empty();
    case FormAction::ZoomIn:
        return zoom_ < fitting_zoom_;
    case FormAction::ZoomOut:
        return zoom_ > smallest_zoom;
    case FormAction::ActualSize:
    case FormAction::YearsSoFar:
    case FormAction::OpenPolicy:
    case FormAction::SavePolicy:
    case FormAction::Basis:
        return true;
    case FormAction::PennyFigures:
        return true;
    case FormAction::Practice:
    case FormAction::SaveExercise:
        return view_.offers_practice();
    case FormAction::SaveResults:
        return view_.offers_practice() && !score_text().empty();
    }
    return false;
}

void FormPresenter::enable_actions() {
    for (const ActionInfo& info : form_actions)
        view_.set_action_enabled(info.action, available(info.action));
}

void FormPresenter::act(FormAction action) {
    if (reporting_ || !available(action))
        return; // nothing runs behind the error dialog
    switch (action) {
    case FormAction::SaveReport:
        save_report();
        break;
    case FormAction::CopyWalk:
        view_.copy_to_clipboard(walk_text().value());
        break;
    case FormAction::Undo:
        undo();
        break;
    case FormAction::YearsSoFar:
        view_.show_years(years());
        break;
    case FormAction::OpenPolicy: {
        const std::array<SaveType, 1> types{policy_save_type};
        if (const std::optional<std::string> path = view_.ask_open_path(types))
            open_policy_path(*path);
        break;
    }
    case FormAction::SavePolicy:
        save_policy();
        break;
    case FormAction::Basis:
        basis_note_ = basis_content().note;
        view_.show_basis(basis_content());
        break;
    case FormAction::ProfitTest:
        profit_opened_ = true;
        view_.show_profit(*profit_test_content());
        break;
    case FormAction::ZoomIn:
        set_zoom(zoom_ + zoom_step);
        break;
    case FormAction::ZoomOut:
        set_zoom(zoom_ - zoom_step);
        break;
    case FormAction::ActualSize:
        set_zoom(100); // or the largest that fits, where the design does not
        break;
    case FormAction::Practice:
        set_practice(!practice_.on());
        break;
    case FormAction::PennyFigures:
        stored_style_ = style_ == FigureStyle::Penny ? FigureStyle::Design : FigureStyle::Penny;
        view_.store_penny_figures(stored_style_ == FigureStyle::Penny);
        set_style(stored_style_);
        break;
    case FormAction::SaveResults:
        save_results();
        break;
    case FormAction::SaveExercise:
        save_exercise();
        break;
    }
}

void FormPresenter::set_zoom(int percent) {
    const int zoom = std::clamp(percent, smallest_zoom, fitting_zoom_);
    if (zoom != zoom_) {
        zoom_ = zoom;
        view_.set_zoom(zoom_);
    }
    enable_actions();
}

// A name ending in ".xlsx", in any case ("P.XLSX"), is saved as the
// workbook, any other as the report. The workbook, as the table tool makes it, needs the policy to
// have run its term; without it the policy's own message says why.
void FormPresenter::save_report() {
    std::vector<SaveType> types{report_type};
    const bool workbook = workbook_writer_available;
    if (workbook)
        types.push_back(workbook_type);
    const std::optional<std::string> path = view_.ask_save_path(suggested_report_name, types);
    if (!path)
        return;
    std::string document;
    std::string_view what = "report";
    if (workbook && names_workbook(*path)) {
        what = "workbook";
        std::variant<std::string, WorkbookFailure> made =
            policy_workbook(*reset_texts_, default_risk_discount_text(settings_), false, settings_,
                            *path, reset_basis_read_);
        if (const WorkbookFailure* failure = std::get_if<WorkbookFailure>(&made)) {
            // The workbook was never made: no fault of the file's.
            const std::vector<std::string_view> typed(reset_texts_->begin(), reset_texts_->end());
            report(failure->policy_error ? failure->message
                                         : "Cannot make the workbook: " + failure->message,
                   typed);
            return;
        }
        document = std::move(std::get<std::string>(made));
    } else {
        document = report_page().value();
    }
    if (const std::optional<std::string> failed = replace_file(*path, document))
        report("Cannot save the " + std::string(what) + " to \"" + *path + "\": " + *failed,
               {*path});
}

// ---- The policy file ------------------------------------------------------

void FormPresenter::open_policy(std::string_view name, std::string_view bytes) {
    open_read(name, read_exercise_file(bytes, settings_));
}

void FormPresenter::open_policy_path(const std::string& path) {
    open_read(path, open_exercise_file(path, settings_));
}

void FormPresenter::open_policy_too_large(std::string_view name) {
    open_read(name, ExerciseRead{PolicyFileError{
                        "the file is larger than " +
                            std::to_string(policy_file_max_bytes / (1024 * 1024)) + " MB",
                        std::nullopt, std::nullopt}});
}

// Nothing is pressed: the boxes and the Basis window take the file's texts,
// and the policy and its figures wait for Reset.
void FormPresenter::open_read(std::string_view name, const ExerciseRead& read) {
    if (const PolicyFileError* error = std::get_if<PolicyFileError>(&read)) {
        // A file's name is the user's; the link's is ours.
        std::vector<std::string_view> typed;
        if (name != policy_link_name)
            typed.push_back(name);
        report("Cannot open the policy \"" + std::string(name) + "\": " + error->text(), typed);
        return;
    }
    const ExerciseFile& file = std::get<ExerciseFile>(read);
    const PolicyTexts& texts = file.policy;
    for (const AssumptionInfo& info : assumption_infos)
        view_.set_box_text(info.edit_name, texts.boxes[static_cast<std::size_t>(info.box)]);
    basis_ = BasisForm(texts.basis);
    show_replaced_boxes();
    for (const AssumptionInfo& info : assumption_infos)
        show_box_state(info);
    basis_changed(true);
    // An exercise is practised from the next Reset, with its own options.
    if (file.exercise && view_.offers_practice()) {
        set_practice(false);
        set_practice(true);
        practice_.open_exercise(*file.exercise);
        enablesteps();
        practice_.show_exercise_message();
    } else if (practice_.exercise()) {
        // A policy of its own: the exercise is over, and practice, if it
        // goes on, asks every figure for the whole term.
        practice_.close_exercise();
        enablesteps();
    }
}

// ---- Practice's documents -------------------------------------------------

std::optional<std::string> FormPresenter::results_page() const {
    if (!reset_texts_)
        return std::nullopt;
    return practice_.results_page(*reset_texts_, settings_, style_);
}

std::optional<std::string> FormPresenter::exercise_text() const {
    std::variant<std::string, PolicyFileError> written =
        write_exercise_file({box_texts(), basis_.texts()}, practice_.exercise_to_save(), settings_);
    if (std::string* text = std::get_if<std::string>(&written))
        return std::move(*text);
    return std::nullopt;
}

void FormPresenter::save_results() {
    const std::array<SaveType, 1> types{results_save_type};
    const std::optional<std::string> path = view_.ask_save_path(suggested_results_name, types);
    if (!path)
        return;
    if (const std::optional<std::string> failed = replace_file(*path, results_page().value()))
        report("Cannot save the results to \"" + *path + "\": " + *failed);
}

void FormPresenter::save_exercise() {
    std::variant<std::string, PolicyFileError> written =
        write_exercise_file({box_texts(), basis_.texts()}, practice_.exercise_to_save(), settings_);
    if (const PolicyFileError* error = std::get_if<PolicyFileError>(&written)) {
        report(error->text());
        return;
    }
    const std::array<SaveType, 1> types{exercise_save_type};
    const std::optional<std::string> path = view_.ask_save_path(suggested_exercise_name, types);
    if (!path)
        return;
    if (const std::optional<std::string> failed =
            replace_file(*path, std::get<std::string>(written)))
        report("Cannot save the exercise to \"" + *path + "\": " + *failed);
}

std::optional<std::string> FormPresenter::policy_text() const {
    std::variant<std::string, PolicyFileError> written =
        write_policy_file({box_texts(), basis_.texts()}, settings_);
    if (std::string* text = std::get_if<std::string>(&written))
        return std::move(*text);
    return std::nullopt;
}

void FormPresenter::open_policy_link(std::string_view fragment) {
    if (!carries_policy(fragment))
        return;
    if (const std::optional<std::string> bytes = policy_link_bytes(fragment))
        open_policy(policy_link_name, *bytes);
    else
        open_read(policy_link_name,
                  PolicyFileError{"the link is cut short or altered: its policy is not "
                                  "base64url text",
                                  std::nullopt, std::nullopt});
}

// An exercise open in practice goes with its policy, so that the link
// posts the exercise.
void FormPresenter::copy_policy_link(std::string_view address) {
    std::variant<std::string, PolicyFileError> written =
        practice_.exercise()
            ? write_exercise_file({box_texts(), basis_.texts()}, *practice_.exercise(), settings_)
            : write_policy_file({box_texts(), basis_.texts()}, settings_);
    if (const PolicyFileError* error = std::get_if<PolicyFileError>(&written)) {
        report(error->text());
        return;
    }
    view_.copy_to_clipboard(policy_link(address, std::get<std::string>(written)));
}

// The texts are checked before the user is asked where to save them.
void FormPresenter::save_policy() {
    std::variant<std::string, PolicyFileError> written =
        write_policy_file({box_texts(), basis_.texts()}, settings_);
    if (const PolicyFileError* error = std::get_if<PolicyFileError>(&written)) {
        report(error->text());
        return;
    }
    const std::array<SaveType, 1> types{policy_save_type};
    const std::optional<std::string> path = view_.ask_save_path(suggested_policy_name, types);
    if (!path)
        return;
    if (const std::optional<std::string> failed =
            replace_file(*path, std::get<std::string>(written)))
        report("Cannot save the policy to \"" + *path + "\": " + *failed, {*path});
}

// ---- The Basis window -----------------------------------------------------

BasisContent FormPresenter::basis_content() const {
    BasisContent content = basis_.content();
    if (reset_basis_ && *reset_basis_ != basis_.texts())
        content.note = changed_basis_note;
    return content;
}

// After every edit: the boxes it replaces, then the window's content (all
// of it, or only its note when the user is typing a text in it).
void FormPresenter::basis_changed(bool resend) {
    show_replaced_boxes();
    BasisContent content = basis_content();
    if (resend) {
        basis_note_ = content.note;
        view_.update_basis(content);
    } else if (content.note != basis_note_) {
        basis_note_ = content.note;
        view_.set_basis_note(basis_note_);
    }
}

void FormPresenter::edit_year(std::size_t row, YearColumn column, std::string text) {
    basis_.set_year_text(row, column, std::move(text));
    basis_changed(false);
}

void FormPresenter::add_year() {
    basis_.add_year();
    basis_changed(true);
}

void FormPresenter::remove_year() {
    basis_.remove_year();
    basis_changed(true);
}

void FormPresenter::choose_penalty(SurrenderPenalty::Kind kind) {
    basis_.choose_penalty(kind);
    basis_changed(true);
}

void FormPresenter::edit_penalty(std::string text) {
    basis_.set_penalty_text(std::move(text));
    basis_changed(false);
}

void FormPresenter::choose_death_benefit(DeathBenefitForm form) {
    basis_.choose_death_benefit(form);
    basis_changed(true);
}

void FormPresenter::choose_mortality(MortalityChoice choice) {
    basis_.choose_mortality(choice);
    basis_changed(true);
}

void FormPresenter::edit_all_ages(std::string text) {
    basis_.set_all_ages_text(std::move(text));
    basis_changed(false);
}

void FormPresenter::edit_age(std::size_t row, AgeColumn column, std::string text) {
    basis_.set_age_text(row, column, std::move(text));
    basis_changed(false);
}

void FormPresenter::add_age() {
    basis_.add_age();
    basis_changed(true);
}

void FormPresenter::remove_age(std::size_t row) {
    basis_.remove_age(row);
    basis_changed(true);
}

void FormPresenter::paste_ages(std::string_view text) {
    std::string message;
    try {
        basis_.paste_ages(text);
        basis_changed(true);
        return;
    } catch (const BasisError& error) {
        message = error.message();
    }
    report(message);
}

std::optional<std::string> FormPresenter::report_page() const {
    if (!reset_texts_)
        return std::nullopt;
    const ReportContent content = report_content(
        *reset_texts_, default_risk_discount_text(settings_), false, settings_, reset_basis_read_);
    return html_report(content, settings_);
}

std::optional<std::string> FormPresenter::walk_text() const {
    if (!reset_texts_)
        return std::nullopt;
    return tab_separated_text(walk_policy(*reset_texts_, settings_, {}, reset_basis_read_).rows,
                              settings_);
}

std::optional<ProfitContent> FormPresenter::profit_test_content() const {
    if (!reset_texts_)
        return std::nullopt;
    return profit_content(*reset_texts_, reset_basis_read_, settings_);
}

TextTable FormPresenter::years() const {
    return years_table(now_.recorder, settings_, style_);
}

} // namespace unitfund
