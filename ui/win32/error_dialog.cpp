#include "ui/win32/error_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "texts/wide_text.h"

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
    int pressed = 0;
    if (FAILED(task_dialog(&config, &pressed, nullptr, nullptr)))
        return ask_error_dialog(owner, dialog, DialogKind::Prompt);
    return choice_of(dialog, pressed);
}

// The prompt window: a dialog built in memory, laid out in pixels when it
// starts, in the desktop's message font.
constexpr int icon_id = 200, text_id = 201;

struct PromptState {
    const ErrorDialogContent* dialog;
    std::wstring title, text;
    std::array<std::wstring, 2> labels;
    HFONT font = nullptr;
};

void lay_out_prompt(HWND window, PromptState& state) {
    HDC dc = GetDC(window);
    const HGDIOBJ old_font = SelectObject(dc, state.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int line = metrics.tmHeight;
    const int margin = line;
    const int icon = GetSystemMetrics(SM_CXICON);
    // The text wraps at a width that keeps the dialog well inside a screen.
    const int widest = std::max(240, GetSystemMetrics(SM_CXSCREEN) / 2);
    RECT text_rect{0, 0, widest, 0};
    DrawTextW(dc, state.text.c_str(), static_cast<int>(state.text.size()), &text_rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int button_width = 75;
    for (const std::wstring& label : state.labels) {
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE);
        button_width = std::max<int>(button_width, r.right + 2 * line);
    }
    SelectObject(dc, old_font);
    ReleaseDC(window, dc);

    const int button_height = line + line / 2 + 4;
    const int text_left = margin + icon + margin;
    const int text_height = std::max<int>(text_rect.bottom, icon);
    const int buttons_width = 2 * button_width + margin / 2;
    const int client_width =
        std::max<int>(text_left + text_rect.right + margin, buttons_width + 2 * margin);
    const int buttons_top = margin + text_height + margin;
    const int client_height = buttons_top + button_height + margin;

    MoveWindow(GetDlgItem(window, icon_id), margin, margin, icon, icon, FALSE);
    MoveWindow(GetDlgItem(window, text_id), text_left, margin, text_rect.right, text_rect.bottom,
               FALSE);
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
    // Centred on the owner, or on the screen without one.
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND owner = GetWindow(window, GW_OWNER); owner != nullptr)
        GetWindowRect(owner, &over);
    SetWindowPos(window, nullptr, std::max(0L, over.left + (over.right - over.left - width) / 2),
                 std::max(0L, over.top + (over.bottom - over.top - height) / 2), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK prompt_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto& state = *reinterpret_cast<PromptState*>(lparam);
        SetWindowLongPtrW(window, DWLP_USER, lparam);
        SetWindowTextW(window, state.title.c_str());
        SendDlgItemMessageW(window, icon_id, STM_SETICON,
                            reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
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
std::vector<WORD> prompt_template() {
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
    constexpr WORD button_class = 0x0080, static_class = 0x0082;
    item(SS_ICON, icon_id, static_class);
    item(SS_LEFT | SS_NOPREFIX, text_id, static_class);
    item(BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, first_button_id, button_class);
    item(BS_PUSHBUTTON | WS_TABSTOP, first_button_id + 1, button_class);
    return t;
}

DialogChoice ask_prompt(HWND owner, const ErrorDialogContent& dialog) {
    PromptState state{&dialog, widen(dialog.title), widen(dialog.text), {}, nullptr};
    for (std::size_t b = 0; b < state.labels.size(); ++b)
        state.labels[b] = widen(dialog.buttons[b]);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    state.font = CreateFontIndirectW(&metrics.lfMessageFont);
    const std::vector<WORD> t = prompt_template();
    const INT_PTR id = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(t.data()), owner,
        prompt_procedure, reinterpret_cast<LPARAM>(&state));
    DeleteObject(state.font);
    return choice_of(dialog, static_cast<int>(id));
}

} // namespace

bool task_dialog_available() {
    return task_dialog_function() != nullptr;
}

DialogChoice ask_error_dialog(HWND owner, const ErrorDialogContent& dialog, DialogKind kind) {
    if (kind == DialogKind::TaskDialog)
        if (const TaskDialogIndirectFunction task_dialog = task_dialog_function())
            return ask_task_dialog(owner, dialog, task_dialog);
    return ask_prompt(owner, dialog);
}

DialogChoice ask_error_dialog(HWND owner, const ErrorDialogContent& dialog) {
    return ask_error_dialog(owner, dialog, DialogKind::TaskDialog);
}

} // namespace unitfund::win32
