// The second reference for start-up on Windows: the bare window with the
// native controls that unitfund.exe's window has and nothing else of ours.
// One child window per control of the program's layout table (its frames
// aside, which the program paints itself), of the class and with the style
// the program makes it with, at its designed place and size, holding its
// designed text; then the program's two controls outside the table, the
// empty announcement label and the hidden Show me button: 38 STATIC, 13 EDIT
// and 10 BUTTON. Built and linked as unitfund.exe is, its manifest (common
// controls 6, themed) included. No fonts, tooltips, subclassing, colours,
// painting or presenter: the difference between it and unitfund.exe is the
// program's own work, the difference between it and the bare window the
// native controls' cost.
#include "form/layout.h"
#include "texts/windows_api.h"

#include <string>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wparam, lparam);
}

std::wstring wide(std::string_view text) {
    std::wstring made(text.size(), L'\0');
    made.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), made.data(),
                            static_cast<int>(made.size()))));
    return made;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    using namespace unitfund;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ControlsWindow";
    RegisterClassExW(&wc);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, window_design.width, window_design.height};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"ControlsWindow", L"Controls window", style,
                                  window_design.left, window_design.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    for (const Control& c : controls) {
        const wchar_t* kind = L"STATIC";
        DWORD control_style = child | SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
        DWORD extended = 0;
        switch (c.kind) {
        case ControlKind::Frame:
            continue;
        case ControlKind::Caption:
        case ControlKind::Text:
        case ControlKind::Value:
            break;
        case ControlKind::Box:
            kind = L"EDIT";
            control_style = child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
            extended = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Button:
            kind = L"BUTTON";
            control_style = child | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
            break;
        }
        CreateWindowExW(extended, kind, wide(c.text).c_str(), control_style, c.left, c.top, c.width,
                        c.height, window, nullptr, instance, nullptr);
    }
    CreateWindowExW(0, L"STATIC", L"", child | SS_NOPREFIX, 0, 0, 0, 0, window, nullptr, instance,
                    nullptr);
    CreateWindowExW(0, L"BUTTON", L"&Show me",
                    WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, 0, 0, 0,
                    window, nullptr, instance, nullptr);
    ShowWindow(window, show_command);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
