#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"

namespace unitfund {

// The Basis window without a toolkit: the basis beyond the boxes as the user
// sees and types it, every text and choice the window shows, and the edits
// it forwards. The window is a second, non-modal window beside the main one:
// what it holds is read at the next Reset, as the boxes are.
//
// Its parts, top to bottom:
// - "Year by year": a table with a row per policy year from 1 (its first
//   column the year, not editable) and a column per YearColumn; the buttons
//   "Add a year" and "Remove the last year" below it.
// - "Surrender": the penalty's choice (penalty_choices, as radio buttons) and
//   its text, which is enabled for an amount or a rate.
// - "Death benefit": its choice (death_benefit_choices).
// - "Mortality": its choice (mortality_choices), the rate for all ages
//   (enabled with MortalityChoice::AllAges), a table of ages and rates
//   (AgeColumn), and "Add an age", "Remove the age", "Paste ages and rates".
// - A note under everything (BasisContent::note), one line, possibly empty.

enum class YearColumn : std::uint8_t { Allocation, Expense, Withdrawal };
inline constexpr std::size_t year_column_count = 3;

enum class AgeColumn : std::uint8_t { Age, Rate };
inline constexpr std::size_t age_column_count = 2;

struct ColumnInfo {
    std::string_view title;   // the column's header
    std::string_view tooltip; // the header's tooltip
};
// By YearColumn.
inline constexpr std::array<ColumnInfo, year_column_count> year_columns = {{
    {"Allocation rate", "The part of the year's premium allocated to units; the last year "
                        "given repeats. Given, it replaces Allocation1 and Allocation2."},
    {"Expenses", "The expenses paid in the year, after Invest; the last year given repeats. "
                 "Given, they replace the initial, renewal and increase expenses."},
    {"Withdrawal rate", "The part of the policies in force at the year's end, after the death "
                        "benefit, that are surrendered; none after the last year given, and "
                        "none in the last year of the term, when the policy matures."},
}};
inline constexpr std::string_view year_column_title = "Year";
// By AgeColumn.
inline constexpr std::array<ColumnInfo, age_column_count> age_columns = {{
    {"Age", "The attained age, 0 to 100"},
    {"Rate of death", "The probability of dying within the year at that age"},
}};

template <typename Choice> struct ChoiceInfo {
    Choice choice;
    std::string_view text;
};
inline constexpr std::array<ChoiceInfo<SurrenderPenalty::Kind>, 3> penalty_choices = {{
    {SurrenderPenalty::Kind::None, "No penalty: the bid value"},
    {SurrenderPenalty::Kind::Amount, "An amount off the bid value"},
    {SurrenderPenalty::Kind::Rate, "A rate of the bid value"},
}};
inline constexpr std::array<ChoiceInfo<DeathBenefitForm>, 2> death_benefit_choices = {{
    {DeathBenefitForm::Greater, "The sum assured or the fund, if greater"},
    {DeathBenefitForm::SumPlusFund, "The sum assured plus the fund"},
}};
inline constexpr std::array<ChoiceInfo<MortalityChoice>, 4> mortality_choices = {{
    {MortalityChoice::Design, "0.01 at every age"},
    {MortalityChoice::AllAges, "One rate at every age"},
    {MortalityChoice::StandardUltimate, "The standard ultimate table"},
    {MortalityChoice::AgesOnly, "Only the ages listed"},
}};

enum class BasisButton : std::uint8_t { AddYear, RemoveYear, AddAge, RemoveAge, PasteAges };
inline constexpr std::array<std::string_view, 5> basis_button_texts = {
    "Add a year", "Remove the last year", "Add an age", "Remove the age", "Paste ages and rates",
};

// The window's fixed texts.
struct BasisWindowTexts {
    std::string_view title = "Basis";
    std::string_view years = "Year by year";
    std::string_view surrender = "Surrender";
    std::string_view penalty = "Penalty"; // the penalty text's caption
    std::string_view death_benefit = "Death benefit";
    std::string_view mortality = "Mortality";
    std::string_view all_ages = "Rate at every age"; // the all-ages text's caption
    std::string_view ages = "By attained age, over the rate above";
    // The tooltip of the paste button.
    std::string_view paste = "Two columns copied from a spreadsheet or a CSV file, age and "
                             "rate, one age a line; they replace the ages listed";
};
inline constexpr BasisWindowTexts basis_window_texts{};

// Everything the window shows that changes.
struct BasisContent {
    // A row per policy year from 1, each cell's text by YearColumn; an empty
    // cell gives nothing for that year (the column's list ends at its last
    // cell with a text).
    std::vector<std::array<std::string, year_column_count>> years;
    bool remove_year_enabled = false;

    SurrenderPenalty::Kind penalty = SurrenderPenalty::Kind::None;
    std::string penalty_text;
    bool penalty_text_enabled = false;

    DeathBenefitForm death_benefit = DeathBenefitForm::Greater;

    MortalityChoice mortality = MortalityChoice::Design;
    std::string all_ages;
    bool all_ages_enabled = false;
    std::vector<AgeRateText> ages; // a row each, in the order given
    bool remove_age_enabled = false;

    // "Press Reset to start the policy with this basis" while the basis
    // differs from the one of the last Reset; empty otherwise.
    std::string note;

    friend bool operator==(const BasisContent&, const BasisContent&) = default;
};

// The basis texts as the window holds them, and its edits. A plain value:
// the presenter owns one and turns it into the window's content.
class BasisForm {
public:
    BasisForm() = default;
    // The texts of a file opened: the year rows as long as the longest list.
    explicit BasisForm(const BasisTexts& texts);

    // As read_basis and the policy file take them: each year column's list
    // runs to its last non-empty cell, the penalty's text goes to the item
    // its choice names (or to none), the all-ages text is kept whatever the
    // choice (it is read only with MortalityChoice::AllAges), and age rows
    // with both texts empty are left out.
    //   rows {"0.75","150",""}, {"1.05","",""} -> allocations {"0.75","1.05"},
    //   expenses {"150"}, withdrawals {}
    BasisTexts texts() const;
    // The content, without its note (the presenter adds it).
    BasisContent content() const;

    // A cell's text as typed; a row or column out of range is ignored.
    void set_year_text(std::size_t row, YearColumn column, std::string text);
    // A year after the last, its cells empty; the last year, whatever it holds.
    void add_year();
    void remove_year();

    // The text is kept when the choice changes, to come back with it.
    void choose_penalty(SurrenderPenalty::Kind kind);
    void set_penalty_text(std::string text);
    void choose_death_benefit(DeathBenefitForm form);
    void choose_mortality(MortalityChoice choice);
    void set_all_ages_text(std::string text);

    void set_age_text(std::size_t row, AgeColumn column, std::string text);
    // An age row after the last: the next age after the last row's when that
    // is an age below 100, otherwise empty; its rate empty.
    void add_age();
    void remove_age(std::size_t row);
    // The age rows replaced by the two columns pasted (mortality_columns);
    // a paste it refuses throws its BasisError and changes nothing.
    void paste_ages(std::string_view text);

    // What the boxes' Allocation and expense rows are replaced by, as
    // boxes_replaced gives them for a basis with these lists.
    std::vector<AssumptionBox> boxes_replaced() const;

    friend bool operator==(const BasisForm&, const BasisForm&) = default;

private:
    // What the file opened held beyond the rows above (premiums, charges,
    // returns by year, the guarantee, ...): read at Reset as it stands.
    BasisTexts beyond_;
    std::vector<std::array<std::string, year_column_count>> years_;
    SurrenderPenalty::Kind penalty_ = SurrenderPenalty::Kind::None;
    std::string penalty_text_;
    DeathBenefitForm death_benefit_ = DeathBenefitForm::Greater;
    MortalityChoice mortality_ = MortalityChoice::Design;
    std::string all_ages_;
    std::vector<AgeRateText> ages_;
};

} // namespace unitfund
