#include "ui/win32/error_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "texts/wide_text.h"
#include "ui/win32/owned_window.h"

namespace unitfund::win32 {

namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Looked up rather than linked, so that the program still starts where
// comctl32 has no task dialog (an older version, or no manifest).
TaskDialogIndirectFunction task_dialog_function() {
    HMODULE comctl32 = GetModuleHandleW(L"comctl32.dll");
    if (comctl32 == nullptr)
        comctl32 = LoadLibraryW(L"comctl32.dll");
    if (comctl32 == nullptr)
        return nullptr;
    return reinterpret_cast<TaskDialogIndirectFunction>(
        reinterpret_cast<void*>(GetProcAddress(comctl32, "TaskDialogIndirect")));
}

DialogChoice choice_of(const ErrorDialogContent& dialog, int id) {
    // Escape, Alt+F4 and the close box give IDCANCEL: the default's answer.
    std::size_t index = dialog.default_button;
    if (id >= first_button_id && id < first_button_id + static_cast<int>(dialog.buttons.size()))
        index = static_cast<std::size_t>(id - first_button_id);
    return index == 0 ? DialogChoice::Ok : DialogChoice::Abort;
}

// Places the task dialog as it comes up.
HRESULT CALLBACK task_dialog_placed(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) {
    if (notification == TDN_CREATED)
        place_second_window(dialog);
    return S_OK;
}

DialogChoice ask_task_dialog(HWND owner, const ErrorDialogContent& dialog,
                             TaskDialogIndirectFunction task_dialog) {
    const std::wstring title = widen(dialog.title);
    const std::wstring text = widen(dialog.text);
    std::array<std::wstring, 2> labels;
    std::array<TASKDIALOG_BUTTON, 2> buttons{};
    // The default button answers Escape too, so it is the cancel button:
    // some task dialogs take Escape only where a button is IDCANCEL.
    const auto id_of = [&dialog](std::size_t b) {
        return b == dialog.default_button ? IDCANCEL : first_button_id + static_cast<int>(b);
    };
    for (std::size_t b = 0; b < buttons.size(); ++b) {
        labels[b] = widen(dialog.buttons[b]);
        buttons[b] = {id_of(b), labels[b].c_str()};
    }
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = GetModuleHandleW(nullptr);
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = id_of(dialog.default_button);
    config.pfCallback = task_dialog_placed;
    int pressed = 0;
    if (FAILED(task_dialog(&config, &pressed, nullptr, nullptr)))
        return ask_error_dialog(owner, dialog, DialogKind::Prompt);
    return choice_of(dialog, pressed);
}

// The prompt window: a dialog built in memory, laid out in pixels when it
// starts, in the desktop's message font.
constexpr int icon_id = 200, text_id = 201;

// Whether the text has a run of characters without a blank so long that the
// edit box would take many seconds to wrap it (it searches each line's
// break afresh): such a text is shown unwrapped, scrolling sideways too.
bool has_long_run(const std::wstring& text) {
    constexpr std::size_t longest_word = 1000;
    std::size_t run = 0;
    for (const wchar_t c : text) {
        run = c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' ? 0 : run + 1;
        if (run > longest_word)
            return true;
    }
    return false;
}

struct PromptState {
    const ErrorDialogContent* dialog;
    std::wstring title, text;
    std::array<std::wstring, 2> labels;
    HFONT font = nullptr;
    bool scrolling = false; // the text in a scrolling read-only box
    bool unwrapped = false; // and, with a long run, not wrapped
};

// The desktop's work area: the screen less the task bar.
RECT work_area() {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The widest the message may be, and the tallest it may be as a plain text:
// a longer one scrolls in a box of that size (as the Qt window's does).
SIZE message_limit() {
    const RECT area = work_area();
    return {std::min<LONG>(500, std::max<LONG>(240, (area.right - area.left) / 2)),
            (area.bottom - area.top) / 2};
}

// The message's size when wrapped at `width` in the font.
SIZE measured(const std::wstring& text, HFONT font, int width) {
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old_font = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL);
    SelectObject(dc, old_font);
    ReleaseDC(nullptr, dc);
    return {r.right, r.bottom};
}

HFONT message_font() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Longer than this, a message is too tall for any work area's half at the
// widest width (some 40 lines of 75 characters), and it is not measured:
// wrapping a very long run of characters costs time for nothing.
constexpr std::size_t measured_length = 3000;

// Whether the message shows whole as a plain text within the limit.
bool fits_as_text(const std::wstring& text, HFONT font) {
    if (text.size() > measured_length)
        return false;
    const SIZE limit = message_limit();
    const SIZE size = measured(text, font, limit.cx);
    return size.cx <= limit.cx && size.cy <= limit.cy;
}

void lay_out_prompt(HWND window, PromptState& state) {
    HDC dc = GetDC(window);
    const HGDIOBJ old_font = SelectObject(dc, state.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int line = metrics.tmHeight;
    const int margin = line;
    const int icon = GetSystemMetrics(SM_CXICON);
    int button_width = 75;
    for (const std::wstring& label : state.labels) {
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE);
        button_width = std::max<int>(button_width, r.right + 2 * line);
    }
    SelectObject(dc, old_font);
    ReleaseDC(window, dc);

    // The text wraps at a width that keeps the dialog well inside the work
    // area; one too tall for it scrolls in a box as tall as the limit.
    const SIZE limit = message_limit();
    SIZE text_size{limit.cx + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE),
                   limit.cy};
    if (!state.scrolling)
        text_size = measured(state.text, state.font, limit.cx);

    const int button_height = line + line / 2 + 4;
    const int text_left = margin + icon + margin;
    const int text_height = std::max<int>(text_size.cy, icon);
    const int buttons_width = 2 * button_width + margin / 2;
    const int client_width =
        std::max<int>(text_left + text_size.cx + margin, buttons_width + 2 * margin);
    const int buttons_top = margin + text_height + margin;
    const int client_height = buttons_top + button_height + margin;

    MoveWindow(GetDlgItem(window, icon_id), margin, margin, icon, icon, FALSE);
    MoveWindow(GetDlgItem(window, text_id), text_left, margin, text_size.cx, text_size.cy, FALSE);
    int left = client_width - margin - buttons_width;
    for (int b = 0; b < 2; ++b) {
        MoveWindow(GetDlgItem(window, first_button_id + b), left, buttons_top, button_width,
                   button_height, FALSE);
        left += button_width + margin / 2;
    }
    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Centred on the owner, or on the work area without one, and moved
    // inside the work area where that would leave it.
    const RECT area = work_area();
    RECT over = area;
    if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr)
        GetWindowRect(owner, &over);
    const auto inside = [](LONG at, LONG size, LONG low, LONG high) {
        return std::max(low, std::min(at, high - size));
    };
    SetWindowPos(
        window, nullptr,
        inside(over.left + (over.right - over.left - width) / 2, width, area.left, area.right),
        inside(over.top + (over.bottom - over.top - height) / 2, height, area.top, area.bottom),
        width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // A dialog of the main window keeps its step buttons clear.
    place_second_window(window);
}

INT_PTR CALLBACK prompt_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto& state = *reinterpret_cast<PromptState*>(lparam);
        SetWindowLongPtrW(window, DWLP_USER, lparam);
        SetWindowTextW(window, state.title.c_str());
        SendDlgItemMessageW(window, icon_id, STM_SETICON,
                            reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
        if (state.scrolling)
            SendDlgItemMessageW(window, text_id, EM_SETLIMITTEXT, 0, 0);
        SetDlgItemTextW(window, text_id, state.text.c_str());
        for (int b = 0; b < 2; ++b)
            SetDlgItemTextW(window, first_button_id + b,
                            state.labels[static_cast<std::size_t>(b)].c_str());
        for (int id : {text_id, first_button_id, first_button_id + 1})
            SendDlgItemMessageW(window, id, WM_SETFONT, reinterpret_cast<WPARAM>(state.font),
                                FALSE);
        lay_out_prompt(window, state);
        const int default_id = first_button_id + static_cast<int>(state.dialog->default_button);
        SendMessageW(window, DM_SETDEFID, static_cast<WPARAM>(default_id), 0);
        SetFocus(GetDlgItem(window, default_id));
        MessageBeep(MB_ICONERROR);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED) {
            const int id = LOWORD(wparam);
            if (id == IDCANCEL || id == first_button_id || id == first_button_id + 1) {
                EndDialog(window, id);
                return TRUE;
            }
        }
        break;
    }
    return FALSE;
}

// The template: the frame and four controls, their places set when the
// dialog starts. Each item is DWORD-aligned.
std::vector<WORD> prompt_template(bool scrolling, bool unwrapped) {
    std::vector<WORD> t;
    const auto dword = [&t](DWORD value) {
        t.push_back(LOWORD(value));
        t.push_back(HIWORD(value));
    };
    const auto align = [&t] {
        if (t.size() % 2 != 0)
            t.push_back(0);
    };
    dword(DS_MODALFRAME | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    dword(0);       // extended style
    t.push_back(4); // items
    for (int i = 0; i < 4; ++i)
        t.push_back(0); // x, y, cx, cy
    t.push_back(0);     // no menu
    t.push_back(0);     // the standard dialog class
    t.push_back(0);     // the title, set at start
    const auto item = [&](DWORD style, int id, WORD class_atom) {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        for (int i = 0; i < 4; ++i)
            t.push_back(0);
        t.push_back(static_cast<WORD>(id));
        t.push_back(0xffff);
        t.push_back(class_atom);
        t.push_back(0); // the text, set at start
        t.push_back(0); // no creation data
    };
    constexpr WORD button_class = 0x0080, edit_class = 0x0081, static_class = 0x0082;
    item(SS_ICON, icon_id, static_class);
    if (scrolling)
        item(ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP |
                 (unwrapped ? ES_AUTOHSCROLL | WS_HSCROLL : 0),
             text_id, edit_class);
    else
        item(SS_LEFT | SS_NOPREFIX, text_id, static_class);
    item(BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, first_button_id, button_class);
    item(BS_PUSHBUTTON | WS_TABSTOP, first_button_id + 1, button_class);
    return t;
}

DialogChoice ask_prompt(HWND owner, const ErrorDialogContent& dialog) {
    PromptState state{&dialog, widen(dialog.title), widen(dialog.text), {}, message_font()};
    for (std::size_t b = 0; b < state.labels.size(); ++b)
        state.labels[b] = widen(dialog.buttons[b]);
    state.scrolling = !fits_as_text(state.text, state.font);
    state.unwrapped = state.scrolling && has_long_run(state.text);
    const std::vector<WORD> t = prompt_template(state.scrolling, state.unwrapped);
    const INT_PTR id = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(t.data()), owner,
        prompt_procedure, reinterpret_cast<LPARAM>(&state));
    DeleteObject(state.font);
    return choice_of(dialog, static_cast<int>(id));
}

// Whether the task dialog, which grows with its text and cannot scroll it,
// would stay inside the work area.
bool fits_task_dialog(const ErrorDialogContent& dialog) {
    const HFONT font = message_font();
    const bool fits = fits_as_text(widen(dialog.text), font);
    DeleteObject(font);
    return fits;
}

} // namespace

bool task_dialog_available() {
    return task_dialog_function() != nullptr;
}

DialogChoice ask_error_dialog(HWND owner, const ErrorDialogContent& dialog, DialogKind kind) {
    if (kind == DialogKind::TaskDialog && fits_task_dialog(dialog))
        if (const TaskDialogIndirectFunction task_dialog = task_dialog_function())
            return ask_task_dialog(owner, dialog, task_dialog);
    return ask_prompt(owner, dialog);
}

DialogChoice ask_error_dialog(HWND owner, const ErrorDialogContent& dialog) {
    return ask_error_dialog(owner, dialog, DialogKind::TaskDialog);
}

} // namespace unitfund::win32
