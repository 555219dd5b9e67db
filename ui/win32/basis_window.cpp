/*
 * A Win32 window for editing a policy basis: a year-by-year table, a surrender penalty, a death
 * benefit form, and mortality with a table of rates by age. The constructor creates every control
 * once, in tab order, and set_font then sizes everything from the font through layout. The window
 * keeps a copy of BasisContent for display only. show_content refills both lists, the boxes and
 * the choices from it, while typing, clicks and pastes go to the FormPresenter. While the window
 * writes into its own controls, `showing_` is set, so the notices raised by that writing are not
 * taken for the user's edits.
 */
#include "ui/win32/basis_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>
#include <utility>

#include "form/presenter.h"
#include "texts/wide_text.h"
#include "ui/win32/owned_window.h"

namespace unitfund::win32 {

namespace {

constexpr wchar_t basis_class[] = L"UnitFundBasis";
// There is no sizing border or maximize box, because layout fixes the window's size from the font.
constexpr DWORD basis_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Control identifiers, a range per kind; none is IDOK or IDCANCEL, which
// Enter and Escape send.
constexpr int year_box_id = 100;
// command turns an id back into a column or a choice by subtracting its range's base, so each
// range must stay below the next base.
constexpr int age_box_id = 110;
constexpr int penalty_box_id = 120;
constexpr int all_ages_box_id = 121;
constexpr int button_id = 130;
// A choice's id is the base plus the choice's enum value, not its position in the list; command
// casts the difference straight back to the enum.
constexpr int penalty_choice_id = 140;
constexpr int death_benefit_choice_id = 150;
constexpr int mortality_choice_id = 160;
constexpr int years_list_id = 170;
constexpr int ages_list_id = 171;

// Sixteen characters hold "Button" and its terminator. A longer class name is cut short and then
// does not match.
bool class_name_is_button(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return _wcsicmp(name, L"Button") == 0;
}

// Sizes the buffer from GetWindowTextLengthW plus the terminator, then shrinks it to the count
// actually copied.
std::wstring window_text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The style is written only when the bit actually changes.
void set_style_bit(HWND window, DWORD bit, bool on) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD wanted = on ? style | bit : style & ~bit;
    if (wanted != style)
        SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(wanted));
}

// The edit's text, replaced only where it differs, so that the caret of a
// box being typed in stays where it is.
void show_text(HWND edit, const std::string& text) {
    const std::wstring wide = widen(text);
    if (window_text(edit) != wide)
        SetWindowTextW(edit, wide.c_str());
}

// The text must stay alive until the insert, which copies it. LVCF_SUBITEM ties column `index` to
// sub-item `index`.
void add_column(HWND list, int index, std::string_view title, int format) {
    std::wstring text = widen(title);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = format;
    column.pszText = text.data();
    column.iSubItem = index;
    ListView_InsertColumn(list, index, &column);
}

// Column 0 creates the row, so a row's first cell has to be set before its other cells, which fill
// sub-items of that row.
void set_cell(HWND list, int row, int column, const std::string& text) {
    std::wstring wide = widen(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = wide.data();
    if (column == 0)
        ListView_InsertItem(list, &item);
    else
        ListView_SetItem(list, &item);
}

// Returns the first selected row from the top, or -1 when no row is selected; both lists allow
// only one selected row.
int selected_row(HWND list) {
    return ListView_GetNextItem(list, -1, LVNI_SELECTED);
}

} // namespace

// The order matters. The window must exist before the tooltip, which it owns, and before the
// controls, which are its children. set_font lays them out only once all of them exist, and the
// 800 by 600 size is replaced by layout.
BasisWindow::BasisWindow(HINSTANCE instance, HWND owner, HFONT font, FormPresenter& presenter)
    : instance_(instance)
    , font_(font)
    , presenter_(presenter) {
    register_owned_class(instance, owner, basis_class, procedure, COLOR_BTNFACE);
    const std::wstring title = widen(basis_window_texts.title);
    window_ = CreateWindowExW(0, basis_class, title.c_str(), basis_style, CW_USEDEFAULT,
                              CW_USEDEFAULT, 800, 600, owner, nullptr, instance, this);
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    // A maximum width of 480 makes long tips wrap onto several lines. A tip stays up for 30000 ms,
    // that is 30 seconds.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 480);
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    create_controls();
    set_font(font);
}

// The window may already be gone, for example when it was destroyed along with its owner.
BasisWindow::~BasisWindow() {
    if (window_ != nullptr && IsWindow(window_))
        DestroyWindow(window_);
}

// A child in the window's order, which is the tab order, its text shown
// as given until assign_mnemonics marks a letter in it.
HWND BasisWindow::make(const wchar_t* kind, const std::string& text, DWORD style, int id,
                       DWORD extended) {
    // Only controls with text join captions_, which assign_mnemonics and captions() go through;
    // lists and empty edits stay out. The id becomes the child's control id, which WM_COMMAND
    // reports back.
    const std::wstring shown = widen(text);
    HWND made = CreateWindowExW(extended, kind, shown.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                                10, 10, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                instance_, nullptr);
    if (!shown.empty())
        captions_.push_back(made);
    return made;
}

// Each text gets an underlined letter of its own, the first one of its
// text no other has taken, so that Alt and that letter reaches its
// control: the captions and the groups' titles first, then the buttons,
// then the choices, which the arrows reach as well. There are more texts
// than letters: a text left without one is reached by Tab.
void BasisWindow::assign_mnemonics() {
    const auto is_choice = [](HWND control) {
        return (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
               class_name_is_button(control);
    };
    const auto is_push = [](HWND control) {
        return (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON &&
               class_name_is_button(control);
    };
    std::wstring used;
    for (int pass = 0; pass < 3; ++pass) {
        for (HWND control : captions_) {
            // Group boxes are neither choices nor push buttons, so they get their letters in pass
            // 0 with the captions.
            const int kind = is_choice(control) ? 2 : is_push(control) ? 1 : 0;
            if (kind != pass)
                continue;
            std::wstring text = window_text(control);
            // For example, with the captions "Rate" and then "Rent", "Rate" takes r and becomes
            // "&Rate". "Rent" finds r taken and e free, and becomes "R&ent".
            for (std::size_t i = 0; i < text.size(); ++i) {
                // Letters are compared in lower case, so "A" and "a" count as one letter; a digit
                // or a space is never chosen.
                const wchar_t letter = static_cast<wchar_t>(std::towlower(text[i]));
                if (!std::iswalpha(text[i]) || used.find(letter) != std::wstring::npos)
                    continue;
                used += letter;
                text.insert(i, 1, L'&');
                SetWindowTextW(control, text.c_str());
                break;
            }
        }
    }
}

// Made without SS_NOPREFIX, so the '&' that assign_mnemonics adds shows as an underlined letter.
HWND BasisWindow::make_caption(std::string_view text) {
    return make(L"STATIC", std::string(text), SS_LEFT | WS_GROUP);
}

// TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch the
// control's mouse messages itself. lpszText points into tips_, so tips_ must never reallocate. The
// reserve of 16 covers two tips for each year column and each age column plus one for Paste, as
// long as that total stays within 16.
void BasisWindow::add_tooltip(HWND control, std::string_view text) {
    tips_.push_back(widen(text));
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window_;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = tips_.back().data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// Each caption just before its control, so that a screen reader names the
// control by it; every control that is not a choice starts a group, so that
// the arrows move only among a group's choices.
void BasisWindow::create_controls() {
    const BasisWindowTexts& texts = basis_window_texts;
    tips_.reserve(16); // the tooltips point into these texts: they must not move
    const DWORD group_box = BS_GROUPBOX | WS_GROUP;
    const DWORD box = WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL;
    const DWORD push = WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
    // With LVS_SINGLESEL at most one row is selected, and that row is the one the boxes below the
    // list edit. Sorting by header is off, because a row's place in the list is its index in the
    // content.
    const DWORD list =
        WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
    // Button ids are button_id plus the BasisButton value, and buttons_ is indexed the same way,
    // so DM_GETDEFID can map a focused button back to its id.
    const auto make_button = [&](BasisButton which) {
        const std::size_t b = static_cast<std::size_t>(which);
        buttons_[b] = make(L"BUTTON", std::string(basis_button_texts[b]), push, button_id + int(b));
    };
    // Only the first choice of each set starts a group and has a tab stop at first; show_content
    // later moves the tab stop to the checked choice.
    const auto make_choices = [&](auto& handles, const auto& infos, int first_id) {
        for (std::size_t c = 0; c < infos.size(); ++c)
            handles[c] = make(L"BUTTON", std::string(infos[c].text),
                              BS_AUTORADIOBUTTON | (c == 0 ? WS_GROUP | WS_TABSTOP : 0),
                              first_id + static_cast<int>(infos[c].choice));
    };

    // Year by year.
    groups_[0] = make(L"BUTTON", std::string(texts.years), group_box);
    // The years' list starts with a column for the year number, so data column c shows in list
    // column c + 1, while the boxes below use data index c.
    years_ = make(WC_LISTVIEWW, "", list, years_list_id, WS_EX_CLIENTEDGE);
    add_column(years_, 0, year_column_title, LVCFMT_LEFT);
    for (std::size_t c = 0; c < year_column_count; ++c)
        add_column(years_, int(c) + 1, year_columns[c].title, LVCFMT_RIGHT);
    for (std::size_t c = 0; c < year_column_count; ++c) {
        year_captions_[c] = make_caption(year_columns[c].title);
        year_boxes_[c] = make(L"EDIT", "", box, year_box_id + int(c), WS_EX_CLIENTEDGE);
        add_tooltip(year_captions_[c], year_columns[c].tooltip);
        add_tooltip(year_boxes_[c], year_columns[c].tooltip);
    }
    make_button(BasisButton::AddYear);
    make_button(BasisButton::RemoveYear);

    // Surrender.
    groups_[1] = make(L"BUTTON", std::string(texts.surrender), group_box);
    make_choices(penalty_choices_, penalty_choices, penalty_choice_id);
    penalty_caption_ = make_caption(texts.penalty);
    penalty_box_ = make(L"EDIT", "", box, penalty_box_id, WS_EX_CLIENTEDGE);

    // Death benefit.
    groups_[2] = make(L"BUTTON", std::string(texts.death_benefit), group_box);
    make_choices(death_benefit_choices_, death_benefit_choices, death_benefit_choice_id);

    // Mortality.
    mortality_group_ = make(L"BUTTON", std::string(texts.mortality), group_box);
    make_choices(mortality_choices_, mortality_choices, mortality_choice_id);
    all_ages_caption_ = make_caption(texts.all_ages);
    all_ages_box_ = make(L"EDIT", "", box, all_ages_box_id, WS_EX_CLIENTEDGE);
    ages_caption_ = make_caption(texts.ages);
    // The ages' list has no number column: its columns are the data's own, age and then rate.
    ages_ = make(WC_LISTVIEWW, "", list, ages_list_id, WS_EX_CLIENTEDGE);
    for (std::size_t c = 0; c < age_column_count; ++c)
        add_column(ages_, int(c), age_columns[c].title, c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT);
    for (std::size_t c = 0; c < age_column_count; ++c) {
        age_captions_[c] = make_caption(age_columns[c].title);
        age_boxes_[c] = make(L"EDIT", "", box, age_box_id + int(c), WS_EX_CLIENTEDGE);
        add_tooltip(age_captions_[c], age_columns[c].tooltip);
        add_tooltip(age_boxes_[c], age_columns[c].tooltip);
    }
    make_button(BasisButton::AddAge);
    make_button(BasisButton::RemoveAge);
    make_button(BasisButton::PasteAges);
    add_tooltip(button(BasisButton::PasteAges), texts.paste);

    // Made directly rather than through make, so the note stays out of captions_ and gets no
    // letter. SS_NOPREFIX shows any '&' in its text as it is.
    note_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0,
                            10, 10, window_, nullptr, instance_, nullptr);

    // LVS_EX_DOUBLEBUFFER keeps the lists from flickering while show_content refills them.
    for (HWND list_view : {years_, ages_})
        ListView_SetExtendedListViewStyle(list_view, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES |
                                                         LVS_EX_DOUBLEBUFFER);
    // Run only after every control exists, so the letters are shared out across the whole window.
    assign_mnemonics();
    // The boxes start disabled, because no row is selected until show_content selects one.
    for (HWND edit : year_boxes_)
        EnableWindow(edit, FALSE);
    for (HWND edit : age_boxes_)
        EnableWindow(edit, FALSE);
}

// Each child gets the font without redrawing (FALSE); the window is then laid out and repainted
// once. A lambda with no captures converts to the plain callback EnumChildWindows needs, so the
// font travels as its LPARAM. Nothing here deletes the font.
void BasisWindow::set_font(HFONT font) {
    font_ = font;
    EnumChildWindows(
        window_,
        [](HWND child, LPARAM child_font) -> BOOL {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(child_font), FALSE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font));
    SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    layout();
    InvalidateRect(window_, nullptr, TRUE);
}

// Two columns: the years, then surrender and death benefit side by side,
// on the left; mortality on the right; the note under both. Every size
// comes from the font, so that the window follows the zoom.
void BasisWindow::layout() {
    // Text is measured with the font selected into the window's DC; the old object goes back and
    // the DC is released at the end of layout.
    HDC dc = GetDC(window_);
    const HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const auto width_of = [&](HWND control) {
        const std::wstring text = window_text(control);
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        return static_cast<int>(r.right);
    };
    // For example, a font 16 pixels high and 7 wide on average gives margin 8, gap 5, inner 9, box
    // height 24, button height 26, choice height 22 and box width 84. The list is then 26 + 6 × 22
    // + 4 = 162 pixels high.
    const int h = metrics.tmHeight;
    // At least 4, so that even a very small font leaves room between controls.
    const int u = std::max<int>(metrics.tmAveCharWidth, 4);
    const int margin = std::max(8, h / 2);
    const int gap = std::max(4, h / 3);
    const int inner = u + 2;                                    // a group's padding
    const int box_height = h + 8;                               // an edit with its border
    const int button_height = h + 10;                           // a push button
    const int choice_height = h + 6;                            // a radio button
    const int box_width = 12 * u;                               // a box for a rate or an amount
    const int check = GetSystemMetrics(SM_CXMENUCHECK) + 3 * u; // the circle and its gap
    const int list_height = (h + 10) + 6 * (h + 6) + 4;         // the header and six rows
    // A button is as wide as its text plus padding, and never narrower than ten average
    // characters.
    const auto button_width = [&](HWND b) { return std::max(width_of(b) + 3 * u, 10 * u); };
    const auto choices_width = [&](const auto& handles) {
        int most = 0;
        for (HWND c : handles)
            most = std::max(most, width_of(c) + check);
        return most;
    };
    const auto place = [](HWND control, int x, int y, int w, int height) {
        SetWindowPos(control, nullptr, x, y, w, height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // Boxes with their captions above them, side by side; returns the width.
    const auto boxes_row = [&](const auto& captions, const auto& boxes, int x, int y, bool put) {
        int at = x;
        for (std::size_t c = 0; c < boxes.size(); ++c) {
            const int w = std::max(width_of(captions[c]), box_width);
            if (put) {
                place(captions[c], at, y, w, h);
                place(boxes[c], at, y + h + 2, w, box_height);
            }
            at += w + 2 * u;
        }
        // With put false this only measures, so the same code gives the widths before anything is
        // placed and the places afterwards. The last gap is taken off. For example, two boxes 84
        // wide with u 7 give 84 + 14 + 84 = 182.
        return at - 2 * u - x;
    };
    const auto buttons_row = [&](std::initializer_list<BasisButton> which, int x, int y, bool put) {
        int at = x;
        for (const BasisButton b : which) {
            const int w = button_width(button(b));
            if (put)
                place(button(b), at, y, w, button_height);
            at += w + u;
        }
        return at - u - x;
    };
    const int caption_line = h + 2 + box_height; // a caption above its box

    // The widths first.
    const int surrender_inner =
        std::max(choices_width(penalty_choices_), width_of(penalty_caption_) + u + box_width);
    const int death_inner = choices_width(death_benefit_choices_);
    // The years' group is at least 36 average characters wide, so the list keeps room even when
    // its boxes are narrow.
    const int years_inner = std::max(
        {boxes_row(year_captions_, year_boxes_, 0, 0, false),
         buttons_row({BasisButton::AddYear, BasisButton::RemoveYear}, 0, 0, false), 36 * u});
    // The left column must hold either the years' group or the surrender and death benefit groups
    // side by side, each with padding on both sides and 2u between them. Whichever is wider sets
    // the width.
    const int left =
        std::max(years_inner + 2 * inner, surrender_inner + death_inner + 4 * inner + 2 * u);
    const int mortality_inner =
        std::max({choices_width(mortality_choices_), width_of(all_ages_caption_) + u + box_width,
                  width_of(ages_caption_), boxes_row(age_captions_, age_boxes_, 0, 0, false),
                  buttons_row({BasisButton::AddAge, BasisButton::RemoveAge, BasisButton::PasteAges},
                              0, 0, false)});
    const int right = mortality_inner + 2 * inner;

    // Year by year.
    int x = margin, y = margin;
    int in = x + inner;
    // Inside a group, the content starts one text line plus a gap below the group's top, under the
    // group box's title.
    int at = y + h + gap;
    place(years_, in, at, left - 2 * inner, list_height);
    at += list_height + gap;
    boxes_row(year_captions_, year_boxes_, in, at, true);
    at += caption_line + gap;
    buttons_row({BasisButton::AddYear, BasisButton::RemoveYear}, in, at, true);
    at += button_height + inner;
    // The group is placed after its content, once the height that content needs is known.
    place(groups_[0], x, y, left, at - y);
    const int middle_top = at + gap;

    // Surrender and death benefit, below it.
    at = middle_top + h + gap;
    for (HWND c : penalty_choices_) {
        place(c, in, at, surrender_inner, choice_height);
        at += choice_height;
    }
    at += gap;
    // The caption is centred against its box by (box_height - h) / 2, which is 4 pixels because
    // box_height is h + 8.
    place(penalty_caption_, in, at + (box_height - h) / 2, width_of(penalty_caption_), h);
    place(penalty_box_, in + width_of(penalty_caption_) + u, at, box_width, box_height);
    const int left_bottom = at + box_height + inner;
    const int surrender_width = surrender_inner + 2 * inner;
    // The death benefit group starts 2u to the right of the surrender group and runs to the left
    // column's right edge. It is placed once the common bottom is known.
    const int death_x = x + surrender_width + 2 * u;
    at = middle_top + h + gap;
    for (HWND c : death_benefit_choices_) {
        place(c, death_x + inner, at, death_inner, choice_height);
        at += choice_height;
    }

    // Mortality, on the right.
    x = margin + left + 2 * u;
    in = x + inner;
    // The mortality column starts at the same top as the years' group.
    at = y + h + gap;
    for (HWND c : mortality_choices_) {
        place(c, in, at, mortality_inner, choice_height);
        at += choice_height;
    }
    at += gap;
    place(all_ages_caption_, in, at + (box_height - h) / 2, width_of(all_ages_caption_), h);
    place(all_ages_box_, in + width_of(all_ages_caption_) + u, at, box_width, box_height);
    at += box_height + gap;
    place(ages_caption_, in, at, width_of(ages_caption_), h);
    at += h + 2;
    place(ages_, in, at, mortality_inner, list_height);
    at += list_height + gap;
    boxes_row(age_captions_, age_boxes_, in, at, true);
    at += caption_line + gap;
    buttons_row({BasisButton::AddAge, BasisButton::RemoveAge, BasisButton::PasteAges}, in, at,
                true);
    at += button_height + inner;

    // Both columns end together; the note under them.
    const int bottom = std::max(left_bottom, at);
    // These groups are placed only now, all down to the same bottom, so that both columns end
    // level.
    place(groups_[1], margin, middle_top, surrender_width, bottom - middle_top);
    place(groups_[2], death_x, middle_top, margin + left - death_x, bottom - middle_top);
    place(mortality_group_, x, y, right, bottom - y);
    const int width = x + right + margin;
    place(note_, margin, bottom + gap, width - 2 * margin, h);

    // The lists' columns share their width.
    const auto share = [&](HWND list_view, int columns, int first) {
        // Uses the list's client width after placing, less a vertical scroll bar's width. When
        // `first` is above zero, column 0 gets that width and the other columns share the rest
        // evenly; otherwise every column shares it. For example, client 400, scroll bar 17 and
        // first 42 leave 341, which three data columns split as 113 each.
        RECT client{};
        GetClientRect(list_view, &client);
        const int rest = client.right - GetSystemMetrics(SM_CXVSCROLL) - first;
        for (int c = 0; c < columns; ++c)
            ListView_SetColumnWidth(list_view, c,
                                    c == 0 && first > 0 ? first : rest / (columns - (first > 0)));
    };
    share(years_, int(year_column_count) + 1, 6 * u);
    share(ages_, int(age_column_count), 0);

    SelectObject(dc, old);
    ReleaseDC(window_, dc);

    // The client area needed is the content's width and the note's bottom plus a margin.
    // AdjustWindowRectEx turns that into the outer size for this style, and SWP_NOMOVE leaves the
    // window where it is.
    RECT frame{0, 0, width, bottom + gap + h + margin};
    AdjustWindowRectEx(&frame, basis_style, FALSE, 0);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int BasisWindow::selected_year() const {
    return selected_row(years_);
}

int BasisWindow::selected_age() const {
    return selected_row(ages_);
}

// The texts as shown, including the '&' marks that assign_mnemonics added.
std::vector<std::string> BasisWindow::captions() const {
    std::vector<std::string> texts;
    for (HWND caption : captions_)
        texts.push_back(narrow(window_text(caption)));
    return texts;
}

// A negative row, meaning no rows, selects nothing. The row is also focused so the keyboard starts
// from it, and it is scrolled into view.
void BasisWindow::select_row(HWND list, int row) {
    if (row < 0)
        return;
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, row, FALSE);
}

// The boxes under a list show the row selected; without one they are empty
// and disabled.
void BasisWindow::fill_year_boxes() {
    // `showing_` is saved and restored rather than cleared, because show_content calls this while
    // it is already showing. Writing into the boxes raises EN_CHANGE, which command must ignore.
    const bool was = std::exchange(showing_, true);
    const int row = selected_year();
    for (std::size_t c = 0; c < year_column_count; ++c) {
        // The row indexes content_, which matches the list because show_content builds the list
        // from the content it stores.
        show_text(year_boxes_[c], row >= 0 ? content_.years[std::size_t(row)][c] : std::string());
        EnableWindow(year_boxes_[c], row >= 0);
    }
    showing_ = was;
}

void BasisWindow::fill_age_boxes() {
    const bool was = std::exchange(showing_, true);
    const int row = selected_age();
    // With no row selected, a default AgeRateText's texts are shown.
    const AgeRateText none;
    const AgeRateText& shown = row >= 0 ? content_.ages[std::size_t(row)] : none;
    show_text(age_boxes_[0], shown.age);
    show_text(age_boxes_[1], shown.q);
    for (HWND edit : age_boxes_)
        EnableWindow(edit, row >= 0);
    showing_ = was;
}

void BasisWindow::show_content(const BasisContent& content) {
    const bool was = std::exchange(showing_, true);
    // The row to select: the one added, else the one selected, else the first.
    const auto keep = [](int selected, std::size_t rows, bool added) {
        // For example, with 3 rows and row 1 selected, row 1 stays. When the last of 3 rows is
        // removed, the old selection 2 is no longer below 2, so the new last row, 1, is kept. With
        // nothing selected (-1) the first row, 0, is taken. After an add, row 2 of 3 is selected.
        if (rows == 0)
            return -1;
        if (added || selected >= int(rows))
            return int(rows) - 1;
        return std::max(selected, 0);
    };
    // The selection is read before the list is rebuilt. A row counts as added only when the list
    // grew during add_year's call, which sets adding_year_; content that grows for any other
    // reason keeps the old selection.
    const int year = keep(selected_year(), content.years.size(),
                          content.years.size() > content_.years.size() && adding_year_);
    const int age = keep(selected_age(), content.ages.size(),
                         content.ages.size() > content_.ages.size() && adding_age_);
    // Stored before the lists are filled, because fill_year_boxes and fill_age_boxes read the rows
    // from content_.
    content_ = content;

    // Redrawing is off while the rows are deleted and put back, and the list is then repainted
    // once.
    SendMessageW(years_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(years_);
    for (std::size_t r = 0; r < content.years.size(); ++r) {
        // The first column shows the year's number, counting from 1.
        set_cell(years_, int(r), 0, std::to_string(r + 1));
        for (std::size_t c = 0; c < year_column_count; ++c)
            set_cell(years_, int(r), int(c) + 1, content.years[r][c]);
    }
    select_row(years_, year);
    SendMessageW(years_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(years_, nullptr, TRUE);

    SendMessageW(ages_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(ages_);
    for (std::size_t r = 0; r < content.ages.size(); ++r) {
        set_cell(ages_, int(r), 0, content.ages[r].age);
        set_cell(ages_, int(r), 1, content.ages[r].q);
    }
    select_row(ages_, age);
    SendMessageW(ages_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(ages_, nullptr, TRUE);

    fill_year_boxes();
    fill_age_boxes();

    // The choice made is checked, and it is the one Tab reaches in its group.
    const auto check = [](const auto& handles, std::size_t chosen) {
        for (std::size_t c = 0; c < handles.size(); ++c) {
            SendMessageW(handles[c], BM_SETCHECK, c == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
            set_style_bit(handles[c], WS_TABSTOP, c == chosen);
        }
    };
    check(penalty_choices_, static_cast<std::size_t>(content.penalty));
    check(death_benefit_choices_, static_cast<std::size_t>(content.death_benefit));
    check(mortality_choices_, static_cast<std::size_t>(content.mortality));

    // The penalty box and the all-ages box take their texts and their enabled states from the
    // content as well.
    show_text(penalty_box_, content.penalty_text);
    EnableWindow(penalty_box_, content.penalty_text_enabled);
    show_text(all_ages_box_, content.all_ages);
    EnableWindow(all_ages_box_, content.all_ages_enabled);
    EnableWindow(button(BasisButton::RemoveYear), content.remove_year_enabled);
    EnableWindow(button(BasisButton::RemoveAge), content.remove_age_enabled);
    set_note(content.note);
    // `showing_` returns to its earlier value, so a show_content that runs inside another write
    // keeps the notices suppressed.
    showing_ = was;
}

// The note is kept in content_ as well, so the stored content matches what is on screen.
void BasisWindow::set_note(const std::string& note) {
    content_.note = note;
    SetWindowTextW(note_, widen(note).c_str());
}

// A text typed in a box under a list: the list's cell shows it at once,
// and it goes to the presenter, which answers with the note alone.
void BasisWindow::year_typed(std::size_t column) {
    // The cell is updated in content_ and in the list directly, rather than through show_content,
    // so typing a character does not rebuild the list.
    const int row = selected_year();
    if (row < 0)
        return;
    std::string text = narrow(window_text(year_boxes_[column]));
    content_.years[std::size_t(row)][column] = text;
    std::wstring cell = widen(text);
    // The list column is the data column plus one, past the year number.
    ListView_SetItemText(years_, row, int(column) + 1, cell.data());
    presenter_.edit_year(std::size_t(row), static_cast<YearColumn>(column), std::move(text));
}

void BasisWindow::age_typed(std::size_t column) {
    const int row = selected_age();
    if (row < 0)
        return;
    std::string text = narrow(window_text(age_boxes_[column]));
    AgeRateText& cells = content_.ages[std::size_t(row)];
    (column == 0 ? cells.age : cells.q) = text;
    std::wstring cell = widen(text);
    ListView_SetItemText(ages_, row, int(column), cell.data());
    presenter_.edit_age(std::size_t(row), static_cast<AgeColumn>(column), std::move(text));
}

// The row selected, or the last.
void BasisWindow::remove_age() {
    // An empty table gives -1, and then nothing is removed.
    const int row = selected_age() >= 0 ? selected_age() : int(content_.ages.size()) - 1;
    if (row >= 0)
        presenter_.remove_age(std::size_t(row));
}

// The clipboard's text, as a spreadsheet or an editor copied it.
void BasisWindow::paste_ages() {
    // If the clipboard cannot be opened, the presenter is not called. Without Unicode text on the
    // clipboard, the presenter still gets an empty text. The text is copied while the memory is
    // locked, and the clipboard is closed before the presenter runs.
    std::wstring text;
    if (!OpenClipboard(window_))
        return;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    presenter_.paste_ages(narrow(text));
}

void BasisWindow::command(int id, int code) {
    // Escape hides the window rather than destroying it, so the controls and their content stay
    // for the next showing.
    if (id == IDCANCEL) { // Escape
        ShowWindow(window_, SW_HIDE);
        return;
    }
    // An EN_CHANGE raised while the window writes its own boxes is dropped. In either case an
    // edit's notice ends here and never reaches the click handling below.
    if (code == EN_CHANGE && !showing_) {
        if (id >= year_box_id && id < year_box_id + int(year_column_count))
            year_typed(std::size_t(id - year_box_id));
        else if (id >= age_box_id && id < age_box_id + int(age_column_count))
            age_typed(std::size_t(id - age_box_id));
        else if (id == penalty_box_id)
            presenter_.edit_penalty(narrow(window_text(penalty_box_)));
        else if (id == all_ages_box_id)
            presenter_.edit_all_ages(narrow(window_text(all_ages_box_)));
        return;
    }
    // Clicks that arrive while the window is writing its own controls are dropped.
    if (code != BN_CLICKED || showing_)
        return;
    if (id >= penalty_choice_id && id < penalty_choice_id + int(penalty_choices.size()))
        presenter_.choose_penalty(static_cast<SurrenderPenalty::Kind>(id - penalty_choice_id));
    else if (id >= death_benefit_choice_id &&
             id < death_benefit_choice_id + int(death_benefit_choices.size()))
        presenter_.choose_death_benefit(
            static_cast<DeathBenefitForm>(id - death_benefit_choice_id));
    else if (id >= mortality_choice_id && id < mortality_choice_id + int(mortality_choices.size()))
        presenter_.choose_mortality(static_cast<MortalityChoice>(id - mortality_choice_id));
    // Choice ids start at 140, above the buttons' range from 130 to 130 plus the number of buttons
    // less one, so a choice stops here.
    if (id < button_id || id >= button_id + int(basis_button_texts.size()))
        return;
    switch (static_cast<BasisButton>(id - button_id)) {
    case BasisButton::AddYear:
        // The year added is selected, its first box ready for typing.
        adding_year_ = true;
        // adding_year_ is true only during this call, so the show_content it leads to selects the
        // new last row.
        presenter_.add_year();
        adding_year_ = false;
        // The focus goes to the first box only after the new row is shown and its boxes are
        // enabled.
        SetFocus(year_boxes_[0]);
        break;
    case BasisButton::RemoveYear:
        presenter_.remove_year();
        break;
    case BasisButton::AddAge:
        adding_age_ = true;
        presenter_.add_age();
        adding_age_ = false;
        // The focus goes to the age box when the new last row has no age yet, or when there are no
        // rows; otherwise it goes to the rate box.
        SetFocus(age_boxes_[content_.ages.empty() || content_.ages.back().age.empty() ? 0 : 1]);
        break;
    case BasisButton::RemoveAge:
        remove_age();
        break;
    case BasisButton::PasteAges:
        paste_ages();
        break;
    }
}

// Returns false for messages meant for other windows, leaving them to the caller. It returns true
// when the message was used here and must not be translated or dispatched.
bool BasisWindow::filter(MSG& message) {
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    // Ctrl+V in the ages' list pastes two columns over them.
    if (message.message == WM_KEYDOWN && message.wParam == 'V' && message.hwnd == ages_ &&
        (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        paste_ages();
        return true;
    }
    // IsDialogMessageW gives this window, which is not a dialog, dialog keys: Tab, the arrows, Alt
    // with a letter, Enter through DM_GETDEFID, and Escape as IDCANCEL.
    return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK BasisWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* basis = window_object(window, message, lparam, &BasisWindow::window_);
    place_when_first_shown(window, message, wparam);
    // While window_object yields no object, the default procedure answers the message.
    if (basis == nullptr)
        return DefWindowProcW(window, message, wparam, lparam);
    return basis->handle(message, wparam, lparam);
}

LRESULT BasisWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wparam), HIWORD(wparam));
        return 0;
    case DM_GETDEFID: {
        // Enter clicks the focused button; elsewhere it does nothing.
        HWND focus = GetFocus();
        for (std::size_t b = 0; b < buttons_.size(); ++b)
            if (buttons_[b] == focus && focus != nullptr)
                return MAKELRESULT(button_id + int(b), DC_HASDEFID);
        // Returning 0 means there is no default button, so Enter in a box or a list does nothing.
        return 0;
    }
    case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lparam);
        // Only changes to the selected bit count, and only when the user makes them. The rows
        // inserted and selected by show_content arrive while `showing_` is set.
        if (notice->code == LVN_ITEMCHANGED && !showing_) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
            if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) != 0) {
                if (notice->hwndFrom == years_)
                    fill_year_boxes();
                else if (notice->hwndFrom == ages_)
                    fill_age_boxes();
            }
        }
        break;
    }
    case WM_ACTIVATE:
        // The focus comes back where it was, after a dialog as after a
        // visit to the main window; the first time, to the years' list.
        if (LOWORD(wparam) == WA_INACTIVE) {
            // The focus is remembered only when it is inside this window.
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus))
                focus_before_inactive_ = focus;
        } else {
            // A remembered control that has since been destroyed gives way to the years' list.
            // Returning 0 keeps DefWindowProcW from moving the focus itself.
            HWND focus = focus_before_inactive_ != nullptr && IsWindow(focus_before_inactive_)
                             ? focus_before_inactive_
                             : years_;
            SetFocus(focus);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing hides the window, as Escape does, so the window and its content remain.
        ShowWindow(window_, SW_HIDE);
        return 0;
    case WM_CONTEXTMENU:
        // The main window's menu, for the same actions.
        return SendMessageW(GetWindow(window_, GW_OWNER), WM_CONTEXTMENU, wparam, lparam);
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

} // namespace unitfund::win32
