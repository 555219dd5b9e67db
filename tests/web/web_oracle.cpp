// What the window shows, natively, for a series of user actions: the
// presenter with a view that records what it is told. The page's browser
// tests run the same actions on unitfund.html and compare what it shows with
// this program's snapshots, by each control's name.
//
// Reads commands from standard input, one a line, fields tab-separated:
//   settings DECIMAL THOUSANDS POSITIVE NEGATIVE SYMBOL   (before the first other)
//   type BOX TEXT      the box's text as the user leaves it, then its edit
//   click BUTTON
//   act ACTION         an action's number (view.h's FormAction)
//   answer ok|abort    the error dialog's next answer (else OK)
//   open NAME BASE64   a policy file picked, its bytes in base64
//   toolarge NAME      a policy file picked that is too large to be read
//   link FRAGMENT      the address's fragment, as the page reads it
//   stored on|off      Figures to the penny as the view keeps it (before settings)
//   typeanswer LABEL TEXT   the text typed into a figure's answer box
//   enter LABEL        Enter in that box
//   snapshot           writes the state as one line of JSON
// The state: every control's text and tooltip, the boxes' texts and marks,
// the boxes' and buttons' enabled states, the focus, the actions' enabled states, the
// dialogs shown since the last snapshot, whether the program ended, and the
// years' table as the second window last showed it, the Basis window's
// content as last shown, and the policy file's text for what the window
// holds (null where a text would not read); and practice: each answer box
// by its figure's label (open, its text, its mark and note), Show me shown
// and enabled, the menu's check marks, the score, the exercises' messages
// shown since the last snapshot, the stored display setting, and the
// results page and the exercise file as a save would write them.
#include <array>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "form/layout.h"
#include "form/presenter.h"
#include "form/view.h"
#include "web/json_text.h"

namespace {

using namespace unitfund;

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

// Standard base64, padded.
std::string base64_bytes(std::string_view text) {
    constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t value = digits.find(c);
        if (value == std::string_view::npos)
            break;
        bits = (bits << 6) | static_cast<unsigned>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xff);
        }
    }
    return bytes;
}

class RecordingView final : public FormView {
public:
    RecordingView() {
        for (const Control& c : controls) {
            if (c.kind != ControlKind::Box && c.kind != ControlKind::Frame)
                texts_[std::string(c.name)] = std::string(c.text);
            if (c.kind == ControlKind::Button || c.kind == ControlKind::Box)
                enabled_[std::string(c.name)] = true;
        }
    }

    std::deque<DialogChoice> answers;
    std::string focus;
    bool stored_penny = false;

    void type_answer(const std::string& label, const std::string& text) {
        answer_boxes_[label].text = text;
        focus = label + "_answer";
    }

    std::string box_text(std::string_view box) const override {
        return boxes_.at(std::string(box));
    }
    void set_box_text(std::string_view box, const std::string& text) override {
        boxes_[std::string(box)] = text;
    }
    void set_text(std::string_view label, const std::string& text) override {
        texts_[std::string(label)] = text;
    }
    void set_tooltip(std::string_view control, const std::string& text) override {
        tooltips_[std::string(control)] = text;
    }
    void set_enabled(std::string_view button, bool enabled) override {
        if (button == show_me_button_name)
            show_me_enabled_ = enabled;
        else
            enabled_[std::string(button)] = enabled;
    }
    void set_focus(std::string_view control) override { focus = control; }
    void set_action_enabled(FormAction action, bool enabled) override {
        actions_[action] = enabled;
    }
    void set_marked(std::string_view box, bool marked) override {
        if (marked)
            marked_.insert(std::string(box));
        else
            marked_.erase(std::string(box));
    }
    void select_box(std::string_view box) override { focus = box; }
    void set_zoom(int percent) override { zoom_ = percent; }
    void show_years(const TextTable& table) override { years_ = table; }
    void update_years(const TextTable& table) override {
        if (years_)
            years_ = table;
    }
    DialogChoice ask(const ErrorDialogContent& dialog) override {
        dialogs_.push_back(dialog);
        if (answers.empty())
            return DialogChoice::Ok;
        const DialogChoice answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void end_program() override { ended_ = true; }
    std::optional<std::string> ask_save_path(std::string_view, std::span<const SaveType>) override {
        return std::nullopt;
    }
    void copy_to_clipboard(const std::string& text) override { copied_ = text; }
    std::optional<std::string> ask_open_path(std::span<const SaveType>) override {
        return std::nullopt;
    }
    void show_basis(const BasisContent& content) override { basis_ = content; }
    void update_basis(const BasisContent& content) override {
        if (basis_)
            basis_ = content;
    }
    void set_basis_note(const std::string& note) override {
        if (basis_)
            basis_->note = note;
    }
    void show_profit(const ProfitContent&) override {}
    void update_profit(const ProfitContent&) override {}

    bool offers_practice() const override { return true; }
    void set_action_checked(FormAction action, bool checked) override {
        checked_[action] = checked;
    }
    void set_answer_box(std::string_view label, bool open) override {
        AnswerBox& box = answer_boxes_[std::string(label)];
        box.open = open;
        if (open)
            box.text.clear();
    }
    std::string answer_text(std::string_view label) const override {
        const auto box = answer_boxes_.find(std::string(label));
        return box == answer_boxes_.end() ? std::string() : box->second.text;
    }
    void select_answer(std::string_view label) override { focus = std::string(label) + "_answer"; }
    void set_answer_mark(std::string_view label, AnswerMark mark,
                         const std::string& note) override {
        AnswerBox& box = answer_boxes_[std::string(label)];
        box.mark = mark;
        box.note = note;
    }
    void show_practice_button(bool shown) override { show_me_shown_ = shown; }
    void set_score(const std::string& text) override { score_ = text; }
    void show_message(const std::string& title, const std::string& text) override {
        messages_.push_back({title, text});
    }
    bool stored_penny_figures() const override { return stored_penny; }
    void store_penny_figures(bool on) override { stored_penny = on; }

    std::string snapshot(const FormPresenter& presenter) {
        std::string json = "{\"texts\":{";
        const auto object = [&json](const std::map<std::string, std::string>& entries) {
            bool first = true;
            for (const auto& [name, text] : entries) {
                json.append(first ? "" : ",").append(json_string(name)).append(":");
                json += json_string(text);
                first = false;
            }
        };
        object(texts_);
        json += "},\"tooltips\":{";
        std::map<std::string, std::string> tooltips;
        for (const auto& [name, text] : tooltips_)
            if (!text.empty())
                tooltips[name] = text;
        object(tooltips);
        json += "},\"boxes\":{";
        object(boxes_);
        json += "},\"marked\":[";
        bool first = true;
        for (const std::string& box : marked_) {
            json.append(first ? "" : ",").append(json_string(box));
            first = false;
        }
        // The page disables every control when the program has ended.
        json += "],\"enabled\":{";
        first = true;
        for (const auto& [name, enabled] : enabled_) {
            json.append(first ? "" : ",").append(json_string(name)).append(":");
            json += enabled && !ended_ ? "true" : "false";
            first = false;
        }
        json += "},\"focus\":" + json_string(ended_ ? "" : focus) + ",\"actions\":[";
        for (const ActionInfo& info : form_actions)
            json += std::string(info.action == form_actions.front().action ? "" : ",") +
                    (actions_[info.action] ? "true" : "false");
        json += "],\"dialogs\":[";
        first = true;
        for (const ErrorDialogContent& dialog : dialogs_) {
            json += std::string(first ? "" : ",") + "{\"title\":" + json_string(dialog.title) +
                    ",\"text\":" + json_string(dialog.text) + ",\"buttons\":[" +
                    json_string(dialog.buttons[0]) + "," + json_string(dialog.buttons[1]) + "]}";
            first = false;
        }
        dialogs_.clear();
        json += "],\"ended\":" + std::string(ended_ ? "true" : "false") +
                ",\"zoom\":" + std::to_string(zoom_) +
                ",\"copied\":" + (copied_ ? json_string(*copied_) : "null") +
                ",\"years\":" + (years_ ? table_json(*years_) : "null") +
                ",\"basis\":" + (basis_ ? basis_content_json(*basis_) : "null");
        const std::optional<std::string> policy = presenter.policy_text();
        json += ",\"policy\":" + (policy ? json_string(*policy) : "null");
        json += ",\"practice\":" + practice_snapshot(presenter) + "}";
        return json;
    }

private:
    struct AnswerBox {
        bool open = false;
        std::string text;
        AnswerMark mark = AnswerMark::None;
        std::string note;
    };

    std::string practice_snapshot(const FormPresenter& presenter) {
        constexpr std::array<std::string_view, 5> mark_names = {"none", "waiting", "right", "wrong",
                                                                "shown"};
        const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
        const auto optional = [](const std::optional<std::string>& text) {
            return text ? json_string(*text) : std::string("null");
        };
        std::string json = "{\"answers\":{";
        bool first = true;
        for (const auto& [label, box] : answer_boxes_) {
            json += std::string(first ? "" : ",") + json_string(label) +
                    ":{\"open\":" + flag(box.open) + ",\"text\":" + json_string(box.text) +
                    ",\"mark\":" + json_string(mark_names[static_cast<std::size_t>(box.mark)]) +
                    ",\"note\":" + json_string(box.note) + "}";
            first = false;
        }
        json += "},\"showMe\":{\"shown\":" + flag(show_me_shown_) +
                ",\"enabled\":" + flag(show_me_enabled_ && !ended_) + "},\"checked\":{";
        first = true;
        for (const auto& [action, checked] : checked_) {
            json += std::string(first ? "" : ",") + "\"" +
                    std::to_string(static_cast<int>(action)) + "\":" + flag(checked);
            first = false;
        }
        json += "},\"score\":" + json_string(score_) + ",\"messages\":[";
        first = true;
        for (const auto& [title, text] : messages_) {
            json += std::string(first ? "" : ",") + "{\"title\":" + json_string(title) +
                    ",\"text\":" + json_string(text) + "}";
            first = false;
        }
        messages_.clear();
        return json + "],\"stored\":" + flag(stored_penny) +
               ",\"results\":" + optional(presenter.results_page()) +
               ",\"exercise\":" + optional(presenter.exercise_text()) + "}";
    }

    std::map<std::string, AnswerBox> answer_boxes_;
    std::map<FormAction, bool> checked_;
    std::vector<std::pair<std::string, std::string>> messages_;
    std::string score_;
    bool show_me_shown_ = false, show_me_enabled_ = false;
    std::map<std::string, std::string> texts_, tooltips_, boxes_;
    std::map<std::string, bool> enabled_;
    std::map<FormAction, bool> actions_;
    std::set<std::string> marked_;
    std::vector<ErrorDialogContent> dialogs_;
    std::optional<TextTable> years_;
    std::optional<BasisContent> basis_;
    std::optional<std::string> copied_;
    bool ended_ = false;
    int zoom_ = 100;
};

} // namespace

int main() {
    RecordingView view;
    std::optional<FormPresenter> presenter;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = fields(line);
        const std::string& command = f[0];
        if (command == "stored" && f.size() == 2) {
            view.stored_penny = f[1] == "on";
        } else if (command == "settings" && f.size() == 6) {
            NumberSettings settings;
            settings.decimal_separator = f[1].empty() ? '.' : f[1][0];
            settings.thousands_separator = f[2].empty() ? ',' : f[2][0];
            settings.positive_currency_pattern = std::stoi(f[3]);
            settings.negative_currency_pattern = std::stoi(f[4]);
            settings.currency_symbol = f[5];
            presenter.emplace(view, settings, "unitfund");
            presenter->start();
            view.focus = std::string(tab_order.front());
        } else if (!presenter) {
            std::cerr << "web_oracle: settings first\n";
            return 2;
        } else if (command == "type" && f.size() == 3) {
            view.set_box_text(f[1], f[2]);
            view.focus = f[1];
            presenter->box_edited(f[1]);
        } else if (command == "click" && f.size() == 2) {
            view.focus = f[1]; // a click gives the button the focus
            presenter->click(f[1]);
        } else if (command == "act" && f.size() == 2) {
            presenter->act(static_cast<FormAction>(std::stoi(f[1])));
        } else if (command == "answer" && f.size() == 2) {
            view.answers.push_back(f[1] == "abort" ? DialogChoice::Abort : DialogChoice::Ok);
        } else if (command == "open" && f.size() == 3) {
            presenter->open_policy(f[1], base64_bytes(f[2]));
        } else if (command == "toolarge" && f.size() == 2) {
            presenter->open_policy_too_large(f[1]);
        } else if (command == "link" && f.size() == 2) {
            presenter->open_policy_link(f[1]);
        } else if (command == "typeanswer" && f.size() == 3) {
            view.type_answer(f[1], f[2]);
        } else if (command == "enter" && f.size() == 2) {
            view.focus = f[1] + "_answer";
            presenter->answer_entered(f[1]);
        } else if (command == "snapshot") {
            std::cout << view.snapshot(*presenter) << '\n';
        } else {
            std::cerr << "web_oracle: cannot read \"" << line << "\"\n";
            return 2;
        }
    }
    return 0;
}
