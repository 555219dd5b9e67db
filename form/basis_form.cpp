/*
 * Holds the Basis window's editable state: a grid of year texts in three columns, the surrender
 * penalty's choice and its single text, the death benefit and mortality choices, and the age and
 * rate rows. The constructor spreads a BasisTexts into that state and keeps the remainder in
 * beyond_, blanking the items it spread. texts() reverses this: it starts from beyond_ and writes
 * the edited items back, so items the window has no rows for come back as opened. content() copies
 * the state out for display, together with which controls are enabled.
 */
#include "form/basis_form.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace unitfund {

namespace {

// YearColumn's enumerators run 0, 1, 2 in order, so the cast indexes a row's array directly.
std::size_t index_of(YearColumn column) {
    return static_cast<std::size_t>(column);
}

// A column's list: its cells up to the last one with a text.
std::vector<std::string>
column_list(const std::vector<std::array<std::string, year_column_count>>& years,
            YearColumn column) {
    std::vector<std::string> list;
    for (const auto& row : years)
        list.push_back(row[index_of(column)]);
    // Only trailing empty cells are dropped; empty cells before the last text stay as empty
    // strings, so cells "a", "", "b", "" give {"a", "", "b"}.
    while (!list.empty() && list.back().empty())
        list.pop_back();
    return list;
}

} // namespace

BasisForm::BasisForm(const BasisTexts& texts)
    : beyond_(texts)
    , death_benefit_(texts.death_benefit)
    , mortality_(texts.mortality)
    , all_ages_(texts.all_ages)
    , ages_(texts.ages) {
    const std::array<const std::vector<std::string>*, year_column_count> lists = {
        &texts.allocations, &texts.expenses, &texts.withdrawals};
    // The rows span the longest of the three lists; for example, 3 allocations and 1 expense give
    // 3 rows whose expense cells in rows 2 and 3 are empty.
    std::size_t rows = 0;
    for (const auto* list : lists)
        rows = std::max(rows, list->size());
    years_.resize(rows);
    for (std::size_t c = 0; c < year_column_count; ++c)
        for (std::size_t r = 0; r < lists[c]->size(); ++r)
            years_[r][c] = (*lists[c])[r];
    // Only one penalty text is held, so a flat penalty wins over a flat charge, and either wins
    // over the by-year lists. With only a by-year list, the choice is set but penalty_text_ stays
    // empty; with none of these, penalty_ stays None.
    if (!texts.surrender_penalty.empty()) {
        penalty_ = SurrenderPenalty::Kind::Amount;
        penalty_text_ = texts.surrender_penalty;
    } else if (!texts.surrender_charge.empty()) {
        penalty_ = SurrenderPenalty::Kind::Rate;
        penalty_text_ = texts.surrender_charge;
    } else if (!texts.surrender_penalty_by_year.empty()) {
        penalty_ = SurrenderPenalty::Kind::Amount;
    } else if (!texts.surrender_charge_by_year.empty()) {
        penalty_ = SurrenderPenalty::Kind::Rate;
    }
    // Kept apart only what the rows above do not hold.
    beyond_.allocations.clear();
    beyond_.expenses.clear();
    beyond_.withdrawals.clear();
    beyond_.surrender_penalty.clear();
    beyond_.surrender_charge.clear();
    // The choices fall back to their defaults in beyond_; texts() overwrites them from the members
    // in any case.
    beyond_.death_benefit = DeathBenefitForm::Greater;
    beyond_.mortality = MortalityChoice::Design;
    beyond_.all_ages.clear();
    beyond_.ages.clear();
}

BasisTexts BasisForm::texts() const {
    // The items the window has no rows for, as they were opened; the
    // penalty by year only while its choice stands.
    BasisTexts texts = beyond_;
    texts.surrender_penalty.clear();
    texts.surrender_charge.clear();
    // The by-year lists in beyond_ are output only for the kind chosen. Moving the choice away
    // drops them from the result, while beyond_ still holds them for when the choice comes back.
    if (penalty_ != SurrenderPenalty::Kind::Amount)
        texts.surrender_penalty_by_year.clear();
    if (penalty_ != SurrenderPenalty::Kind::Rate)
        texts.surrender_charge_by_year.clear();
    texts.ages.clear();
    texts.allocations = column_list(years_, YearColumn::Allocation);
    texts.expenses = column_list(years_, YearColumn::Expense);
    texts.withdrawals = column_list(years_, YearColumn::Withdrawal);
    // With None, neither flat item is written, though penalty_text_ stays in the form.
    if (penalty_ == SurrenderPenalty::Kind::Amount)
        texts.surrender_penalty = penalty_text_;
    else if (penalty_ == SurrenderPenalty::Kind::Rate)
        texts.surrender_charge = penalty_text_;
    texts.death_benefit = death_benefit_;
    texts.mortality = mortality_;
    texts.all_ages = all_ages_;
    // A row is skipped only when both texts are empty; a row with just an age or just a rate is
    // kept.
    for (const AgeRateText& row : ages_)
        if (!row.age.empty() || !row.q.empty())
            texts.ages.push_back(row);
    return texts;
}

BasisContent BasisForm::content() const {
    BasisContent content;
    content.years = years_;
    content.remove_year_enabled = !years_.empty();
    content.penalty = penalty_;
    content.penalty_text = penalty_text_;
    content.penalty_text_enabled = penalty_ != SurrenderPenalty::Kind::None;
    content.death_benefit = death_benefit_;
    content.mortality = mortality_;
    content.all_ages = all_ages_;
    content.all_ages_enabled = mortality_ == MortalityChoice::AllAges;
    content.ages = ages_;
    content.remove_age_enabled = !ages_.empty();
    return content;
}

void BasisForm::set_year_text(std::size_t row, YearColumn column, std::string text) {
    // The column test also rejects a YearColumn value cast from outside its enumerators.
    if (row < years_.size() && index_of(column) < year_column_count)
        years_[row][index_of(column)] = std::move(text);
}

void BasisForm::add_year() {
    years_.emplace_back();
}

void BasisForm::remove_year() {
    if (!years_.empty())
        years_.pop_back();
}

void BasisForm::choose_penalty(SurrenderPenalty::Kind kind) {
    penalty_ = kind;
}

void BasisForm::set_penalty_text(std::string text) {
    penalty_text_ = std::move(text);
}

void BasisForm::choose_death_benefit(DeathBenefitForm form) {
    death_benefit_ = form;
}

void BasisForm::choose_mortality(MortalityChoice choice) {
    mortality_ = choice;
}

void BasisForm::set_all_ages_text(std::string text) {
    all_ages_ = std::move(text);
}

void BasisForm::set_age_text(std::size_t row, AgeColumn column, std::string text) {
    // A row out of range is ignored; any column other than Age writes the rate.
    if (row >= ages_.size())
        return;
    (column == AgeColumn::Age ? ages_[row].age : ages_[row].q) = std::move(text);
}

void BasisForm::add_age() {
    AgeRateText row;
    if (!ages_.empty()) {
        const std::string& last = ages_.back().age;
        int age = 0;
        // The whole text must parse as an integer, so " 12", "12a" or "" leave the new age empty.
        // "41" gives "42", "99" gives "100", and "100" gives an empty age.
        const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), age);
        if (error == std::errc() && end == last.data() + last.size() && age >= 0 && age < 100)
            row.age = std::to_string(age + 1);
    }
    ages_.push_back(std::move(row));
}

void BasisForm::remove_age(std::size_t row) {
    if (row < ages_.size())
        ages_.erase(ages_.begin() + static_cast<std::ptrdiff_t>(row));
}

void BasisForm::paste_ages(std::string_view text) {
    ages_ = mortality_columns(text);
}

std::vector<AssumptionBox> BasisForm::boxes_replaced() const {
    // Only whether each list is given matters, not what it holds.
    const BasisTexts given = texts();
    // The premiums, amc and unit_i lists reach this shape from beyond_ as opened.
    Basis shape;
    shape.allocations.resize(given.allocations.size());
    shape.expenses.resize(given.expenses.size());
    shape.premiums.resize(given.premiums.size());
    shape.amc.resize(given.amc.size());
    shape.unit_i.resize(given.unit_i.size());
    return unitfund::boxes_replaced(shape);
}

} // namespace unitfund
