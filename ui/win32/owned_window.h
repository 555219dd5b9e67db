#pragma once

#include "texts/windows_api.h"

namespace unitfund::win32 {

// Registers, once per program, the class of a top-level window owned by
// the main one: its procedure, the owner's icons, the arrow cursor and
// the given system colour behind it.
void register_owned_class(HINSTANCE instance, HWND owner, const wchar_t* name, WNDPROC procedure,
                          int background);

// A list view in report mode, headers not sortable, each cell's tooltip
// asked for (LVN_GETINFOTIP), whole rows selected, drawn double-buffered
// with grid lines; style adds to the window's own.
HWND report_list(HINSTANCE instance, HWND parent, int id, DWORD style = 0);

// A tooltip window that shows one tool's text where it is told
// (TTF_TRACK | TTF_ABSOLUTE), above every window, the tool being
// `tool_window`'s number `tool_id` with an empty text until it is given one;
// lines are broken at `max_width` pixels, and `style` adds to TTS_NOPREFIX.
HWND tracking_tooltip(HINSTANCE instance, HWND owner, HWND tool_window, UINT_PTR tool_id,
                      int max_width, DWORD style = 0);

// The object behind a window made with `this` as its creation parameter:
// kept in the window's user data from WM_NCCREATE on, and, where handle is
// given, the window stored in the object at once (before CreateWindowExW
// returns). Null for the messages before WM_NCCREATE.
template <class Object>
Object* window_object(HWND window, UINT message, LPARAM lparam, HWND Object::*handle = nullptr) {
    if (message == WM_NCCREATE) {
        auto* object =
            static_cast<Object*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        if (handle != nullptr)
            object->*handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Moves `window`, a second window or a dialog of the main window (the top of
// its owners), to its place by second_window_place (form/) on the main
// window's monitor: beside the main window where its work area has room,
// else over it clear of the step buttons (every push button shown on the
// main window, as one rectangle on the screen). It is narrowed or shortened
// where that place asks. A window without an owner stays where it is.
void place_second_window(HWND window);

// Called by a second window's procedure with every message: places the
// window by place_second_window as it is first shown.
void place_when_first_shown(HWND window, UINT message, WPARAM wparam);

// MessageBoxW, the box placed by place_second_window as it comes up.
int placed_message_box(HWND owner, const wchar_t* text, const wchar_t* title, UINT type);

} // namespace unitfund::win32
