#include "form/presenter.h"

#include <exception>
#include <utility>

#include "form/layout.h"
#include "model/errors.h"
#include "model/profit_test.h"
#include "report/html_report.h"
#include "report/page_language.h"
#include "report/replace_file.h"
#include "report/table_text.h"
#include "report/walk.h"
#include "texts/error_message.h"

namespace unitfund {

namespace {

// What the save dialog offers first.
constexpr std::string_view suggested_report_name = "policy.html";

} // namespace

FormPresenter::FormPresenter(FormView& view, NumberSettings settings, std::string title)
    : view_(view)
    , settings_(std::move(settings))
    , title_(std::move(title)) {}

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
    for (const ActionInfo& action : form_actions)
        view_.set_action_enabled(action.action, false);
}

void FormPresenter::click(std::string_view button) {
    if (button == reset_button_name)
        reset();
    else if (const std::optional<Step> step = step_of_button(button))
        runstep(*step);
}

void FormPresenter::settings_changed(NumberSettings settings) {
    settings_ = std::move(settings);
}

template <typename Work> void FormPresenter::handle(Work&& work) {
    std::string message;
    try {
        std::forward<Work>(work)();
        enablesteps();
        return;
    } catch (const PolicyError& error) {
        message = error.message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    // Reported outside the catch block, so that the exception is gone before
    // the dialog's event loop runs.
    report(message);
}

// One error at a time: the dialog runs an event loop of its own, and an error
// reported from inside it has no sound state to go on with.
void FormPresenter::report(std::string_view message) {
    if (reporting_) {
        view_.end_program();
        return;
    }
    reporting_ = true;
    const DialogChoice answer = view_.ask({title_, error_dialog_text(message)});
    reporting_ = false;
    if (answer == DialogChoice::Abort)
        view_.end_program();
}

void FormPresenter::reset() {
    handle([this] {
        AssumptionTexts texts;
        for (const AssumptionInfo& info : assumption_infos)
            texts[static_cast<std::size_t>(info.box)] = view_.box_text(info.edit_name);
        policy_.reset(texts, settings_);
        reset_texts_ = std::move(texts);
        for (const ActionInfo& action : form_actions)
            view_.set_action_enabled(action.action, true);
        showtexts(reset_texts(policy_.state(), settings_),
                  explain_reset(policy_.state(), settings_));
    });
}

void FormPresenter::runstep(Step step) {
    handle([this, step] {
        const StepResult result = policy_.run(step);
        showtexts(shown_texts(result, policy_.state(), settings_), explain(result, settings_));
    });
}

// The texts in the order the step writes them, then how each new amount came
// about as its label's tooltip. A blanked amount loses its explanation with it.
void FormPresenter::showtexts(const std::vector<ShownText>& texts,
                              const Explanations& explanations) {
    for (const ShownText& shown : texts) {
        view_.set_text(value_label_name(shown.amount), shown.text);
        if (shown.text.empty())
            view_.set_tooltip(value_label_name(shown.amount), {});
    }
    for (const Explanation& explanation : explanations)
        view_.set_tooltip(value_label_name(explanation.amount), explanation.text);
}

// The buttons' enabled states are the policy's steps that may run now; Reset
// may always run. The focus goes to the button of the next step, or to Reset
// when none is left, before any button is disabled: a toolkit moves the focus
// on from a button that is disabled, into a box with its text selected, where
// the next key the user presses to go on would replace it.
void FormPresenter::enablesteps() {
    const StepSet available = policy_.available();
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

void FormPresenter::act(FormAction action) {
    if (!reset_texts_)
        return;
    if (action == FormAction::SaveReport)
        save_report();
    else if (const std::optional<std::string> text = walk_text())
        view_.copy_to_clipboard(*text);
}

void FormPresenter::save_report() {
    const std::optional<std::string> path = view_.ask_save_path(suggested_report_name);
    if (!path)
        return;
    if (const std::optional<std::string> failed = replace_file(*path, report_page().value()))
        report("Cannot save the report to \"" + *path + "\": " + *failed);
}

std::optional<std::string> FormPresenter::report_page() const {
    if (!reset_texts_)
        return std::nullopt;
    const ReportContent content = report_content(
        *reset_texts_, default_risk_discount_text(settings_), false, settings_);
    return html_report(content, settings_, messages_language());
}

std::optional<std::string> FormPresenter::walk_text() const {
    if (!reset_texts_)
        return std::nullopt;
    return tab_separated_text(walk_policy(*reset_texts_, settings_).rows, settings_);
}

} // namespace unitfund
