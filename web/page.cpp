// The page's program: the window's presenter with a view that hands every
// request to the page's script, and the few functions the script calls. The
// script builds the window from the layout table, forwards each click, key
// and edit here, and shows what it is told (unitfund.js).
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/presenter.h"
#include "form/view.h"
#include "texts/browser_locale.h"
#include "texts/policy_file.h"
#include "web/json_text.h"

namespace {

using namespace unitfund;

// --- What the script does for the view --------------------------------------
// Each takes its texts as UTF-8; Module.view is the script's view object.

// A text the script hands back, in memory the program frees.
EM_JS(char*, js_box_text, (const char* box), {
    const text = Module.view.boxText(UTF8ToString(box));
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
EM_JS(void, js_set_box_text, (const char* box, const char* text),
      { Module.view.setBoxText(UTF8ToString(box), UTF8ToString(text)); });
EM_JS(void, js_set_text, (const char* label, const char* text),
      { Module.view.setText(UTF8ToString(label), UTF8ToString(text)); });
EM_JS(void, js_set_tooltip, (const char* control, const char* text),
      { Module.view.setTooltip(UTF8ToString(control), UTF8ToString(text)); });
EM_JS(void, js_set_enabled, (const char* button, int enabled),
      { Module.view.setEnabled(UTF8ToString(button), enabled != 0); });
EM_JS(void, js_set_focus, (const char* control), { Module.view.setFocus(UTF8ToString(control)); });
EM_JS(void, js_set_action_enabled, (int action, int enabled),
      { Module.view.setActionEnabled(action, enabled != 0); });
EM_JS(void, js_set_marked, (const char* box, int marked),
      { Module.view.setMarked(UTF8ToString(box), marked != 0); });
EM_JS(void, js_select_box, (const char* box), { Module.view.selectBox(UTF8ToString(box)); });
EM_JS(void, js_set_zoom, (int percent), { Module.view.setZoom(percent); });
EM_JS(void, js_show_years, (const char* table, int open),
      { Module.view.showYears(JSON.parse(UTF8ToString(table)), open != 0); });
// The dialog is modal: the program waits here, its stack put aside, until
// the user has answered; 0 is the first button.
EM_ASYNC_JS(int, js_ask,
            (const char* title, const char* text, const char* first, const char* second,
             int default_button),
            {
                return await Module.view.ask(UTF8ToString(title), UTF8ToString(text),
                                             [ UTF8ToString(first), UTF8ToString(second) ],
                                             default_button);
            });
EM_JS(void, js_end_program, (), { Module.view.endProgram(); });
EM_JS(void, js_offer_download, (const char* name, const char* text, const char* type),
      { Module.view.offerDownload(UTF8ToString(name), UTF8ToString(text), UTF8ToString(type)); });
// The file picker; the script calls unitfund_open_file when a file is picked.
EM_JS(void, js_ask_open_file, (const char* extension),
      { Module.view.askOpenFile(UTF8ToString(extension)); });
// The bytes of the file picked, in memory the program frees.
EM_JS(char*, js_take_file, (int* size), {
    const bytes = Module.view.takeFile();
    const memory = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, memory);
    HEAP32[size >> 2] = bytes.length;
    return memory;
});
EM_JS(void, js_show_basis, (const char* content, int open),
      { Module.view.showBasis(JSON.parse(UTF8ToString(content)), open != 0); });
EM_JS(void, js_set_basis_note, (const char* note),
      { Module.view.setBasisNote(UTF8ToString(note)); });
EM_JS(void, js_copy_to_clipboard, (const char* text),
      { Module.view.copyToClipboard(UTF8ToString(text)); });

std::string text_of(std::string_view view) {
    return std::string(view);
}

class PageView final : public FormView {
public:
    // Save report's page, from the presenter the view serves.
    void serve(const FormPresenter& presenter) { presenter_ = &presenter; }
    bool ended() const { return ended_; }

    std::string box_text(std::string_view box) const override {
        char* const text = js_box_text(text_of(box).c_str());
        std::string result(text);
        std::free(text);
        return result;
    }
    void set_box_text(std::string_view box, const std::string& text) override {
        js_set_box_text(text_of(box).c_str(), text.c_str());
    }
    void set_text(std::string_view label, const std::string& text) override {
        js_set_text(text_of(label).c_str(), text.c_str());
    }
    void set_tooltip(std::string_view control, const std::string& text) override {
        js_set_tooltip(text_of(control).c_str(), text.c_str());
    }
    void set_enabled(std::string_view button, bool enabled) override {
        js_set_enabled(text_of(button).c_str(), enabled);
    }
    void set_focus(std::string_view control) override { js_set_focus(text_of(control).c_str()); }
    void set_action_enabled(FormAction action, bool enabled) override {
        js_set_action_enabled(static_cast<int>(action), enabled);
    }
    void set_marked(std::string_view box, bool marked) override {
        js_set_marked(text_of(box).c_str(), marked);
    }
    void select_box(std::string_view box) override { js_select_box(text_of(box).c_str()); }
    void set_zoom(int percent) override { js_set_zoom(percent); }
    void show_years(const TextTable& table) override {
        js_show_years(table_json(table).c_str(), 1);
    }
    void update_years(const TextTable& table) override {
        js_show_years(table_json(table).c_str(), 0);
    }

    DialogChoice ask(const ErrorDialogContent& dialog) override {
        const int answer =
            js_ask(dialog.title.c_str(), dialog.text.c_str(), text_of(dialog.buttons[0]).c_str(),
                   text_of(dialog.buttons[1]).c_str(), static_cast<int>(dialog.default_button));
        return answer == 1 ? DialogChoice::Abort : DialogChoice::Ok;
    }
    // A page cannot end its process: every control is disabled and the page
    // says so; nothing that the program is asked afterwards does anything.
    void end_program() override {
        ended_ = true;
        js_end_program();
    }
    // A browser has no save dialog for a page to open: the report, the first
    // type offered, is offered as a download under the suggested name, which
    // the browser saves where its user has it save downloads (or asks). No
    // path is chosen here, so the presenter writes no file itself.
    std::optional<std::string> ask_save_path(std::string_view suggested_name,
                                             std::span<const SaveType> types) override {
        const bool policy = !types.empty() && types[0].description == policy_save_type.description;
        if (presenter_)
            if (const std::optional<std::string> document =
                    policy ? presenter_->policy_text() : presenter_->report_page())
                js_offer_download(text_of(suggested_name).c_str(), document->c_str(),
                                  policy ? text_of(policy_file_mime_type).c_str()
                                         : "text/html;charset=utf-8");
        return std::nullopt;
    }
    // The browser's file picker answers later: the script reads the file
    // picked and calls unitfund_open_file (or unitfund_open_too_large).
    std::optional<std::string> ask_open_path(std::span<const SaveType> types) override {
        if (!types.empty())
            js_ask_open_file(("." + text_of(types[0].extensions[0])).c_str());
        return std::nullopt;
    }
    void show_basis(const BasisContent& content) override {
        js_show_basis(basis_content_json(content).c_str(), 1);
    }
    void update_basis(const BasisContent& content) override {
        js_show_basis(basis_content_json(content).c_str(), 0);
    }
    void set_basis_note(const std::string& note) override { js_set_basis_note(note.c_str()); }
    void copy_to_clipboard(const std::string& text) override { js_copy_to_clipboard(text.c_str()); }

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
EMSCRIPTEN_KEEPALIVE const char* unitfund_region_currency(const char* region) {
    return hand_over(std::string(region_currency(region)));
}

// The browser's number format, as its Intl.NumberFormat wrote it: the
// separators and the symbol, then each part of a positive and a negative
// amount in the currency.
EMSCRIPTEN_KEEPALIVE void unitfund_number_format(const char* decimal, const char* group,
                                                 const char* symbol) {
    browser_format = {decimal, group, symbol, {}, {}};
}
EMSCRIPTEN_KEEPALIVE void unitfund_number_part(int negative, const char* type, const char* value) {
    (negative ? browser_format.negative_currency : browser_format.positive_currency)
        .push_back({type, value});
}

// The window at its start, with the number settings of the browser's format.
EMSCRIPTEN_KEEPALIVE void unitfund_start(const char* title) {
    presenter = std::make_unique<FormPresenter>(view, settings_from_browser(browser_format), title);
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
EMSCRIPTEN_KEEPALIVE void unitfund_click(const char* button) {
    if (running())
        presenter->click(button);
}
EMSCRIPTEN_KEEPALIVE void unitfund_act(int action) {
    if (running())
        presenter->act(static_cast<FormAction>(action));
}

EMSCRIPTEN_KEEPALIVE void unitfund_box_edited(const char* box) {
    if (running())
        presenter->box_edited(box);
}

// The file the user picked, by its name: its bytes from the script.
EMSCRIPTEN_KEEPALIVE void unitfund_open_file(const char* name) {
    int size = 0;
    char* const bytes = js_take_file(&size);
    const std::string file(bytes, static_cast<std::size_t>(size));
    std::free(bytes);
    if (running())
        presenter->open_policy(name, file);
}
EMSCRIPTEN_KEEPALIVE void unitfund_open_too_large(const char* name) {
    if (running())
        presenter->open_policy_too_large(name);
}
// The files larger than this the script leaves unread.
EMSCRIPTEN_KEEPALIVE double unitfund_file_limit() {
    return static_cast<double>(policy_file_max_bytes);
}
// The address's fragment, at the start or when it changes.
EMSCRIPTEN_KEEPALIVE void unitfund_open_link(const char* fragment) {
    if (running())
        presenter->open_policy_link(fragment);
}
EMSCRIPTEN_KEEPALIVE void unitfund_copy_link(const char* address) {
    if (running())
        presenter->copy_policy_link(address);
}

// The Basis window's edits, by their row and column numbers and their
// choices' numbers (basis_layout_json).
EMSCRIPTEN_KEEPALIVE void unitfund_edit_year(int row, int column, const char* text) {
    if (running())
        presenter->edit_year(std::size_t(row), static_cast<YearColumn>(column), text);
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
EMSCRIPTEN_KEEPALIVE void unitfund_edit_penalty(const char* text) {
    if (running())
        presenter->edit_penalty(text);
}
EMSCRIPTEN_KEEPALIVE void unitfund_choose_death_benefit(int form) {
    if (running())
        presenter->choose_death_benefit(static_cast<DeathBenefitForm>(form));
}
EMSCRIPTEN_KEEPALIVE void unitfund_choose_mortality(int choice) {
    if (running())
        presenter->choose_mortality(static_cast<MortalityChoice>(choice));
}
EMSCRIPTEN_KEEPALIVE void unitfund_edit_all_ages(const char* text) {
    if (running())
        presenter->edit_all_ages(text);
}
EMSCRIPTEN_KEEPALIVE void unitfund_edit_age(int row, int column, const char* text) {
    if (running())
        presenter->edit_age(std::size_t(row), static_cast<AgeColumn>(column), text);
}
EMSCRIPTEN_KEEPALIVE void unitfund_paste_ages(const char* text) {
    if (running())
        presenter->paste_ages(text);
}

} // extern "C"
