// The page's program: the window's presenter with a view that hands every
// request to the page's script, and the few functions the script calls. The
// script builds the window from the layout table, forwards each click, key
// and edit here, and shows what it is told (unitfund.js).
#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "form/presenter.h"
#include "form/view.h"
#include "texts/browser_locale.h"
#include "texts/policy_file.h"
#include "texts/policy_link.h"
#include "web/json_text.h"

namespace {

using namespace unitfund;

// --- What the script does for the view --------------------------------------
// Each takes its texts as UTF-8; Module.view is the script's view object.

// A text the script hands back, in memory the program frees.
EM_JS(char*, js_box_text, (const char* box, std::size_t box_size, std::size_t* size), {
    const bytes = new TextEncoder().encode(
        Module.view.boxText(new TextDecoder().decode(HEAPU8.subarray(box, box + box_size))));
    const memory = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, memory);
    HEAPU32[size >> 2] = bytes.length;
    return memory;
});
EM_JS(void, js_set_box_text,
      (const char* box, std::size_t box_size, const char* text, std::size_t text_size), {
          Module.view.setBoxText(new TextDecoder().decode(HEAPU8.subarray(box, box + box_size)),
                                 new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)));
      });
EM_JS(void, js_set_text,
      (const char* label, std::size_t label_size, const char* text, std::size_t text_size), {
          Module.view.setText(new TextDecoder().decode(HEAPU8.subarray(label, label + label_size)),
                              new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)));
      });
EM_JS(void, js_set_tooltip,
      (const char* control, std::size_t control_size, const char* text, std::size_t text_size), {
          Module.view.setTooltip(
              new TextDecoder().decode(HEAPU8.subarray(control, control + control_size)),
              new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)));
      });
EM_JS(void, js_set_enabled, (const char* button, std::size_t button_size, int enabled), {
    Module.view.setEnabled(new TextDecoder().decode(HEAPU8.subarray(button, button + button_size)),
                           enabled != 0);
});
EM_JS(void, js_set_focus, (const char* control, std::size_t control_size), {
    Module.view.setFocus(
        new TextDecoder().decode(HEAPU8.subarray(control, control + control_size)));
});
EM_JS(void, js_set_action_enabled, (int action, int enabled),
      { Module.view.setActionEnabled(action, enabled != 0); });
EM_JS(void, js_set_marked, (const char* box, std::size_t box_size, int marked), {
    Module.view.setMarked(new TextDecoder().decode(HEAPU8.subarray(box, box + box_size)),
                          marked != 0);
});
EM_JS(void, js_select_box, (const char* box, std::size_t box_size),
      { Module.view.selectBox(new TextDecoder().decode(HEAPU8.subarray(box, box + box_size))); });
EM_JS(void, js_set_zoom, (int percent), { Module.view.setZoom(percent); });
EM_JS(void, js_show_years, (const char* table, std::size_t table_size, int open), {
    Module.view.showYears(
        JSON.parse(new TextDecoder().decode(HEAPU8.subarray(table, table + table_size))),
        open != 0);
});
// The dialog is modal: the program waits here, its stack put aside, until
// the user has answered; 0 is the first button.
EM_ASYNC_JS(int, js_ask,
            (const char* title, std::size_t title_size, const char* text, std::size_t text_size,
             const char* first, std::size_t first_size, const char* second, std::size_t second_size,
             int default_button),
            {
                return await Module.view.ask(
                    new TextDecoder().decode(HEAPU8.subarray(title, title + title_size)),
                    new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)),
                    [
                        new TextDecoder().decode(HEAPU8.subarray(first, first + first_size)),
                        new TextDecoder().decode(HEAPU8.subarray(second, second + second_size))
                    ],
                    default_button);
            });
EM_JS(void, js_end_program, (), { Module.view.endProgram(); });
EM_JS(void, js_offer_download,
      (const char* name, std::size_t name_size, const char* text, std::size_t text_size,
       const char* type, std::size_t type_size),
      {
          Module.view.offerDownload(
              new TextDecoder().decode(HEAPU8.subarray(name, name + name_size)),
              new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)),
              new TextDecoder().decode(HEAPU8.subarray(type, type + type_size)));
      });
// The file picker; the script calls unitfund_open_file when a file is picked.
EM_JS(void, js_ask_open_file, (const char* extension, std::size_t extension_size), {
    Module.view.askOpenFile(
        new TextDecoder().decode(HEAPU8.subarray(extension, extension + extension_size)));
});
// The bytes of the file picked, in memory the program frees.
EM_JS(char*, js_take_file, (int* size), {
    const bytes = Module.view.takeFile();
    const memory = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, memory);
    HEAP32[size >> 2] = bytes.length;
    return memory;
});
EM_JS(void, js_show_basis, (const char* content, std::size_t content_size, int open), {
    Module.view.showBasis(
        JSON.parse(new TextDecoder().decode(HEAPU8.subarray(content, content + content_size))),
        open != 0);
});
EM_JS(void, js_show_profit, (const char* content, std::size_t content_size, int open), {
    Module.view.showProfit(
        JSON.parse(new TextDecoder().decode(HEAPU8.subarray(content, content + content_size))),
        open != 0);
});
EM_JS(void, js_set_basis_note, (const char* note, std::size_t note_size), {
    Module.view.setBasisNote(new TextDecoder().decode(HEAPU8.subarray(note, note + note_size)));
});
EM_JS(void, js_copy_to_clipboard, (const char* text, std::size_t text_size), {
    Module.view.copyToClipboard(new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)));
});

// Practice: the context menu's check marks, the answer boxes in place of the
// figures, their marks and notes, Show me, the score and the message of an
// exercise, and Figures to the penny kept in the browser's local storage.
EM_JS(void, js_set_action_checked, (int action, int checked),
      { Module.view.setActionChecked(action, checked != 0); });
EM_JS(void, js_set_answer_box, (const char* label, std::size_t label_size, int open), {
    Module.view.setAnswerBox(new TextDecoder().decode(HEAPU8.subarray(label, label + label_size)),
                             open != 0);
});
EM_JS(char*, js_answer_text, (const char* label, std::size_t label_size, std::size_t* size), {
    const bytes = new TextEncoder().encode(Module.view.answerText(
        new TextDecoder().decode(HEAPU8.subarray(label, label + label_size))));
    const memory = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, memory);
    HEAPU32[size >> 2] = bytes.length;
    return memory;
});
EM_JS(void, js_select_answer, (const char* label, std::size_t label_size), {
    Module.view.selectAnswer(new TextDecoder().decode(HEAPU8.subarray(label, label + label_size)));
});
EM_JS(void, js_set_answer_mark,
      (const char* label, std::size_t label_size, int mark, const char* note,
       std::size_t note_size),
      {
          Module.view.setAnswerMark(
              new TextDecoder().decode(HEAPU8.subarray(label, label + label_size)), mark,
              new TextDecoder().decode(HEAPU8.subarray(note, note + note_size)));
      });
EM_JS(void, js_show_practice_button, (int shown), { Module.view.showPracticeButton(shown != 0); });
EM_JS(void, js_set_score, (const char* text, std::size_t text_size),
      { Module.view.setScore(new TextDecoder().decode(HEAPU8.subarray(text, text + text_size))); });
// Modal, as the error dialog is: the program waits until the user has read it.
EM_ASYNC_JS(void, js_show_message,
            (const char* title, std::size_t title_size, const char* text, std::size_t text_size), {
                await Module.view.showMessage(
                    new TextDecoder().decode(HEAPU8.subarray(title, title + title_size)),
                    new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)));
            });
EM_JS(int, js_stored_penny_figures, (), { return Module.view.storedPennyFigures() ? 1 : 0; });
EM_JS(void, js_store_penny_figures, (int on), { Module.view.storePennyFigures(on != 0); });

// Calls one of the functions above with each text as its bytes and their
// count: never a C string, so that a NUL in a typed text is kept.
std::tuple<const char*, std::size_t> spread(std::string_view text) {
    return {text.data(), text.size()};
}
template <typename T>
requires std::is_arithmetic_v<T> std::tuple<T> spread(T value) {
    return {value};
}
template <typename Function, typename... Args>
auto with_texts(Function function, const Args&... args) {
    return std::apply(function, std::tuple_cat(spread(args)...));
}

class PageView final : public FormView {
public:
    // Save report's page, from the presenter the view serves.
    void serve(const FormPresenter& presenter) { presenter_ = &presenter; }
    bool ended() const { return ended_; }

    std::string box_text(std::string_view box) const override {
        std::size_t size = 0;
        char* const text = js_box_text(box.data(), box.size(), &size);
        std::string result(text, size);
        std::free(text);
        return result;
    }
    void set_box_text(std::string_view box, const std::string& text) override {
        with_texts(js_set_box_text, std::string_view(box), text);
    }
    void set_text(std::string_view label, const std::string& text) override {
        with_texts(js_set_text, std::string_view(label), text);
    }
    void set_tooltip(std::string_view control, const std::string& text) override {
        with_texts(js_set_tooltip, std::string_view(control), text);
    }
    void set_enabled(std::string_view button, bool enabled) override {
        with_texts(js_set_enabled, std::string_view(button), enabled);
    }
    void set_focus(std::string_view control) override {
        with_texts(js_set_focus, std::string_view(control));
    }
    void set_action_enabled(FormAction action, bool enabled) override {
        with_texts(js_set_action_enabled, static_cast<int>(action), enabled);
    }
    void set_marked(std::string_view box, bool marked) override {
        with_texts(js_set_marked, std::string_view(box), marked);
    }
    void select_box(std::string_view box) override {
        with_texts(js_select_box, std::string_view(box));
    }
    void set_zoom(int percent) override { with_texts(js_set_zoom, percent); }
    void show_years(const TextTable& table) override {
        with_texts(js_show_years, table_json(table), 1);
    }
    void update_years(const TextTable& table) override {
        with_texts(js_show_years, table_json(table), 0);
    }
    void show_profit(const ProfitContent& content) override {
        with_texts(js_show_profit, profit_content_json(content), 1);
    }
    void update_profit(const ProfitContent& content) override {
        with_texts(js_show_profit, profit_content_json(content), 0);
    }

    DialogChoice ask(const ErrorDialogContent& dialog) override {
        const int answer = with_texts(
            js_ask, dialog.title, dialog.text, std::string_view(dialog.buttons[0]),
            std::string_view(dialog.buttons[1]), static_cast<int>(dialog.default_button));
        return answer == 1 ? DialogChoice::Abort : DialogChoice::Ok;
    }
    // A page cannot end its process: every control is disabled and the page
    // says so; nothing that the program is asked afterwards does anything.
    void end_program() override {
        ended_ = true;
        js_end_program();
    }
    // A browser has no save dialog for a page to open: the document of the
    // first type offered is offered as a download under the suggested name, which
    // the browser saves where its user has it save downloads (or asks). No
    // path is chosen here, so the presenter writes no file itself.
    std::optional<std::string> ask_save_path(std::string_view suggested_name,
                                             std::span<const SaveType> types) override {
        if (!presenter_ || types.empty())
            return std::nullopt;
        const std::string_view type = types[0].description;
        const bool html =
            type != policy_save_type.description && type != exercise_save_type.description;
        const std::optional<std::string> document =
            type == results_save_type.description    ? presenter_->results_page()
            : type == exercise_save_type.description ? presenter_->exercise_text()
            : type == policy_save_type.description   ? presenter_->policy_text()
                                                     : presenter_->report_page();
        if (document)
            with_texts(js_offer_download, std::string_view(suggested_name), *document,
                       html ? std::string_view("text/html;charset=utf-8")
                            : std::string_view(policy_file_mime_type));
        return std::nullopt;
    }
    // The browser's file picker answers later: the script reads the file
    // picked and calls unitfund_open_file (or unitfund_open_too_large).
    std::optional<std::string> ask_open_path(std::span<const SaveType> types) override {
        if (!types.empty())
            with_texts(js_ask_open_file, "." + std::string(types[0].extensions[0]));
        return std::nullopt;
    }
    void show_basis(const BasisContent& content) override {
        with_texts(js_show_basis, basis_content_json(content), 1);
    }
    void update_basis(const BasisContent& content) override {
        with_texts(js_show_basis, basis_content_json(content), 0);
    }
    void set_basis_note(const std::string& note) override { with_texts(js_set_basis_note, note); }
    void copy_to_clipboard(const std::string& text) override {
        with_texts(js_copy_to_clipboard, text);
    }

    bool offers_practice() const override { return true; }
    void set_action_checked(FormAction action, bool checked) override {
        with_texts(js_set_action_checked, static_cast<int>(action), checked);
    }
    void set_answer_box(std::string_view label, bool open) override {
        with_texts(js_set_answer_box, std::string_view(label), open);
    }
    std::string answer_text(std::string_view label) const override {
        std::size_t size = 0;
        char* const text = js_answer_text(label.data(), label.size(), &size);
        std::string result(text, size);
        std::free(text);
        return result;
    }
    void select_answer(std::string_view label) override {
        with_texts(js_select_answer, std::string_view(label));
    }
    void set_answer_mark(std::string_view label, AnswerMark mark,
                         const std::string& note) override {
        with_texts(js_set_answer_mark, std::string_view(label), static_cast<int>(mark), note);
    }
    void show_practice_button(bool shown) override { with_texts(js_show_practice_button, shown); }
    void set_score(const std::string& text) override { with_texts(js_set_score, text); }
    void show_message(const std::string& title, const std::string& text) override {
        // Directly: only the functions on the asyncify list may be on the
        // stack while the message waits.
        js_show_message(title.data(), title.size(), text.data(), text.size());
    }
    bool stored_penny_figures() const override { return js_stored_penny_figures() != 0; }
    void store_penny_figures(bool on) override { js_store_penny_figures(on); }

private:
    const FormPresenter* presenter_ = nullptr;
    bool ended_ = false;
};

PageView view;
std::unique_ptr<FormPresenter> presenter;
BrowserNumberFormat browser_format;
std::string returned; // the last text handed to the script

const char* hand_over(std::string text) {
    returned = std::move(text);
    return returned.c_str();
}

// A text the script passes: its UTF-8 bytes and their count.
std::string passed(const char* text, std::size_t size) {
    return size == 0 ? std::string() : std::string(text, size);
}

bool running() {
    return presenter && !view.ended();
}

} // namespace

// --- What the script calls ----------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* unitfund_layout() {
    return hand_over(layout_json());
}

// The currency whose format the script reads, for the browser's region.
EMSCRIPTEN_KEEPALIVE const char* unitfund_region_currency(const char* region,
                                                          std::size_t region_size) {
    return hand_over(std::string(region_currency(passed(region, region_size))));
}

// The browser's number format, as its Intl.NumberFormat wrote it: the
// separators and the symbol, then each part of a positive and a negative
// amount in the currency.
EMSCRIPTEN_KEEPALIVE void unitfund_number_format(const char* decimal, std::size_t decimal_size,
                                                 const char* group, std::size_t group_size,
                                                 const char* symbol, std::size_t symbol_size) {
    browser_format = {passed(decimal, decimal_size),
                      passed(group, group_size),
                      passed(symbol, symbol_size),
                      {},
                      {}};
}
EMSCRIPTEN_KEEPALIVE void unitfund_number_part(int negative, const char* type,
                                               std::size_t type_size, const char* value,
                                               std::size_t value_size) {
    (negative ? browser_format.negative_currency : browser_format.positive_currency)
        .push_back({passed(type, type_size), passed(value, value_size)});
}

// The window at its start, with the number settings of the browser's format.
EMSCRIPTEN_KEEPALIVE void unitfund_start(const char* title, std::size_t title_size) {
    presenter = std::make_unique<FormPresenter>(view, settings_from_browser(browser_format),
                                                passed(title, title_size));
    view.serve(*presenter);
    presenter->start();
}

// The settings in use: decimal and thousands separator, the two pattern
// numbers and the symbol, tab-separated.
EMSCRIPTEN_KEEPALIVE const char* unitfund_settings() {
    if (!presenter)
        return "";
    const NumberSettings& s = presenter->settings();
    return hand_over(std::string(1, s.decimal_separator) + '\t' + s.thousands_separator + '\t' +
                     std::to_string(s.positive_currency_pattern) + '\t' +
                     std::to_string(s.negative_currency_pattern) + '\t' + s.currency_symbol);
}

// These may show the error dialog and wait for its answer: the script calls
// them asynchronously, one at a time.
EMSCRIPTEN_KEEPALIVE void unitfund_click(const char* button, std::size_t button_size) {
    if (running())
        presenter->click(passed(button, button_size));
}
EMSCRIPTEN_KEEPALIVE void unitfund_act(int action) {
    if (running())
        presenter->act(static_cast<FormAction>(action));
}

// Enter in a figure's answer box, by the figure's label.
EMSCRIPTEN_KEEPALIVE void unitfund_answer_entered(const char* label, std::size_t label_size) {
    if (running())
        presenter->answer_entered(passed(label, label_size));
}

EMSCRIPTEN_KEEPALIVE void unitfund_box_edited(const char* box, std::size_t box_size) {
    if (running())
        presenter->box_edited(passed(box, box_size));
}

// The file the user picked, by its name: its bytes from the script.
EMSCRIPTEN_KEEPALIVE void unitfund_open_file(const char* name, std::size_t name_size) {
    int size = 0;
    char* const bytes = js_take_file(&size);
    const std::string file(bytes, static_cast<std::size_t>(size));
    std::free(bytes);
    if (running())
        presenter->open_policy(passed(name, name_size), file);
}
EMSCRIPTEN_KEEPALIVE void unitfund_open_too_large(const char* name, std::size_t name_size) {
    if (running())
        presenter->open_policy_too_large(passed(name, name_size));
}
// The files larger than this the script leaves unread.
EMSCRIPTEN_KEEPALIVE double unitfund_file_limit() {
    return static_cast<double>(policy_file_max_bytes);
}
// The address's fragment, at the start or when it changes.
EMSCRIPTEN_KEEPALIVE void unitfund_open_link(const char* fragment, std::size_t fragment_size) {
    if (running())
        presenter->open_policy_link(passed(fragment, fragment_size));
}
// The longest fragment the script hands on; a longer one is refused unread.
EMSCRIPTEN_KEEPALIVE double unitfund_link_limit() {
    return static_cast<double>(policy_link_max_length());
}
EMSCRIPTEN_KEEPALIVE void unitfund_open_link_too_large() {
    if (running())
        presenter->open_policy_too_large(policy_link_name);
}
EMSCRIPTEN_KEEPALIVE void unitfund_copy_link(const char* address, std::size_t address_size) {
    if (running())
        presenter->copy_policy_link(passed(address, address_size));
}

// The Basis window's edits, by their row and column numbers and their
// choices' numbers (basis_layout_json).
EMSCRIPTEN_KEEPALIVE void unitfund_edit_year(int row, int column, const char* text,
                                             std::size_t text_size) {
    if (running())
        presenter->edit_year(std::size_t(row), static_cast<YearColumn>(column),
                             passed(text, text_size));
}
EMSCRIPTEN_KEEPALIVE void unitfund_basis_button(int button, int row) {
    if (!running())
        return;
    switch (static_cast<BasisButton>(button)) {
    case BasisButton::AddYear:
        presenter->add_year();
        break;
    case BasisButton::RemoveYear:
        presenter->remove_year();
        break;
    case BasisButton::AddAge:
        presenter->add_age();
        break;
    case BasisButton::RemoveAge:
        presenter->remove_age(std::size_t(row));
        break;
    case BasisButton::PasteAges:
        break; // the script hands over the text pasted: unitfund_paste_ages
    }
}
EMSCRIPTEN_KEEPALIVE void unitfund_choose_penalty(int kind) {
    if (running())
        presenter->choose_penalty(static_cast<SurrenderPenalty::Kind>(kind));
}
EMSCRIPTEN_KEEPALIVE void unitfund_edit_penalty(const char* text, std::size_t text_size) {
    if (running())
        presenter->edit_penalty(passed(text, text_size));
}
EMSCRIPTEN_KEEPALIVE void unitfund_choose_death_benefit(int form) {
    if (running())
        presenter->choose_death_benefit(static_cast<DeathBenefitForm>(form));
}
EMSCRIPTEN_KEEPALIVE void unitfund_choose_mortality(int choice) {
    if (running())
        presenter->choose_mortality(static_cast<MortalityChoice>(choice));
}
EMSCRIPTEN_KEEPALIVE void unitfund_edit_all_ages(const char* text, std::size_t text_size) {
    if (running())
        presenter->edit_all_ages(passed(text, text_size));
}
EMSCRIPTEN_KEEPALIVE void unitfund_edit_age(int row, int column, const char* text,
                                            std::size_t text_size) {
    if (running())
        presenter->edit_age(std::size_t(row), static_cast<AgeColumn>(column),
                            passed(text, text_size));
}
EMSCRIPTEN_KEEPALIVE void unitfund_paste_ages(const char* text, std::size_t text_size) {
    if (running())
        presenter->paste_ages(passed(text, text_size));
}

} // extern "C"
