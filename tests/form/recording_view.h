// A view that records what the presenter tells it, for the presenter's tests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "form/layout.h"
#include "form/presenter.h"
#include "form/view.h"
#include "support/uk_settings.h"

namespace unitfund::testing_support {

// Holds every control's state as the presenter left it, and a log of the
// calls in order ("text unitlabel £475", "enable Button7", "focus Button7").
class RecordingView : public FormView {
public:
    // boxes holds each edit box's text, which box_text reads back; texts holds the last text each
    // label was given, and tooltips each control's last tooltip. The std::less<> comparator lets
    // lookups take a std::string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> boxes, texts, tooltips;
    // The buttons currently enabled; set_enabled adds and removes names, so a button enabled twice
    // is listed once.
    std::set<std::string, std::less<>> enabled;
    std::set<FormAction> actions;
    // The last control given the focus by set_focus, select_box or select_answer; press clicks
    // whatever this names.
    std::string focus;
    // Only set_text, set_enabled, set_focus and set_answer_box write to this log.
    std::vector<std::string> log;
    std::vector<ErrorDialogContent> dialogs;
    // Returned by ask for every dialog, so a test sets it before the action that raises one.
    DialogChoice answer = DialogChoice::Ok;
    std::function<void()> while_dialog_up; // runs as if from the dialog's own event loop
    int ended = 0;
    std::optional<std::string> save_path;
    std::vector<SaveType> save_types;
    std::vector<std::string> clipboard;
    std::set<std::string, std::less<>> marked;
    std::string selected_box;
    int zoom = 100;
    // show_years fills years_shown and update_years fills years_updated, so a test can tell the
    // first display from a later refresh; the basis and profit pairs below work the same way.
    std::optional<TextTable> years_shown, years_updated;
    std::optional<std::string> open_path;
    std::vector<SaveType> open_types;
    std::optional<BasisContent> basis_shown, basis_updated;
    std::vector<std::string> basis_notes;
    std::vector<std::string> announced;
    // A test clears profit_updated with reset() and then checks that it stays empty, to show an
    // action did not refresh the window.
    std::optional<ProfitContent> profit_shown, profit_updated;
    // Practice: what each answer box holds (a box is in `answer_boxes` while
    // open), the mark and note beside each figure, and the rest it is told.
    bool practice = true;
    // Each answer box's text, emptied when the box opens and kept when it closes; answer_text
    // gives an empty string for a label never opened.
    std::map<std::string, std::string, std::less<>> answers;
    std::set<std::string, std::less<>> answer_boxes;
    std::map<std::string, std::pair<AnswerMark, std::string>, std::less<>> marks;
    std::set<FormAction> checked;
    std::string score;
    bool practice_button = false;
    std::vector<std::pair<std::string, std::string>> messages;
    // penny_writes counts every store_penny_figures call, so a test sees a write even when it
    // leaves penny_stored unchanged.
    bool penny_stored = false;
    int penny_writes = 0;

    // Seeds texts with each Value control's text from the layout, so such a label has an entry
    // before the presenter first sets it.
    RecordingView() {
        for (const Control& control : controls)
            if (control.kind == ControlKind::Value)
                texts[std::string(control.name)] = control.text;
    }

    // Reads without checking find's result, so the box must already have been stored, through
    // set_box_text or Started::type.
    std::string box_text(std::string_view box) const override { return boxes.find(box)->second; }
    void set_box_text(std::string_view box, const std::string& text) override {
        boxes[std::string(box)] = text;
    }
    void set_text(std::string_view label, const std::string& text) override {
        log.push_back("text " + std::string(label) + " " + text);
        texts[std::string(label)] = text;
    }
    void set_tooltip(std::string_view control, const std::string& text) override {
        tooltips[std::string(control)] = text;
    }
    void set_enabled(std::string_view button, bool on) override {
        log.push_back((on ? "enable " : "disable ") + std::string(button));
        if (on)
            enabled.emplace(button);
        else if (const auto found = enabled.find(button); found != enabled.end())
            enabled.erase(found);
    }
    void set_focus(std::string_view control) override {
        log.push_back("focus " + std::string(control));
        focus = control;
    }
    void set_action_enabled(FormAction action, bool on) override {
        if (on)
            actions.insert(action);
        else
            actions.erase(action);
    }
    // Records the dialog, then runs while_dialog_up at most once: std::exchange empties it before
    // the call, so a callback that raises another dialog does not run itself again.
    DialogChoice ask(const ErrorDialogContent& dialog) override {
        dialogs.push_back(dialog);
        if (while_dialog_up)
            std::exchange(while_dialog_up, nullptr)();
        return answer;
    }
    void end_program() override { ++ended; }
    // Keeps the file types offered and returns save_path as the test set it; the first argument is
    // ignored.
    std::optional<std::string> ask_save_path(std::string_view,
                                             std::span<const SaveType> types) override {
        save_types.assign(types.begin(), types.end());
        return save_path;
    }
    void copy_to_clipboard(const std::string& text) override { clipboard.push_back(text); }
    void set_marked(std::string_view box, bool on) override {
        if (on)
            marked.emplace(box);
        else if (const auto found = marked.find(box); found != marked.end())
            marked.erase(found);
    }
    // Moves the focus as well, so press after select_box clicks the selected box.
    void select_box(std::string_view box) override {
        selected_box = box;
        focus = box;
    }
    void set_zoom(int percent) override { zoom = percent; }
    void show_years(const TextTable& table) override { years_shown = table; }
    void update_years(const TextTable& table) override { years_updated = table; }
    void announce(const std::string& text) override { announced.push_back(text); }
    std::optional<std::string> ask_open_path(std::span<const SaveType> types) override {
        open_types.assign(types.begin(), types.end());
        return open_path;
    }
    void show_basis(const BasisContent& content) override { basis_shown = content; }
    void update_basis(const BasisContent& content) override { basis_updated = content; }
    void set_basis_note(const std::string& note) override { basis_notes.push_back(note); }
    void show_profit(const ProfitContent& content) override { profit_shown = content; }
    void update_profit(const ProfitContent& content) override { profit_updated = content; }

    bool offers_practice() const override { return practice; }
    void set_action_checked(FormAction action, bool on) override {
        if (on)
            checked.insert(action);
        else
            checked.erase(action);
    }
    // Opening empties that label's answer, so a reopened box starts blank; closing drops it from
    // answer_boxes but leaves its text in answers.
    void set_answer_box(std::string_view label, bool open) override {
        log.push_back((open ? "open " : "close ") + std::string(label));
        if (open) {
            answer_boxes.emplace(label);
            answers[std::string(label)].clear();
        } else if (const auto found = answer_boxes.find(label); found != answer_boxes.end()) {
            answer_boxes.erase(found);
        }
    }
    std::string answer_text(std::string_view label) const override {
        const auto found = answers.find(label);
        return found == answers.end() ? std::string() : found->second;
    }
    void select_answer(std::string_view label) override { focus = label; }
    void set_answer_mark(std::string_view label, AnswerMark mark,
                         const std::string& note) override {
        marks[std::string(label)] = {mark, note};
    }
    void show_practice_button(bool shown) override { practice_button = shown; }
    void set_score(const std::string& text) override { score = text; }
    void show_message(const std::string& title, const std::string& text) override {
        messages.emplace_back(title, text);
    }
    bool stored_penny_figures() const override { return penny_stored; }
    void store_penny_figures(bool on) override {
        penny_stored = on;
        ++penny_writes;
    }

    // mark and note look a figure up by value_label_name, giving None or an empty note where no
    // mark has been set.
    AnswerMark mark(Amount amount) const {
        const auto found = marks.find(value_label_name(amount));
        return found == marks.end() ? AnswerMark::None : found->second.first;
    }
    std::string note(Amount amount) const {
        const auto found = marks.find(value_label_name(amount));
        return found == marks.end() ? std::string() : found->second.second;
    }

    std::string text(Amount amount) const { return texts.find(value_label_name(amount))->second; }
    // Lists the enabled step buttons in all_steps order rather than in the set's sorted order.
    std::vector<std::string> enabled_steps() const {
        std::vector<std::string> steps;
        for (const Step step : all_steps)
            if (enabled.count(step_button_name(step)))
                steps.emplace_back(step_button_name(step));
        return steps;
    }
};

// A started presenter over a fresh RecordingView; view is declared first, so it is built before
// presenter is constructed with it.
struct Started {
    RecordingView view;
    FormPresenter presenter{view, uk_settings(), "unitfund"};
    Started() { presenter.start(); }

    // Writes straight into the view's box map without telling the presenter, which sees the text
    // only when it next reads box_text, as on a Reset click.
    void type(AssumptionBox box, std::string text) {
        view.boxes[std::string(assumption_infos[static_cast<std::size_t>(box)].edit_name)] =
            std::move(text);
    }
    // Presses whatever has the focus, as Space would.
    void press() { presenter.click(view.focus); }
};

} // namespace unitfund::testing_support
