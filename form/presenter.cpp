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
    // The largest zoom at which the window, framed, still fits the area: no
    // zoom goes past it, so that every control stays on the screen.
    fitting_zoom_ = smallest_zoom;
    for (int zoom = largest_zoom; zoom > smallest_zoom; zoom -= zoom_step)
        if (zoomed(window_design.width, zoom) + frame_width <= area_width &&
            zoomed(window_design.height, zoom) + frame_height <= area_height) {
            fitting_zoom_ = zoom;
            break;
        }
    set_zoom(fitted_zoom(area_width, area_height, frame_width, frame_height));
}

void FormPresenter::click(std::string_view button) {
    if (button == reset_button_name)
        reset();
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
    // the dialog's event loop runs.
    report(message);
    // The box whose text was no number, ready to be typed again.
    if (rejected_box)
        view_.select_box(assumption_infos[*rejected_box].edit_name);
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
        now_.recorder = WalkRecorder();
        unmark_boxes();
        const std::vector<ShownText> texts_shown = reset_texts(now_.policy.state(), settings_);
        const std::string changes = spoken_changes(changed(texts_shown));
        showtexts(texts_shown, explain_reset(now_.policy.state(), settings_));
        reset_shown_ = now_.shown;
        view_.announce(changes);
    });
}

void FormPresenter::runstep(Step step) {
    handle([this, step] {
        if (!step_settings_)
            step_settings_ = std::make_shared<const NumberSettings>(settings_);
        StepUndo undo{now_.policy.position(), step_settings_, {}};
        const StepResult result = now_.policy.run(step);
        try {
            undo.recorded = now_.recorder.add(step, result, now_.policy.state(), settings_);
            before_steps_.push_back(std::move(undo));
        } catch (...) {
            now_.policy.return_to(undo.before);
            throw;
        }
        const std::vector<ShownText> texts_shown =
            shown_texts(result, now_.policy.state(), settings_);
        const std::string changes = spoken_changes(changed(texts_shown));
        showtexts(texts_shown, explain(result, settings_));
        view_.announce(changes);
    });
}

void FormPresenter::undo() {
    if (before_steps_.empty())
        return;
    handle([this] {
        restore_texts_before_last_step();
        StepUndo& last = before_steps_.back();
        now_.policy.return_to(last.before);
        now_.recorder.take_back(std::move(last.recorded));
        before_steps_.pop_back();
        for (const AmountInfo& info : amount_infos) {
            const Shown& shown = now_.shown[index_of(info.amount)];
            view_.set_text(value_label_name(info.amount), shown.text);
            view_.set_tooltip(value_label_name(info.amount), shown.tooltip);
        }
    });
}

// The value texts the last step wrote, each as the latest step before it (or
// the Reset) left it: its text from the latest that wrote it, its tooltip from
// the latest that explained it or blanked it. Each step is run again on a copy
// of the policy from where it stood; each amount is written every year, so
// the search goes back about a year.
void FormPresenter::restore_texts_before_last_step() {
    Policy again = now_.policy;
    const auto written_by = [&again](const StepUndo& undo) {
        again.return_to(undo.before);
        const StepResult result = again.run(undo.recorded.step);
        return std::pair(shown_texts(result, again.state(), *undo.settings),
                         explain(result, *undo.settings));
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
        const auto [texts, explanations] = written_by(before_steps_.back());
        for (const ShownText& shown : texts)
            want(shown.amount);
        for (const Explanation& explanation : explanations)
            want(explanation.amount);
    }
    const auto pending = [&wanted] {
        return std::any_of(wanted.begin(), wanted.end(),
                           [](const Wanted& w) { return w.text || w.tooltip; });
    };
    for (std::size_t i = before_steps_.size() - 1; i-- > 0 && pending();) {
        const auto [texts, explanations] = written_by(before_steps_[i]);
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
                w.tooltip = false;
            } else if (w.tooltip && text != texts.end() && text->text.empty()) {
                shown.tooltip.clear();
                w.tooltip = false;
            }
            if (w.text && text != texts.end()) {
                shown.text = text->text;
                w.text = false;
            }
        }
    }
    for (const Wanted& w : wanted) {
        Shown& shown = now_.shown[index_of(w.amount)];
        if (w.text)
            shown.text = reset_shown_[index_of(w.amount)].text;
        if (w.tooltip)
            shown.tooltip = reset_shown_[index_of(w.amount)].tooltip;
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
        return zoom_ < fitting_zoom_;
    case FormAction::ZoomOut:
        return zoom_ > smallest_zoom;
    case FormAction::ActualSize:
    case FormAction::YearsSoFar:
    case FormAction::OpenPolicy:
    case FormAction::SavePolicy:
    case FormAction::Basis:
        return true;
    }
    return false;
}

void FormPresenter::enable_actions() {
    for (const ActionInfo& info : form_actions)
        view_.set_action_enabled(info.action, available(info.action));
}

void FormPresenter::act(FormAction action) {
    if (!available(action))
        return;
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
    case FormAction::ZoomIn:
        set_zoom(zoom_ + zoom_step);
        break;
    case FormAction::ZoomOut:
        set_zoom(zoom_ - zoom_step);
        break;
    case FormAction::ActualSize:
        set_zoom(100); // or the largest that fits, where the design does not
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
        std::variant<std::string, WorkbookFailure> workbook =
            policy_workbook(*reset_texts_, default_risk_discount_text(settings_), false, settings_,
                            *path, reset_basis_read_);
        if (const WorkbookFailure* failure = std::get_if<WorkbookFailure>(&workbook)) {
            // The workbook was never made: no fault of the file's.
            report(failure->policy_error ? failure->message
                                         : "Cannot make the workbook: " + failure->message);
            return;
        }
        document = std::move(std::get<std::string>(workbook));
    } else {
        document = report_page().value();
    }
    if (const std::optional<std::string> failed = replace_file(*path, document))
        report("Cannot save the " + std::string(what) + " to \"" + *path + "\": " + *failed);
}

// ---- The policy file ------------------------------------------------------

void FormPresenter::open_policy(std::string_view name, std::string_view bytes) {
    open_read(name, read_policy_file(bytes, settings_));
}

void FormPresenter::open_policy_path(const std::string& path) {
    open_read(path, open_policy_file(path, settings_));
}

void FormPresenter::open_policy_too_large(std::string_view name) {
    open_read(name,
              PolicyFileError{"the file is larger than " +
                                  std::to_string(policy_file_max_bytes / (1024 * 1024)) + " MB",
                              std::nullopt, std::nullopt});
}

// Nothing is pressed: the boxes and the Basis window take the file's texts,
// and the policy and its figures wait for Reset.
void FormPresenter::open_read(std::string_view name, const PolicyFileRead& read) {
    if (const PolicyFileError* error = std::get_if<PolicyFileError>(&read)) {
        report("Cannot open the policy \"" + std::string(name) + "\": " + error->text());
        return;
    }
    const PolicyTexts& texts = std::get<PolicyTexts>(read);
    for (const AssumptionInfo& info : assumption_infos)
        view_.set_box_text(info.edit_name, texts.boxes[static_cast<std::size_t>(info.box)]);
    basis_ = BasisForm(texts.basis);
    show_replaced_boxes();
    for (const AssumptionInfo& info : assumption_infos)
        show_box_state(info);
    basis_changed(true);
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

void FormPresenter::copy_policy_link(std::string_view address) {
    std::variant<std::string, PolicyFileError> written =
        write_policy_file({box_texts(), basis_.texts()}, settings_);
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
        report("Cannot save the policy to \"" + *path + "\": " + *failed);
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

TextTable FormPresenter::years() const {
    return years_table(now_.recorder, settings_);
}

} // namespace unitfund
