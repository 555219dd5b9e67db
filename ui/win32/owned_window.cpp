/*
 * Helpers for top-level windows owned by the main window: registering their class, building report
 * list views and tracking tooltips, and placing second windows and message boxes. Placement climbs
 * to the topmost owner and gathers that window's frame, its monitor's work area and the union of
 * its visible push buttons. It then lets second_window_place choose the rectangle.
 * place_when_first_shown tags a window with a property so it is placed on its first show only.
 * placed_message_box sets a thread-local CBT hook around one MessageBoxW call, and the hook
 * removes itself at the first dialog it sees activate.
 */
#include "ui/win32/owned_window.h"

#include <commctrl.h>

#include <cwchar>

#include "form/second_window_place.h"

namespace unitfund::win32 {

void register_owned_class(HINSTANCE instance, HWND owner, const wchar_t* name, WNDPROC procedure,
                          int background) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A class already registered under this name is kept as it is, so later calls are no-ops.
    if (GetClassInfoExW(instance, name, &existing))
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICON));
    wc.hIconSm = reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICONSM));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour is given as a class brush by its index plus one; for example, COLOR_BTNFACE
    // becomes COLOR_BTNFACE + 1.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

HWND report_list(HINSTANCE instance, HWND parent, int id, DWORD style) {
    HWND list = CreateWindowExW(
        0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOSORTHEADER | style, 0, 0,
        100, 100, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    ListView_SetExtendedListViewStyle(list, LVS_EX_INFOTIP | LVS_EX_LABELTIP |
                                                LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER |
                                                LVS_EX_GRIDLINES);
    return list;
}

namespace {

ScreenRect screen_rect(const RECT& r) {
    // Corners become left, top, width and height: left 10 and right 110 give width 100.
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool is_push_button(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    // BS_TYPEMASK keeps only the button type, so check boxes and group boxes, which are also of
    // the Button class, are left out.
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return _wcsicmp(name, L"Button") == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// The main window's step buttons on the screen: every push button shown on
// it (Reset, the steps, and Show me while practising), as one rectangle.
ScreenRect buttons_on_screen(HWND main) {
    // Starts empty, and UnionRect with an empty rectangle yields the other one, so the first
    // visible button sets it; with no button, it stays all zero.
    RECT buttons{};
    for (HWND child = GetWindow(main, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT button{};
        if (IsWindowVisible(child) && is_push_button(child) && GetWindowRect(child, &button))
            UnionRect(&buttons, &buttons, &button);
    }
    return screen_rect(buttons);
}

constexpr wchar_t placed_property[] = L"UnitFundPlaced";

} // namespace

void place_second_window(HWND window) {
    // The top of its owners (GA_ROOTOWNER follows an owner only from a
    // pop-up window).
    HWND main = GetWindow(window, GW_OWNER);
    if (main == nullptr)
        return;
    // Climbing to the topmost owner means a dialog of a second window is still placed against the
    // main window.
    while (HWND owner = GetWindow(main, GW_OWNER))
        main = owner;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT frame{}, main_frame{};
    if (!GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !GetWindowRect(window, &frame) || !GetWindowRect(main, &main_frame))
        return;
    const ScreenRect now = screen_rect(frame);
    const ScreenRect placed = second_window_place(
        now.size(), screen_rect(main_frame), buttons_on_screen(main), screen_rect(monitor.rcWork));
    SetWindowPos(window, nullptr, placed.left, placed.top, placed.width, placed.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (placed.size() == now.size() ? SWP_NOSIZE : 0));
}

void place_when_first_shown(HWND window, UINT message, WPARAM wparam) {
    if (message == WM_SHOWWINDOW && wparam != FALSE &&
        GetPropW(window, placed_property) == nullptr) {
        // The property marks the window as placed, so a later show after a hide leaves it where
        // the user moved it.
        SetPropW(window, placed_property, reinterpret_cast<HANDLE>(1));
        place_second_window(window);
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is a window's last message, so the property goes with it.
        RemovePropW(window, placed_property);
    }
}

namespace {

// The hook that places the next message box this thread brings up: set for
// the length of one MessageBoxW call.
thread_local HHOOK message_box_hook = nullptr;

LRESULT CALLBACK place_message_box(int code, WPARAM wparam, LPARAM lparam) {
    // Kept in a local because message_box_hook is cleared below, while CallNextHookEx still needs
    // the handle.
    const HHOOK hook = message_box_hook;
    wchar_t name[16] = {};
    if (code == HCBT_ACTIVATE && hook != nullptr &&
        GetClassNameW(reinterpret_cast<HWND>(wparam), name, 16) > 0 &&
        std::wcscmp(name, L"#32770") == 0) { // the dialog class
        // Cleared before unhooking, so placed_message_box does not unhook a second time.
        message_box_hook = nullptr;
        UnhookWindowsHookEx(hook);
        place_second_window(reinterpret_cast<HWND>(wparam));
        // Returning 0 lets the activation go ahead.
        return 0;
    }
    return CallNextHookEx(hook, code, wparam, lparam);
}

} // namespace

int placed_message_box(HWND owner, const wchar_t* text, const wchar_t* title, UINT type) {
    // If the hook cannot be set, the box comes up where Windows puts it.
    message_box_hook = SetWindowsHookExW(WH_CBT, place_message_box, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(owner, text, title, type);
    // Still set only when no dialog activated during the call; the hook must not outlive it.
    if (message_box_hook != nullptr) {
        UnhookWindowsHookEx(message_box_hook);
        message_box_hook = nullptr;
    }
    return answer;
}

HWND tracking_tooltip(HINSTANCE instance, HWND owner, HWND tool_window, UINT_PTR tool_id,
                      int max_width, DWORD style) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | style, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tip shows only when tracking is activated, at the position it is sent, rather than near
    // the cursor.
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = tool_window;
    tool.uId = tool_id;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Text wider than max_width is wrapped onto more lines.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, max_width);
    return tip;
}

} // namespace unitfund::win32
