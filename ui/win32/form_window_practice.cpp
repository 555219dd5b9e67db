// Practice in the Windows window: the check marks of its two actions, an
// answer box in place of each figure asked, the mark and note beneath it,
// Show me, the score, the exercise's message and figures to the penny kept
// in the registry. As everywhere in the view, the presenter decides and
// words; this file only shows.
#include <algorithm>

#include "texts/wide_text.h"
#include "ui/win32/form_window.h"
#include "ui/win32/owned_window.h"

namespace unitfund::win32 {

namespace {

// Clear of the layout's identifiers (1000 on) and the actions' (3000 on).
constexpr int show_me_id = 2000;
constexpr int answer_box_id_base = 2100;
constexpr int answer_mark_id_base = 2200;

// A mark's widest note, in design pixels, before it wraps.
constexpr int mark_width = 330;

// Where figures to the penny are kept between runs.
constexpr wchar_t settings_key[] = L"Software\\unitfund";
constexpr wchar_t penny_value[] = L"FiguresToThePenny";

// Each mark's glyph and colour, the glyphs differing in shape as well as in
// colour, and every colour dark enough to read on white and on the dialog
// grey; the words after the glyph are the presenter's. The glyph is the
// mark's text for a screen reader; on the screen it is drawn as a shape,
// since the desktop's font may have no such character.
struct MarkLook {
    std::wstring_view glyph;
    COLORREF colour;
};
MarkLook look_of(AnswerMark mark) {
    switch (mark) {
    case AnswerMark::Right:
        return {L"\u2714", RGB(0x05, 0x66, 0x1e)};
    case AnswerMark::Wrong:
        return {L"\u2718", RGB(0xa0, 0x00, 0x00)};
    case AnswerMark::Shown:
        return {L"\u2022", RGB(0x44, 0x44, 0x44)};
    case AnswerMark::None:
    case AnswerMark::Waiting:
        break;
    }
    return {L"", GetSysColor(COLOR_WINDOWTEXT)};
}

} // namespace

std::size_t FormWindow::figure_of(std::string_view label) const {
    const auto found = std::find(value_label_names.begin(), value_label_names.end(), label);
    return static_cast<std::size_t>(found - value_label_names.begin());
}

std::size_t FormWindow::figure_of_box(HWND window) const {
    if (window == nullptr)
        return amount_count;
    const auto found = std::find(answer_boxes_.begin(), answer_boxes_.end(), window);
    return static_cast<std::size_t>(found - answer_boxes_.begin());
}

HWND FormWindow::answer_box(std::string_view label) const {
    const std::size_t figure = figure_of(label);
    return figure < amount_count ? answer_boxes_[figure] : nullptr;
}

HWND FormWindow::answer_mark(std::string_view label) const {
    const std::size_t figure = figure_of(label);
    return figure < amount_count ? answer_marks_[figure] : nullptr;
}

// Show me beside the step buttons, at its place, hidden until practice is
// on.
void FormWindow::create_show_me() {
    const std::wstring caption = widen(show_me_caption);
    show_me_ = CreateWindowExW(
        0, L"BUTTON", caption.c_str(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY,
        scaled(show_me_place.left), scaled(show_me_place.top), scaled(show_me_place.width),
        scaled(show_me_place.height), window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(show_me_id)), instance_, nullptr);
    SendMessageW(show_me_, WM_SETFONT, reinterpret_cast<WPARAM>(small_font_), FALSE);
}

HWND FormWindow::make_answer_box(std::size_t figure) {
    if (answer_boxes_[figure] != nullptr)
        return answer_boxes_[figure];
    answer_boxes_[figure] = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(answer_box_id_base + figure)), instance_,
        nullptr);
    SendMessageW(answer_boxes_[figure], EM_SETLIMITTEXT, 0, 0);
    name_for_assistive_technology(answer_boxes_[figure], *this);
    place_practice();
    return answer_boxes_[figure];
}

HWND FormWindow::make_answer_mark(std::size_t figure) {
    if (answer_marks_[figure] != nullptr)
        return answer_marks_[figure];
    answer_marks_[figure] = CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_CLIPSIBLINGS | SS_OWNERDRAW | SS_NOPREFIX, 0, 0, 0, 0,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(answer_mark_id_base + figure)),
        instance_, nullptr);
    name_for_assistive_technology(answer_marks_[figure], *this);
    place_practice();
    return answer_marks_[figure];
}

// Show me, and every box and mark made so far, at the zoom: a box at its
// figure's label's place, its mark beneath it.
void FormWindow::place_practice() {
    if (show_me_ == nullptr)
        return;
    SendMessageW(show_me_, WM_SETFONT, reinterpret_cast<WPARAM>(small_font_), FALSE);
    SetWindowPos(show_me_, nullptr, scaled(show_me_place.left), scaled(show_me_place.top),
                 scaled(show_me_place.width), scaled(show_me_place.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    for (std::size_t figure = 0; figure < amount_count; ++figure) {
        const Control& c = controls[index_of(value_label_names[figure])];
        if (HWND box = answer_boxes_[figure]) {
            SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(large_font_), FALSE);
            SetWindowPos(box, nullptr, scaled(c.left), scaled(c.top), scaled(answer_box_width),
                         scaled(answer_box_height), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        place_mark(figure);
    }
}

// The side of the square a mark's glyph is drawn in: the small text's line.
int FormWindow::glyph_side() const {
    TEXTMETRICW metrics{};
    const HGDIOBJ old = SelectObject(measure_dc_, small_font_);
    GetTextMetricsW(measure_dc_, &metrics);
    SelectObject(measure_dc_, old);
    return metrics.tmHeight;
}

// The note's place in its mark: after the glyph's square, if any.
RECT FormWindow::note_rect(std::size_t figure, int width) const {
    const int indent = look_of(marks_[figure]).glyph.empty() ? 0 : glyph_side() + scaled(4);
    return {indent, 0, width, 0};
}

// A mark is as big as its glyph and its note, the note wrapped at the
// mark's width.
void FormWindow::place_mark(std::size_t figure) {
    HWND mark = answer_marks_[figure];
    if (mark == nullptr)
        return;
    RECT note = note_rect(figure, scaled(mark_width));
    const HGDIOBJ old = SelectObject(measure_dc_, small_font_);
    DrawTextW(measure_dc_, notes_[figure].c_str(), static_cast<int>(notes_[figure].size()), &note,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(measure_dc_, old);
    const Control& c = controls[index_of(value_label_names[figure])];
    SetWindowPos(mark, nullptr, scaled(c.left), scaled(c.top + answer_box_height + 2),
                 std::max<int>(note.right + scaled(2), 1),
                 std::max<int>({note.bottom, glyph_side(), 1}), SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(mark, nullptr, TRUE);
}

// The Tab order: after the last step button, the open boxes in the order
// the presenter opened them, then Show me.
void FormWindow::stack_answer_boxes() {
    HWND after = nullptr;
    for (const std::string_view name : tab_order)
        if (controls[index_of(name)].kind == ControlKind::Button)
            after = control(name);
    for (const std::size_t figure : open_answers_) {
        SetWindowPos(answer_boxes_[figure], after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = answer_boxes_[figure];
    }
    SetWindowPos(show_me_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A tick, a cross or a dot in the mark's colour, then the note in it, on
// the background of the figure's place.
bool FormWindow::draw_mark(const DRAWITEMSTRUCT& item) {
    std::size_t figure = 0;
    while (figure < amount_count && answer_marks_[figure] != item.hwndItem)
        ++figure;
    if (figure == amount_count || item.hwndItem == nullptr)
        return false;
    HDC dc = item.hDC;
    const RECT area = item.rcItem;
    const bool white = on_frame(index_of(value_label_names[figure]));
    // Under a high-contrast theme, the theme's colours; the glyphs' shapes
    // still tell the marks apart.
    FillRect(dc, &area,
             high_contrast_ ? GetSysColorBrush(white ? COLOR_WINDOW : COLOR_BTNFACE)
             : white        ? white_brush_
                            : GetSysColorBrush(COLOR_BTNFACE));
    MarkLook look = look_of(marks_[figure]);
    if (high_contrast_)
        look.colour = GetSysColor(white ? COLOR_WINDOWTEXT : COLOR_BTNTEXT);
    const int side = glyph_side();
    const auto at = [&](double x, double y) {
        return POINT{area.left + static_cast<int>(x * side), area.top + static_cast<int>(y * side)};
    };
    HPEN pen = CreatePen(PS_SOLID, std::max(2, scaled(2)), look.colour);
    HBRUSH fill = CreateSolidBrush(look.colour);
    const HGDIOBJ old_pen = SelectObject(dc, pen);
    const HGDIOBJ old_brush = SelectObject(dc, fill);
    switch (marks_[figure]) {
    case AnswerMark::Right: {
        const POINT tick[] = {at(0.15, 0.55), at(0.4, 0.8), at(0.85, 0.2)};
        Polyline(dc, tick, 3);
        break;
    }
    case AnswerMark::Wrong: {
        const POINT down[] = {at(0.2, 0.2), at(0.8, 0.8)};
        const POINT up[] = {at(0.8, 0.2), at(0.2, 0.8)};
        Polyline(dc, down, 2);
        Polyline(dc, up, 2);
        break;
    }
    case AnswerMark::Shown: {
        const POINT from = at(0.32, 0.32), to = at(0.68, 0.68);
        Ellipse(dc, from.x, from.y, to.x, to.y);
        break;
    }
    case AnswerMark::None:
    case AnswerMark::Waiting:
        break;
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(fill);
    RECT note = note_rect(figure, area.right - area.left);
    OffsetRect(&note, area.left, area.top);
    note.bottom = area.bottom;
    const HGDIOBJ old_font = SelectObject(dc, small_font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.colour);
    DrawTextW(dc, notes_[figure].c_str(), static_cast<int>(notes_[figure].size()), &note,
              DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old_font);
    return true;
}

void FormWindow::set_action_checked(FormAction action, bool checked) {
    action_checked_[static_cast<std::size_t>(action)] = checked;
}

void FormWindow::set_answer_box(std::string_view label, bool open) {
    const std::size_t figure = figure_of(label);
    if (figure >= amount_count || (!open && answer_boxes_[figure] == nullptr))
        return;
    HWND box = make_answer_box(figure);
    if (open)
        SetWindowTextW(box, L"");
    std::erase(open_answers_, figure);
    if (open)
        open_answers_.push_back(figure);
    stack_answer_boxes();
    ShowWindow(box, open ? SW_SHOWNA : SW_HIDE);
    ShowWindow(control(label), open ? SW_HIDE : SW_SHOWNA);
}

std::string FormWindow::answer_text(std::string_view label) const {
    HWND box = answer_box(label);
    if (box == nullptr)
        return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

void FormWindow::select_answer(std::string_view label) {
    const std::size_t figure = figure_of(label);
    if (figure >= amount_count)
        return;
    HWND box = make_answer_box(figure);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
}

void FormWindow::set_answer_mark(std::string_view label, AnswerMark mark, const std::string& note) {
    const std::size_t figure = figure_of(label);
    if (figure >= amount_count)
        return;
    const MarkLook look = look_of(mark);
    std::wstring text(look.glyph);
    if (!note.empty())
        text += (text.empty() ? L"" : L" ") + widen(note);
    if (text.empty() && answer_marks_[figure] == nullptr)
        return;
    HWND shown = make_answer_mark(figure);
    marks_[figure] = mark;
    notes_[figure] = widen(note);
    SetWindowTextW(shown, text.c_str());
    place_mark(figure);
    // Above any text it runs over.
    SetWindowPos(shown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(shown, text.empty() ? SW_HIDE : SW_SHOWNA);
    // The box's description is the mark; a screen reader hears the note once,
    // as it hears a step's changed figures.
    if (answer_boxes_[figure] != nullptr)
        notify_description_changed(answer_boxes_[figure]);
    if (!note.empty())
        announce(note);
}

void FormWindow::show_practice_button(bool shown) {
    if (show_me_ != nullptr) // made hidden
        ShowWindow(show_me_, shown ? SW_SHOWNA : SW_HIDE);
}

void FormWindow::set_score(const std::string& text) {
    score_ = text;
    if (years_)
        years_->set_score(score_);
}

void FormWindow::show_message(const std::string& title, const std::string& text) {
    placed_message_box(window_, widen(text).c_str(), widen(title).c_str(),
                       MB_OK | MB_ICONINFORMATION);
}

bool FormWindow::stored_penny_figures() const {
    DWORD on = 0;
    DWORD size = sizeof on;
    return RegGetValueW(HKEY_CURRENT_USER, settings_key, penny_value, RRF_RT_REG_DWORD, nullptr,
                        &on, &size) == ERROR_SUCCESS &&
           on != 0;
}

void FormWindow::store_penny_figures(bool on) {
    const DWORD value = on ? 1 : 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, settings_key, penny_value, REG_DWORD, &value, sizeof value);
}

} // namespace unitfund::win32
