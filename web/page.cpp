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

#include "form/presenter.h"
#include "form/view.h"
#include "texts/browser_locale.h"
#include "web/json_text.h"

namespace {

using namespace unitfund;

// --- What the script does for the view --------------------------------------
// Every text goes across as UTF-8 bytes and their count, never as a C string,
// so that a NUL in a typed text is kept and reaches the number conversion,
// which rejects it as the desktop does. Module.view is the script's view
// object; the script encodes its texts with TextEncoder, which writes a lone
// surrogate as U+FFFD, and decodes the program's with TextDecoder.

// A text the script hands back, in memory the program frees; its size in bytes
// is written to `size`.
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
          const decoder = new TextDecoder();
          Module.view.setBoxText(decoder.decode(HEAPU8.subarray(box, box + box_size)),
                                 decoder.decode(HEAPU8.subarray(text, text + text_size)));
      });
EM_JS(void, js_set_text,
      (const char* label, std::size_t label_size, const char* text, std::size_t text_size), {
          const decoder = new TextDecoder();
          Module.view.setText(decoder.decode(HEAPU8.subarray(label, label + label_size)),
                              decoder.decode(HEAPU8.subarray(text, text + text_size)));
      });
EM_JS(void, js_set_tooltip,
      (const char* control, std::size_t control_size, const char* text, std::size_t text_size), {
          const decoder = new TextDecoder();
          Module.view.setTooltip(decoder.decode(HEAPU8.subarray(control, control + control_size)),
                                 decoder.decode(HEAPU8.subarray(text, text + text_size)));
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
                const decoder = new TextDecoder();
                function at(start, size) {
                    return decoder.decode(HEAPU8.subarray(start, start + size));
                }
                return await Module.view.ask(at(title, title_size), at(text, text_size),
                                             [ at(first, first_size), at(second, second_size) ],
                                             default_button);
            });
EM_JS(void, js_end_program, (), { Module.view.endProgram(); });
EM_JS(void, js_offer_download,
      (const char* name, std::size_t name_size, const char* text, std::size_t text_size), {
          const decoder = new TextDecoder();
          Module.view.offerDownload(decoder.decode(HEAPU8.subarray(name, name + name_size)),
                                    decoder.decode(HEAPU8.subarray(text, text + text_size)));
      });
EM_JS(void, js_copy_to_clipboard, (const char* text, std::size_t text_size), {
    Module.view.copyToClipboard(new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)));
});
// What a function the script called gives back: the script reads it from
// Module.handedOver once the call returns.
EM_JS(void, js_hand_over, (const char* text, std::size_t text_size),
      { Module.handedOver = new TextDecoder().decode(HEAPU8.subarray(text, text + text_size)); });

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
        js_set_box_text(box.data(), box.size(), text.data(), text.size());
    }
    void set_text(std::string_view label, const std::string& text) override {
        js_set_text(label.data(), label.size(), text.data(), text.size());
    }
    void set_tooltip(std::string_view control, const std::string& text) override {
        js_set_tooltip(control.data(), control.size(), text.data(), text.size());
    }
    void set_enabled(std::string_view button, bool enabled) override {
        js_set_enabled(button.data(), button.size(), enabled);
    }
    void set_focus(std::string_view control) override {
        js_set_focus(control.data(), control.size());
    }
    void set_action_enabled(FormAction action, bool enabled) override {
        js_set_action_enabled(static_cast<int>(action), enabled);
    }
    void set_marked(std::string_view box, bool marked) override {
        js_set_marked(box.data(), box.size(), marked);
    }
    void select_box(std::string_view box) override { js_select_box(box.data(), box.size()); }
    void set_zoom(int percent) override { js_set_zoom(percent); }
    void show_years(const TextTable& table) override {
        const std::string json = table_json(table);
        js_show_years(json.data(), json.size(), 1);
    }
    void update_years(const TextTable& table) override {
        const std::string json = table_json(table);
        js_show_years(json.data(), json.size(), 0);
    }

    DialogChoice ask(const ErrorDialogContent& dialog) override {
        const std::string_view first = dialog.buttons[0];
        const std::string_view second = dialog.buttons[1];
        const int answer = js_ask(dialog.title.data(), dialog.title.size(), dialog.text.data(),
                                  dialog.text.size(), first.data(), first.size(), second.data(),
                                  second.size(), static_cast<int>(dialog.default_button));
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
                js_offer_download(suggested_name.data(), suggested_name.size(), document->data(),
                                  document->size());
        return std::nullopt;
    }
    // No file picker nor Basis window on the page yet: Open policy… and
    // Basis do nothing here.
    std::optional<std::string> ask_open_path(std::span<const SaveType>) override {
        return std::nullopt;
    }
    void show_basis(const BasisContent&) override {}
    void update_basis(const BasisContent&) override {}
    void set_basis_note(const std::string&) override {}
    void copy_to_clipboard(const std::string& text) override {
        js_copy_to_clipboard(text.data(), text.size());
    }

private:
    const FormPresenter* presenter_ = nullptr;
    bool ended_ = false;
};

PageView view;
std::unique_ptr<FormPresenter> presenter;
BrowserNumberFormat browser_format;

void hand_over(const std::string& text) {
    js_hand_over(text.data(), text.size());
}

// A text the script passes: UTF-8 bytes and their count.
std::string passed(const char* text, std::size_t size) {
    return size == 0 ? std::string() : std::string(text, size);
}

bool running() {
    return presenter && !view.ended();
}

} // namespace

// --- What the script calls ----------------------------------------------------
// Each text comes as a pointer and a size in bytes; what a function gives
// back is handed over through js_hand_over.

extern "C" {

EMSCRIPTEN_KEEPALIVE void unitfund_layout() {
    hand_over(layout_json());
}

// The currency whose format the script reads, for the browser's region.
EMSCRIPTEN_KEEPALIVE void unitfund_region_currency(const char* region, std::size_t region_size) {
    hand_over(std::string(region_currency(passed(region, region_size))));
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
EMSCRIPTEN_KEEPALIVE void unitfund_settings() {
    if (!presenter) {
        hand_over({});
        return;
    }
    const NumberSettings& s = presenter->settings();
    hand_over(std::string(1, s.decimal_separator) + '\t' + s.thousands_separator + '\t' +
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

EMSCRIPTEN_KEEPALIVE void unitfund_box_edited(const char* box, std::size_t box_size) {
    if (running())
        presenter->box_edited(passed(box, box_size));
}

} // extern "C"
