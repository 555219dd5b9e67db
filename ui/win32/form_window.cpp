#include "ui/win32/form_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "form/accessible.h"
#include "texts/wide_text.h"
#include "ui/win32/owned_window.h"
#include "ui/win32/shortcuts.h"

namespace unitfund::win32 {

namespace {

constexpr wchar_t window_class[] = L"UnitFundEvolution";
// Each control's identifier is its place in the layout table from here on;
// each action's command from action_command_base on.
constexpr int first_control_id = 1000;
constexpr WORD action_command_base = 3000;

constexpr COLORREF marked_colour = RGB(0xff, 0xf0, 0xb3);

constexpr DWORD window_style =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

bool is_label(ControlKind kind) {
    return kind == ControlKind::Caption || kind == ControlKind::Text || kind == ControlKind::Value;
}

std::wstring window_text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void register_class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, window_class, &existing))
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon =
        static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = window_class;
    RegisterClassExW(&wc);
}

bool system_high_contrast() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The explanation's one tool, shown where the window places it.
constexpr UINT_PTR explanation_tool = 1;

// The frame's size around a client area of the design's size.
SIZE frame_size(int client_width, int client_height) {
    RECT r{0, 0, client_width, client_height};
    AdjustWindowRectEx(&r, window_style, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

FormWindow::FormWindow(HINSTANCE instance, std::string title,
                       std::function<NumberSettings()> read_settings)
    : instance_(instance)
    , read_settings_(std::move(read_settings))
    , presenter_(*this, read_settings_(), std::move(title)) {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    register_class(instance_, procedure);
    measure_dc_ = CreateCompatibleDC(nullptr);
    white_brush_ = CreateSolidBrush(RGB(255, 255, 255));
    // A pale yellow behind a marked box's text, which keeps its colour.
    marked_brush_ = CreateSolidBrush(marked_colour);
    const SIZE frame = frame_size(window_design.width, window_design.height);
    const std::wstring caption = widen(window_design.title);
    window_ =
        CreateWindowExW(0, window_class, caption.c_str(), window_style, window_design.left,
                        window_design.top, frame.cx, frame.cy, nullptr, nullptr, instance_, this);
    high_contrast_ = system_high_contrast();
    make_fonts();
    // The presenter's start first, so that each control is made with the
    // text and the state it starts with rather than told them after.
    presenter_.start();
    create_controls();

    std::vector<ACCEL> accelerators;
    for (const ActionInfo& info : form_actions)
        for (const ACCEL& accel : accelerators_for(info.shortcut, command_of(info.action)))
            accelerators.push_back(accel);
    accelerators_ =
        CreateAcceleratorTableW(accelerators.data(), static_cast<int>(accelerators.size()));
}

FormWindow::~FormWindow() {
    years_.reset();
    basis_.reset();
    profit_.reset();
    if (window_ != nullptr && IsWindow(window_)) {
        quit_when_closed = false;
        DestroyWindow(window_);
    }
    DestroyAcceleratorTable(accelerators_);
    DeleteObject(small_font_);
    DeleteObject(large_font_);
    DeleteObject(white_brush_);
    DeleteObject(marked_brush_);
    DeleteDC(measure_dc_);
}

// The desktop's message font and Arial of a 32-pixel character height, both
// at the zoom.
void FormWindow::make_fonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW small = metrics.lfMessageFont;
    small.lfHeight = small.lfHeight < 0 ? -scaled(-small.lfHeight) : scaled(small.lfHeight);
    small_font_ = CreateFontIndirectW(&small);
    // A pixel or two smaller where a caption would otherwise run into its
    // box, the places kept.
    const auto captions_fit = [this] {
        for (const Control& caption : controls) {
            if (caption.kind != ControlKind::Caption)
                continue;
            const Control* box = find_control(caption.buddy);
            if (box != nullptr &&
                scaled(caption.left) + text_size(widen(caption.text), small_font_).cx >
                    scaled(box->left))
                return false;
        }
        return true;
    };
    while (!captions_fit() && std::abs(small.lfHeight) > 6) {
        small.lfHeight += small.lfHeight < 0 ? 1 : -1;
        DeleteObject(small_font_);
        small_font_ = CreateFontIndirectW(&small);
    }
    LOGFONTW large{};
    large.lfHeight =
        -scaled(large_text_height); // the character height, without the internal leading
    large.lfWeight = FW_NORMAL;
    large.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(large.lfFaceName, L"Arial");
    large_font_ = CreateFontIndirectW(&large);
}

// Each child window is made beneath those made before it, so they are made
// in the order they stay stacked: the boxes and buttons in the tab order
// (the order the dialog keys visit them), Show me after the last step
// button, then the labels in the layout table's order and the announcement.
// Made in place, with the style they keep, none is restacked or restyled.
// Every control clips its siblings, so that a practice note running over
// another text stays on top of it.
void FormWindow::create_controls() {
    std::vector<std::size_t> order;
    std::string_view last_button;
    for (const std::string_view name : tab_order) {
        order.push_back(index_of(name));
        if (controls[index_of(name)].kind == ControlKind::Button)
            last_button = name;
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (std::find(tab_order.begin(), tab_order.end(), controls[i].name) == tab_order.end())
            order.push_back(i);
    for (const std::size_t i : order) {
        const Control& c = controls[i];
        const wchar_t* kind = nullptr;
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        DWORD extended = 0;
        switch (c.kind) {
        case ControlKind::Frame:
            continue; // painted by the window itself
        case ControlKind::Caption:
        case ControlKind::Text:
        case ControlKind::Value:
            kind = L"STATIC";
            style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY; // SS_NOTIFY: the mouse reaches its tooltip
            break;
        case ControlKind::Box:
            kind = L"EDIT";
            style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
            extended = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Button:
            kind = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
            break;
        }
        const std::wstring text = start_texts_[i].value_or(widen(c.text));
        if (start_disabled_[i])
            style |= WS_DISABLED;
        const HFONT font = c.style == TextStyle::Large ? large_font_ : small_font_;
        // A label is made at its text's size, a box or a button at its design's.
        const SIZE size =
            is_label(c.kind) ? text_size(text, font) : SIZE{scaled(c.width), scaled(c.height)};
        controls_[i] = CreateWindowExW(
            extended, kind, text.c_str(), style, scaled(c.left), scaled(c.top), size.cx, size.cy,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_control_id + i)), instance_,
            nullptr);
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.kind == ControlKind::Box)
            SendMessageW(controls_[i], EM_SETLIMITTEXT, 0, 0); // as long as the system allows
        // A caption or a fixed text is named by its text and has no
        // explanation and no focus: the system's own object says all of it.
        if (c.kind != ControlKind::Caption && c.kind != ControlKind::Text)
            name_for_assistive_technology(controls_[i], *this);
        if (c.name == last_button)
            create_show_me();
    }
    // Nothing to see, and read by a screen reader each time its name changes.
    announcement_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0,
                                    0, window_, nullptr, instance_, nullptr);
}

// The tooltip window is a top-level window of its own, which costs as much
// to make as four or five controls; it is made when the mouse first moves
// over the window (or when asked for), with every tool the presenter has
// named so far.
void FormWindow::make_tooltip() const {
    if (tooltip_ != nullptr)
        return;
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
    // A width makes the tooltip break its lines at the text's line ends.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 640);
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    if (zoom_ != 100)
        SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(small_font_), FALSE);
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (!tooltips_[i].empty())
            tell_tooltip(i);
}

HWND FormWindow::tooltip() const {
    make_tooltip();
    return tooltip_;
}

// A text's size on one line in that font, its last character's ink
// included; an empty text's is one pixel.
SIZE FormWindow::text_size(const std::wstring& text, HFONT font) const {
    SIZE size{1, 1};
    if (text.empty())
        return size;
    const HGDIOBJ old = SelectObject(measure_dc_, font);
    GetTextExtentPoint32W(measure_dc_, text.c_str(), static_cast<int>(text.size()), &size);
    // Smoothing shades the last character's edge a pixel past its advance
    // (the bracket of "(Yr 1)"): room for it, so that the label clips none.
    size.cx += 1;
    SelectObject(measure_dc_, old);
    return size;
}

// A label is as big as its text on one line, its top-left corner fixed.
void FormWindow::fit_label(std::size_t index) {
    HWND label = controls_[index];
    const SIZE size = text_size(window_text(label),
                                reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT now{};
    GetClientRect(label, &now);
    if (now.right != size.cx || now.bottom != size.cy)
        SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::show(int show_command) {
    // On a work area too small for the design the window opens zoomed out,
    // just enough for it to fit (the presenter chooses the zoom). It goes at
    // the designed place from the screen's top-left corner where the whole
    // frame fits the work area there; else up and left just enough, never
    // past the area's top-left corner.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const SIZE extra = frame_size(0, 0);
    presenter_.fit_to(area.right - area.left, area.bottom - area.top, extra.cx, extra.cy);
    RECT frame{};
    GetWindowRect(window_, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int x = std::max<int>(area.left, std::min<int>(window_design.left, area.right - width));
    const int y = std::max<int>(area.top, std::min<int>(window_design.top, area.bottom - height));
    if (x != frame.left || y != frame.top) // most often it is where it was made
        SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, show_command);
    UpdateWindow(window_);
}

HWND FormWindow::control(std::string_view name) const {
    if (name == show_me_button_name)
        return show_me_;
    const std::size_t index = index_of(name);
    return index < controls.size() ? controls_[index] : nullptr;
}

bool FormWindow::is_box(HWND window) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls_[i] == window && window != nullptr)
            return controls[i].kind == ControlKind::Box;
    return false;
}

std::size_t FormWindow::index_of_window(HWND window) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls_[i] == window && window != nullptr)
            return i;
    return controls.size();
}

std::size_t FormWindow::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].name == name)
            return i;
    return controls.size();
}

WORD FormWindow::command_of(FormAction action) {
    return static_cast<WORD>(action_command_base + static_cast<WORD>(action));
}

HMENU FormWindow::context_menu() const {
    HMENU menu = CreatePopupMenu();
    for (std::size_t a = 0; a < form_actions.size(); ++a) {
        const ActionInfo& info = form_actions[a];
        const std::wstring entry =
            widen(std::string(info.text) + "\t" + std::string(info.shortcut));
        // The flags are long constants, each of which a UINT holds.
        const UINT flags = UINT{MF_STRING} |
                           (action_enabled_[a] ? UINT{MF_ENABLED} : UINT{MF_GRAYED}) |
                           (action_checked_[a] ? UINT{MF_CHECKED} : UINT{MF_UNCHECKED});
        AppendMenuW(menu, flags, command_of(info.action), entry.c_str());
    }
    return menu;
}

void FormWindow::show_context_menu(LPARAM where) {
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) { // from the keyboard: at the window's top-left corner
        at = {0, 0};
        ClientToScreen(window_, &at);
    }
    HMENU menu = context_menu();
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window_,
                   nullptr);
    DestroyMenu(menu);
}

bool FormWindow::filter(MSG& message) {
    // The years window takes the same shortcuts.
    if (years_ && (message.hwnd == years_->window() || IsChild(years_->window(), message.hwnd)))
        return TranslateAcceleratorW(window_, accelerators_, &message) != 0;
    // And the Profit test window, then its dialog keys.
    if (profit_ && (message.hwnd == profit_->window() || IsChild(profit_->window(), message.hwnd)))
        return TranslateAcceleratorW(window_, accelerators_, &message) != 0 ||
               profit_->filter(message);
    // So does the Basis window, where Ctrl+Z in a box is the box's own undo;
    // then its dialog keys.
    if (basis_ && (message.hwnd == basis_->window() || IsChild(basis_->window(), message.hwnd))) {
        const bool edit_undo = message.message == WM_KEYDOWN && message.wParam == 'Z' &&
                               (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (!edit_undo && TranslateAcceleratorW(window_, accelerators_, &message))
            return true;
        return basis_->filter(message);
    }
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    // The tooltips see the mouse from here rather than each control being
    // subclassed for them, which costs every control's every message a
    // lookup.
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST)
        SendMessageW(tooltip(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    // Enter in an answer box checks the answers.
    const std::size_t answered = figure_of_box(message.hwnd);
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && answered < amount_count) {
        presenter_.answer_entered(value_label_names[answered]);
        return true;
    }
    // Ctrl+Z in a box is the box's own undo of its typing.
    const bool box_undo = message.message == WM_KEYDOWN && message.wParam == 'Z' &&
                          (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
                          (is_box(message.hwnd) || answered < amount_count);
    if (!box_undo && TranslateAcceleratorW(window_, accelerators_, &message))
        return true;
    if (explanation_key(message))
        return true;
    return IsDialogMessageW(window_, &message) != FALSE;
}

bool FormWindow::on_frame(std::size_t index) const {
    const Control& c = controls[index];
    for (const Control& frame : controls)
        if (frame.kind == ControlKind::Frame && c.left > frame.left && c.top > frame.top &&
            c.left < frame.left + frame.width - 1 && c.top < frame.top + frame.height - 1)
            return true;
    return false;
}

void FormWindow::use_high_contrast(bool on) {
    high_contrast_ = on;
    InvalidateRect(window_, nullptr, TRUE);
    for (HWND control : controls_)
        if (control != nullptr)
            InvalidateRect(control, nullptr, TRUE);
}

// Two pixels outside the control, all round.
RECT FormWindow::focus_mark_rect(HWND control) const {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, 2, 2);
    return r;
}

// An answer box is named after its figure, its mark and note beneath it as
// its description; a mark by what it says.
std::wstring FormWindow::accessible_name(HWND control) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls_[i] == control)
            return widen(unitfund::accessible_name(controls[i].name, narrow(window_text(control))));
    if (const std::size_t figure = figure_of_box(control); figure < amount_count)
        return widen(answer_box_name(value_label_names[figure]).value_or(""));
    return window_text(control);
}

std::wstring FormWindow::accessible_description(HWND control) const {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls_[i] == control)
            return tooltips_[i];
    if (const std::size_t figure = figure_of_box(control);
        figure < amount_count && answer_marks_[figure] != nullptr)
        return window_text(answer_marks_[figure]);
    return {};
}

void FormWindow::focus_changed(HWND control, bool gained) {
    if (!gained)
        hide_explanation();
    if (window_ == nullptr)
        return;
    RECT r = focus_mark_rect(control);
    InflateRect(&r, 1, 1);
    InvalidateRect(window_, &r, TRUE);
}

bool FormWindow::explanation_key(const MSG& message) {
    if (message.message != WM_KEYDOWN)
        return false;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (message.wParam) {
    case VK_F6:
        walk_figures(!shift);
        return true;
    case VK_F1:
        show_explanation();
        return true;
    case VK_ESCAPE: {
        const std::size_t index = index_of_window(GetFocus());
        if (index >= controls.size() || !figure_name(controls[index].name))
            return false;
        hide_explanation();
        if (before_figures_ != nullptr && IsWindow(before_figures_))
            SetFocus(before_figures_);
        before_figures_ = nullptr;
        return true;
    }
    default:
        return false;
    }
}

// A figure takes the focus only from these keys, never from Tab or a click,
// so that the design's Tab order and the walk of the year stay as they are.
void FormWindow::walk_figures(bool forward) {
    HWND focused = GetFocus();
    const std::size_t index = index_of_window(focused);
    const std::string_view current = index < controls.size() ? controls[index].name : "";
    const std::optional<std::string_view> next =
        next_figure(current, forward, [this](std::string_view name) {
            return GetWindowTextLengthW(control(name)) > 0;
        });
    if (!next)
        return;
    if (!figure_name(current))
        before_figures_ = focused;
    SetFocus(control(*next));
    show_explanation();
}

// Beneath the control, so that it covers neither the control nor its caption.
void FormWindow::show_explanation() {
    HWND focused = GetFocus();
    const std::size_t index = index_of_window(focused);
    if (index >= controls.size() || tooltips_[index].empty())
        return;
    // Made the first time it is wanted, to spare the window's start.
    if (explanation_ == nullptr) {
        explanation_ = tracking_tooltip(instance_, window_, window_, explanation_tool, 640);
    }
    std::wstring text = tooltips_[index];
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.uId = explanation_tool;
    tool.lpszText = text.data();
    SendMessageW(explanation_, WM_SETFONT, reinterpret_cast<WPARAM>(small_font_), FALSE);
    SendMessageW(explanation_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT r{};
    GetWindowRect(focused, &r);
    SendMessageW(explanation_, TTM_TRACKPOSITION, 0, MAKELPARAM(r.left, r.bottom + 4));
    SendMessageW(explanation_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::hide_explanation() {
    if (explanation_ == nullptr)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.uId = explanation_tool;
    SendMessageW(explanation_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    HBRUSH outline = high_contrast_ ? GetSysColorBrush(COLOR_WINDOWTEXT)
                                    : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    HBRUSH inside = high_contrast_ ? GetSysColorBrush(COLOR_WINDOW) : white_brush_;
    for (const Control& c : controls) {
        if (c.kind != ControlKind::Frame)
            continue;
        RECT r{scaled(c.left), scaled(c.top), scaled(c.left) + scaled(c.width),
               scaled(c.top) + scaled(c.height)};
        FillRect(dc, &r, inside);
        FrameRect(dc, &r, outline);
    }
    // The focus mark: two pixels wide, in the text colour of what lies
    // beneath it, outside the control so that nothing moves.
    if (const std::size_t index = index_of_window(GetFocus()); index < controls.size()) {
        RECT r = focus_mark_rect(controls_[index]);
        HBRUSH mark = GetSysColorBrush(on_frame(index) ? COLOR_WINDOWTEXT : COLOR_BTNTEXT);
        FrameRect(dc, &r, mark);
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, mark);
    }
    EndPaint(window_, &ps);
}

LRESULT CALLBACK FormWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* form = window_object(window, message, lparam, &FormWindow::window_);
    if (form == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    return form->handle(message, wparam, lparam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        const int code = HIWORD(wparam);
        if (lparam == 0) { // a menu entry (code 0) or a shortcut (code 1)
            if (!IsWindowEnabled(window_))
                return 0; // a modal dialog is up: no command reaches the policy
            for (const ActionInfo& info : form_actions)
                if (id == command_of(info.action) &&
                    action_enabled_[static_cast<std::size_t>(info.action)])
                    presenter_.act(info.action);
            return 0;
        }
        if (show_me_ != nullptr && reinterpret_cast<HWND>(lparam) == show_me_) {
            if (code == BN_CLICKED)
                presenter_.click(show_me_button_name);
            else if (code == BN_SETFOCUS || code == BN_KILLFOCUS)
                SendMessageW(show_me_, BM_SETSTYLE,
                             (code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY,
                             TRUE);
            return 0;
        }
        const int index = id - first_control_id;
        if (index < 0 || index >= static_cast<int>(controls.size()))
            return 0;
        const Control& c = controls[static_cast<std::size_t>(index)];
        if (c.kind == ControlKind::Box && code == EN_CHANGE)
            presenter_.box_edited(c.name);
        if (c.kind != ControlKind::Button)
            return 0;
        HWND button = reinterpret_cast<HWND>(lparam);
        if (code == BN_CLICKED) {
            presenter_.click(c.name);
        } else if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
            // The button with the focus is the default one: Enter clicks it.
            SendMessageW(button, BM_SETSTYLE,
                         (code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY,
                         TRUE);
        }
        return 0;
    }
    case DM_GETDEFID: {
        // Enter clicks the focused button; in a box it does nothing.
        HWND focus = GetFocus();
        if (focus != nullptr && focus == show_me_)
            return MAKELRESULT(GetDlgCtrlID(show_me_), DC_HASDEFID);
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls_[i] == focus && focus != nullptr &&
                controls[i].kind == ControlKind::Button)
                return MAKELRESULT(first_control_id + i, DC_HASDEFID);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        HWND label = reinterpret_cast<HWND>(lparam);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls_[i] != label)
                continue;
            const bool white = on_frame(i);
            if (high_contrast_) {
                SetBkColor(dc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
                SetTextColor(dc, GetSysColor(white ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
                return reinterpret_cast<LRESULT>(
                    GetSysColorBrush(white ? COLOR_WINDOW : COLOR_BTNFACE));
            }
            SetBkColor(dc, white ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(white ? white_brush_
                                                   : GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it when the window
        // went inactive: after the error dialog, the button the user pressed.
        if (LOWORD(wparam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus))
                focus_before_inactive_ = focus;
        } else if (focus_before_inactive_ != nullptr && IsWindow(focus_before_inactive_)) {
            SetFocus(focus_before_inactive_);
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT: {
        HWND box = reinterpret_cast<HWND>(lparam);
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls_[i] == box && marked_[i]) {
                // A high-contrast theme's own pair for a text set apart.
                if (high_contrast_) {
                    SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_HIGHLIGHTTEXT));
                    SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_HIGHLIGHT));
                    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_HIGHLIGHT));
                }
                SetBkColor(reinterpret_cast<HDC>(wparam), marked_colour);
                return reinterpret_cast<LRESULT>(marked_brush_);
            }
        break;
    }
    case WM_PAINT:
        paint();
        return 0;
    case WM_DRAWITEM:
        if (draw_mark(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        break;
    case WM_CONTEXTMENU:
        show_context_menu(lparam);
        return 0;
    case WM_SYSCOLORCHANGE:
        use_high_contrast(system_high_contrast());
        return 0;
    case WM_SETTINGCHANGE:
        if (wparam == SPI_SETHIGHCONTRAST)
            use_high_contrast(system_high_contrast());
        if (lparam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lparam), L"intl") == 0)
            presenter_.settings_changed(read_settings_());
        return 0;
    case WM_DESTROY:
        if (quit_when_closed)
            PostQuitMessage(0);
        window_ = nullptr;
        return 0;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

// Before the controls are made (the presenter's start), what it tells them
// is kept for making them.
std::string FormWindow::box_text(std::string_view box) const {
    const std::size_t index = index_of(box);
    if (controls_[index] == nullptr)
        return narrow(start_texts_[index].value_or(std::wstring()));
    return narrow(window_text(controls_[index]));
}

void FormWindow::set_box_text(std::string_view box, const std::string& text) {
    const std::size_t index = index_of(box);
    if (controls_[index] == nullptr)
        start_texts_[index] = widen(text);
    else
        SetWindowTextW(controls_[index], widen(text).c_str());
}

void FormWindow::set_text(std::string_view label, const std::string& text) {
    const std::size_t index = index_of(label);
    if (controls_[index] == nullptr) {
        start_texts_[index] = widen(text);
        return;
    }
    SetWindowTextW(controls_[index], widen(text).c_str());
    fit_label(index);
}

void FormWindow::set_tooltip(std::string_view name, const std::string& text) {
    const std::size_t index = index_of(name);
    tooltips_[index] = widen(text);
    if (controls_[index] != nullptr && tooltip_ != nullptr)
        tell_tooltip(index);
}

// The control's tool, added or with its new text.
void FormWindow::tell_tooltip(std::size_t index) const {
    std::wstring tip = tooltips_[index];
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND; // the mouse's messages relayed by the filter
    info.hwnd = window_;
    info.uId = reinterpret_cast<UINT_PTR>(controls_[index]);
    info.lpszText = tip.data();
    if (!tooltip_added_[index]) {
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        tooltip_added_[index] = true;
    } else {
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
    show_disabled_tooltip(index);
}

void FormWindow::announce(const std::string& text) {
    SetWindowTextW(announcement_, widen(text).c_str());
    notify_name_changed(announcement_);
}

void FormWindow::set_enabled(std::string_view name, bool enabled) {
    if (name == show_me_button_name) {
        EnableWindow(show_me_, enabled ? TRUE : FALSE);
        return;
    }
    const std::size_t index = index_of(name);
    if (controls_[index] == nullptr) {
        start_disabled_[index] = !enabled;
        return;
    }
    EnableWindow(controls_[index], enabled ? TRUE : FALSE);
    show_disabled_tooltip(index);
}

// A disabled control's tooltip as a tool of the window over the control's
// place: the mouse over a disabled control moves over the window instead.
void FormWindow::show_disabled_tooltip(std::size_t index) const {
    if (tooltip_ == nullptr)
        return; // added with the others when the tooltip window is made
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = window_;
    info.uId = static_cast<UINT_PTR>(first_control_id) + index;
    const bool wanted = IsWindowEnabled(controls_[index]) == FALSE && !tooltips_[index].empty();
    if (!wanted) {
        if (disabled_tip_added_[index])
            SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        disabled_tip_added_[index] = false;
        return;
    }
    std::wstring tip = tooltips_[index];
    info.lpszText = tip.data();
    GetWindowRect(controls_[index], &info.rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&info.rect), 2);
    if (!disabled_tip_added_[index]) {
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        disabled_tip_added_[index] = true;
    } else {
        SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void FormWindow::set_focus(std::string_view name) {
    SetFocus(control(name));
}

void FormWindow::set_action_enabled(FormAction action, bool enabled) {
    action_enabled_[static_cast<std::size_t>(action)] = enabled;
}

void FormWindow::set_marked(std::string_view box, bool marked) {
    const std::size_t index = index_of(box);
    if (marked_[index] == marked)
        return;
    marked_[index] = marked;
    if (controls_[index] != nullptr)
        InvalidateRect(controls_[index], nullptr, TRUE);
}

void FormWindow::select_box(std::string_view box) {
    HWND edit = control(box);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

// Every place and size from the layout table and both text styles, scaled
// alike; each label then fits its text again, and the client area is the
// design's at the zoom, the window's top-left corner staying where it is.
void FormWindow::set_zoom(int percent) {
    zoom_ = percent;
    const HFONT old_small = small_font_, old_large = large_font_;
    make_fonts();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        if (c.kind == ControlKind::Frame)
            continue;
        SendMessageW(
            controls_[i], WM_SETFONT,
            reinterpret_cast<WPARAM>(c.style == TextStyle::Large ? large_font_ : small_font_),
            FALSE);
        const bool fixed = c.kind == ControlKind::Box || c.kind == ControlKind::Button;
        SetWindowPos(controls_[i], nullptr, scaled(c.left), scaled(c.top), scaled(c.width),
                     scaled(c.height), SWP_NOZORDER | SWP_NOACTIVATE | (fixed ? 0 : SWP_NOSIZE));
        if (!fixed)
            fit_label(i);
        if (disabled_tip_added_[i])
            show_disabled_tooltip(i);
    }
    if (tooltip_ != nullptr)
        SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(small_font_), FALSE);
    if (years_)
        years_->set_font(small_font_);
    if (basis_)
        basis_->set_font(small_font_);
    if (profit_)
        profit_->set_font(small_font_);
    place_practice();
    DeleteObject(old_small);
    DeleteObject(old_large);
    const SIZE frame = frame_size(scaled(window_design.width), scaled(window_design.height));
    SetWindowPos(window_, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::show_years(const TextTable& table) {
    if (!years_)
        years_ = std::make_unique<YearsWindow>(instance_, window_, small_font_);
    years_->show_table(table);
    years_->set_score(score_);
    ShowWindow(years_->window(), SW_SHOW);
    SetForegroundWindow(years_->window());
}

void FormWindow::update_years(const TextTable& table) {
    if (years_ && years_->visible())
        years_->show_table(table);
}

void FormWindow::show_profit(const ProfitContent& content) {
    if (!profit_)
        profit_ = std::make_unique<ProfitWindow>(instance_, window_, small_font_);
    profit_->show_content(content);
    ShowWindow(profit_->window(), SW_SHOW);
    SetForegroundWindow(profit_->window());
}

void FormWindow::update_profit(const ProfitContent& content) {
    if (profit_ && profit_->visible())
        profit_->show_content(content);
}

void FormWindow::show_basis(const BasisContent& content) {
    if (!basis_)
        basis_ = std::make_unique<BasisWindow>(instance_, window_, small_font_, presenter_);
    basis_->show_content(content);
    ShowWindow(basis_->window(), SW_SHOW);
    SetForegroundWindow(basis_->window());
}

void FormWindow::update_basis(const BasisContent& content) {
    if (basis_ && basis_->visible())
        basis_->show_content(content);
}

void FormWindow::set_basis_note(const std::string& note) {
    if (basis_ && basis_->visible())
        basis_->set_note(note);
}

DialogChoice FormWindow::ask(const ErrorDialogContent& dialog) {
    // The dialog disables its owner, the main window; the years window is a
    // top-level window of its own, so it is disabled here for as long.
    HWND years = years_ && IsWindowEnabled(years_->window()) ? years_->window() : nullptr;
    if (years != nullptr)
        EnableWindow(years, FALSE);
    const DialogChoice choice = ask_error_dialog(window_, dialog, dialog_kind);
    if (years != nullptr)
        EnableWindow(years, TRUE);
    return choice;
}

void FormWindow::end_program() {
    ExitProcess(0);
}

namespace {

// Keeps the name's default extension that of the type chosen, so that
// "policy" is saved as "policy.xlsx" once the workbook is chosen.
UINT_PTR CALLBACK save_hook(HWND dialog, UINT message, WPARAM, LPARAM lparam) {
    if (message != WM_NOTIFY)
        return 0;
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lparam);
    if (notice->hdr.code != CDN_TYPECHANGE)
        return 0;
    const auto& extensions =
        *reinterpret_cast<const std::vector<std::wstring>*>(notice->lpOFN->lCustData);
    const std::size_t chosen = notice->lpOFN->nFilterIndex;
    if (chosen >= 1 && chosen <= extensions.size())
        SendMessageW(GetParent(dialog), CDM_SETDEFEXT, 0,
                     reinterpret_cast<LPARAM>(extensions[chosen - 1].c_str()));
    return 0;
}

// The dialogs' filter, "HTML report (*.html *.htm)" one a type with its
// patterns, and each type's default extension.
struct FileTypes {
    std::wstring filter;
    std::vector<std::wstring> extensions;
};

FileTypes file_types(std::span<const SaveType> types) {
    FileTypes made;
    for (const SaveType& type : types) {
        std::wstring patterns;
        for (const std::string_view extension : type.extensions)
            if (!extension.empty())
                patterns += (patterns.empty() ? L"*." : L";*.") + widen(extension);
        std::wstring shown = patterns;
        for (wchar_t& c : shown)
            if (c == L';')
                c = L' ';
        made.filter += widen(type.description) + L" (" + shown + L")" + L'\0' + patterns + L'\0';
        made.extensions.push_back(widen(type.extensions[0]));
    }
    made.filter += L'\0';
    return made;
}

bool is_policy_type(std::span<const SaveType> types) {
    return !types.empty() && types[0].description == policy_save_type.description;
}

// The system's open or save dialog, by its function's name in comdlg32,
// which is loaded the first time a dialog is wanted: at start it would
// bring the printing libraries with it, for dialogs that most runs never
// open. The chosen path in UTF-8, or none.
std::optional<std::string> ask_file_dialog(const char* function, OPENFILENAMEW& dialog,
                                           std::wstring& path) {
    std::wstring home(MAX_PATH, L'\0');
    home.resize(GetEnvironmentVariableW(L"USERPROFILE", home.data(), MAX_PATH));
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = home.empty() ? nullptr : home.c_str();
    using FileDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
    HMODULE comdlg32 = LoadLibraryW(L"comdlg32.dll");
    const auto ask = comdlg32 == nullptr ? nullptr
                                         : reinterpret_cast<FileDialog>(reinterpret_cast<void*>(
                                               GetProcAddress(comdlg32, function)));
    if (ask == nullptr || !ask(&dialog))
        return std::nullopt;
    path.resize(std::wcslen(path.c_str()));
    return narrow(path);
}

} // namespace

std::optional<std::string> FormWindow::ask_save_path(std::string_view suggested_name,
                                                     std::span<const SaveType> types) {
    FileTypes made = file_types(types);
    std::wstring path = widen(suggested_name);
    path.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = made.filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrTitle = is_policy_type(types) ? L"Save policy"
                        : !types.empty() && types[0].description == results_save_type.description
                            ? L"Save results"
                            : L"Save report";
    dialog.lpstrDefExt = made.extensions.empty() ? nullptr : made.extensions[0].c_str();
    dialog.lCustData = reinterpret_cast<LPARAM>(&made.extensions);
    dialog.lpfnHook = save_hook;
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST |
                   OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    return ask_file_dialog("GetSaveFileNameW", dialog, path);
}

std::optional<std::string> FormWindow::ask_open_path(std::span<const SaveType> types) {
    const FileTypes made = file_types(types);
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = made.filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrTitle = L"Open policy";
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    return ask_file_dialog("GetOpenFileNameW", dialog, path);
}

// As text for every program: UTF-16 with CR LF line ends.
void FormWindow::copy_to_clipboard(const std::string& text) {
    std::wstring lines;
    for (const wchar_t c : widen(text)) {
        if (c == L'\n' && (lines.empty() || lines.back() != L'\r'))
            lines += L'\r';
        lines += c;
    }
    if (!OpenClipboard(window_))
        return;
    EmptyClipboard();
    const std::size_t bytes = (lines.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), lines.c_str(), bytes);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

int run_message_loop(FormWindow& form) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.filter(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace unitfund::win32
