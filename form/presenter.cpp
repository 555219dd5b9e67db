#include "form/presenter.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

#include "model/errors.h"
#include "model/profit_test.h"
#include "report/html_report.h"
#include "report/replace_file.h"
#include "report/table_text.h"
#include "report/walk.h"
#include "report/workbook.h"
#include "texts/error_message.h"

namespace unitfund {

namespace {

// What the save dialog offers: the report first, then the workbook where
// this build writes it.
constexpr std::string_view suggested_report_name = "policy.html";
constexpr SaveType report_type = {"HTML report", {"html", "htm"}};
constexpr SaveType workbook_type = {"Workbook", {"xlsx", ""}};

std::size_t index_of(Amount amount) {
    return static_cast<std::size_t>(amount);
}

} // namespace

FormPresenter::FormPresenter(FormView& view, NumberSettings settings, std::string title)
    : view_(view)
    , settings_(std::move(settings))
    , title_(std::move(title)) {
    for (const AmountInfo& info : amount_infos)
        now_.shown[index_of(info.amount)].text = find_control(value_label_name(info.amount))->text;
}

void FormPresenter::start() {
    // Each box holds its default text in the user's own numbers ("0,5" where
    // the decimal separator is ","), so the defaults read in every locale.
    const AssumptionTexts defaults = default_assumption_texts(settings_.decimal_separator);
    for (const AssumptionInfo& info : assumption_infos)
        view_.set_box_text(info.edit_name, defaults[static_cast<std::size_t>(info.box)]);
    showtexts({}, explain_start());
    view_.set_enabled(reset_button_name, true);
    for (const Step step : all_steps)
        view_.set_enabled(step_button_name(step), false);
    enable_actions();
}

void FormPresenter::fit_to(int area_width, int area_height, int frame_width, int frame_height) {
    set_zoom(fitted_zoom(area_width, area_height, frame_width, frame_height));
}

void FormPresenter::click(std::string_view button) {
    if (reporting_)
        return; // nothing runs behind the error dialog
    if (button == reset_button_name)
        reset();
    else if (const std::optional<Step> step = step_of_button(button))
        runstep(*step);
}

void FormPresenter::box_edited(std::string_view box) {
    if (!reset_texts_)
        return;
    for (const AssumptionInfo& info : assumption_infos) {
        if (info.edit_name != box)
            continue;
        const bool changed =
            view_.box_text(box) != (*reset_texts_)[static_cast<std::size_t>(info.box)];
        view_.set_marked(box, changed);
        view_.set_tooltip(box, changed ? std::string(changed_box_tooltip) : std::string());
    }
}

void FormPresenter::unmark_boxes() {
    for (const AssumptionInfo& info : assumption_infos) {
        view_.set_marked(info.edit_name, false);
        view_.set_tooltip(info.edit_name, {});
    }
}

void FormPresenter::settings_changed(NumberSettings settings) {
    settings_ = std::move(settings);
}

template <typename Work> void FormPresenter::handle(Work&& work) {
    std::string message;
    std::optional<std::size_t> rejected_box;
    try {
        std::forward<Work>(work)();
        enablesteps();
        enable_actions();
        view_.update_years(years());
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
        AssumptionTexts texts;
        for (const AssumptionInfo& info : assumption_infos)
            texts[static_cast<std::size_t>(info.box)] = view_.box_text(info.edit_name);
        now_.policy.reset(texts, settings_);
        reset_texts_ = std::move(texts);
        before_steps_.clear();
        now_.recorder = WalkRecorder();
        unmark_boxes();
        showtexts(reset_texts(now_.policy.state(), settings_),
                  explain_reset(now_.policy.state(), settings_));
    });
}

void FormPresenter::runstep(Step step) {
    handle([this, step] {
        Moment before = now_;
        const StepResult result = now_.policy.run(step);
        before_steps_.push_back(std::move(before));
        now_.recorder.add(step, result, now_.policy.state(), settings_);
        showtexts(shown_texts(result, now_.policy.state(), settings_), explain(result, settings_));
    });
}

void FormPresenter::undo() {
    if (before_steps_.empty())
        return;
    handle([this] {
        now_ = std::move(before_steps_.back());
        before_steps_.pop_back();
        for (const AmountInfo& info : amount_infos) {
            const Shown& shown = now_.shown[index_of(info.amount)];
            view_.set_text(value_label_name(info.amount), shown.text);
            view_.set_tooltip(value_label_name(info.amount), shown.tooltip);
        }
    });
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
    const StepSet available = now_.policy.available();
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
        return reset_texts_.has_value();
    case FormAction::Undo:
        return !before_steps_.empty();
    case FormAction::ZoomIn:
        return zoom_ < largest_zoom;
    case FormAction::ZoomOut:
        return zoom_ > smallest_zoom;
    case FormAction::ActualSize:
    case FormAction::YearsSoFar:
        return true;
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
    case FormAction::ZoomIn:
        set_zoom(zoom_ + zoom_step);
        break;
    case FormAction::ZoomOut:
        set_zoom(zoom_ - zoom_step);
        break;
    case FormAction::ActualSize:
        set_zoom(100);
        break;
    }
}

void FormPresenter::set_zoom(int percent) {
    const int zoom = std::clamp(percent, smallest_zoom, largest_zoom);
    if (zoom != zoom_) {
        zoom_ = zoom;
        view_.set_zoom(zoom_);
    }
    enable_actions();
}

// A name ending in ".xlsx" is saved as the workbook, any other as the
// report. The workbook, as the table tool makes it, needs the policy to have
// run its term; without it the policy's own message says why.
void FormPresenter::save_report() {
    std::vector<SaveType> types{report_type};
    if (workbook_writer_available)
        types.push_back(workbook_type);
    const std::optional<std::string> path = view_.ask_save_path(suggested_report_name, types);
    if (!path)
        return;
    std::string document;
    std::string_view what = "report";
    if (workbook_writer_available && path->ends_with(".xlsx")) {
        what = "workbook";
        std::variant<std::string, WorkbookFailure> workbook =
            policy_workbook(*reset_texts_, default_risk_discount_text(settings_), false, settings_);
        if (const WorkbookFailure* failure = std::get_if<WorkbookFailure>(&workbook)) {
            const std::vector<std::string_view> typed(reset_texts_->begin(), reset_texts_->end());
            report(failure->policy_error
                       ? failure->message
                       : "Cannot save the workbook to \"" + *path + "\": " + failure->message,
                   failure->policy_error ? typed : std::vector<std::string_view>{*path});
            return;
        }
        document = std::move(std::get<std::string>(workbook));
    } else {
        document = report_page().value();
    }
    if (const std::optional<std::string> failed = replace_file(*path, document))
        report("Cannot save the " + std::string(what) + " to \"" + *path + "\": " + *failed,
               {*path});
}

std::optional<std::string> FormPresenter::report_page() const {
    if (!reset_texts_)
        return std::nullopt;
    const ReportContent content =
        report_content(*reset_texts_, default_risk_discount_text(settings_), false, settings_);
    return html_report(content, settings_);
}

std::optional<std::string> FormPresenter::walk_text() const {
    if (!reset_texts_)
        return std::nullopt;
    return tab_separated_text(walk_policy(*reset_texts_, settings_).rows, settings_);
}

TextTable FormPresenter::years() const {
    return years_table(now_.recorder, settings_);
}

} // namespace unitfund
