#pragma once

#include <array>
#include <string>
#include <vector>

#include "form/basis_form.h"
#include "texts/windows_api.h"

namespace unitfund {
class FormPresenter;
}

namespace unitfund::win32 {

// "Basis": a second top-level window, owned by the main one, with the basis
// beyond the boxes. Each table is a list view with a row per year (or age)
// and, under it, a box per column for the row selected, each with its
// caption before it; every edit goes to the presenter as the user makes it.
// Tab walks the controls in their order, Alt and a caption's underlined
// letter goes to that control, and Escape or the close box only hides it.
class BasisWindow {
public:
    BasisWindow(HINSTANCE instance, HWND owner, HFONT font, FormPresenter& presenter);
    ~BasisWindow();
    BasisWindow(const BasisWindow&) = delete;
    BasisWindow& operator=(const BasisWindow&) = delete;

    // The content shown; the row selected stays selected, a row just added
    // is selected.
    void show_content(const BasisContent& content);
    void set_note(const std::string& note);
    // Every control in that font, laid out again for it.
    void set_font(HFONT font);
    // The dialog keys (Tab, the arrows in a group of choices, mnemonics,
    // Escape) and Ctrl+V in the ages' list; true when the message was taken.
    bool filter(MSG& message);

    HWND window() const { return window_; }
    bool visible() const { return IsWindowVisible(window_) != FALSE; }
    HWND years() const { return years_; }
    HWND ages() const { return ages_; }
    HWND year_box(YearColumn column) const { return year_boxes_[static_cast<std::size_t>(column)]; }
    HWND age_box(AgeColumn column) const { return age_boxes_[static_cast<std::size_t>(column)]; }
    HWND penalty_box() const { return penalty_box_; }
    HWND all_ages_box() const { return all_ages_box_; }
    HWND button(BasisButton which) const { return buttons_[static_cast<std::size_t>(which)]; }
    HWND penalty_choice(SurrenderPenalty::Kind kind) const {
        return penalty_choices_[static_cast<std::size_t>(kind)];
    }
    HWND death_benefit_choice(DeathBenefitForm form) const {
        return death_benefit_choices_[static_cast<std::size_t>(form)];
    }
    HWND mortality_choice(MortalityChoice choice) const {
        return mortality_choices_[static_cast<std::size_t>(choice)];
    }
    HWND note() const { return note_; }
    // The row of each list whose texts the boxes under it show; -1 for none.
    int selected_year() const;
    int selected_age() const;
    // Every caption as the window shows it, mnemonic marks and all, in the
    // controls' order.
    std::vector<std::string> captions() const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    HWND make(const wchar_t* kind, const std::string& text, DWORD style, int id = 0,
              DWORD extended = 0);
    HWND make_caption(std::string_view text);
    void create_controls();
    void assign_mnemonics();
    void layout();
    void command(int id, int code);
    void fill_year_boxes();
    void fill_age_boxes();
    void select_row(HWND list, int row);
    void year_typed(std::size_t column);
    void age_typed(std::size_t column);
    void remove_age();
    void paste_ages();
    void add_tooltip(HWND control, std::string_view text);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT font_ = nullptr;
    FormPresenter& presenter_;
    std::vector<HWND> captions_;     // every text of the window's own, in order
    std::vector<std::wstring> tips_; // the tooltips' texts, which they point into

    std::array<HWND, 3> groups_{}; // Year by year, Surrender, Death benefit
    HWND mortality_group_ = nullptr;
    HWND years_ = nullptr;
    HWND ages_ = nullptr;
    HWND ages_caption_ = nullptr;
    std::array<HWND, year_column_count> year_captions_{};
    std::array<HWND, year_column_count> year_boxes_{};
    std::array<HWND, age_column_count> age_captions_{};
    std::array<HWND, age_column_count> age_boxes_{};
    HWND penalty_caption_ = nullptr;
    HWND penalty_box_ = nullptr;
    HWND all_ages_caption_ = nullptr;
    HWND all_ages_box_ = nullptr;
    std::array<HWND, penalty_choices.size()> penalty_choices_{};
    std::array<HWND, death_benefit_choices.size()> death_benefit_choices_{};
    std::array<HWND, mortality_choices.size()> mortality_choices_{};
    std::array<HWND, basis_button_texts.size()> buttons_{};
    HWND note_ = nullptr;

    BasisContent content_; // as last shown, with what the user has typed since
    HWND focus_before_inactive_ = nullptr;
    bool showing_ = false;     // the content is being shown: its changes are not edits
    bool adding_year_ = false; // Add a year was clicked: the row it adds is selected
    bool adding_age_ = false;  // and Add an age
};

} // namespace unitfund::win32
