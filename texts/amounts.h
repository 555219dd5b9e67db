#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/figures.h"
#include "model/number_settings.h"

namespace unitfund {

// The text forms of amounts (amount_text.h): the premium path as pound text,
// the funds and the amounts drawn from them as currency text, the year as an
// integer.
enum class TextForm : std::uint8_t { Pound, Currency, Integer };

// How the window shows amounts: the design's text forms (pound text for the
// premium path, whole pounds for the funds), or every amount in the locale's
// currency to the penny (styled_amount_text, answer.h).
enum class FigureStyle : std::uint8_t { Design, Penny };

struct AmountInfo {
    Amount amount;
    std::string_view name; // begins the amount's explanation; a screen reader says it
    TextForm form;
};

// One row per amount, in the order of the enum (model/figures.h).
inline constexpr auto amount_infos = std::to_array<AmountInfo>({
    {Amount::Premium, "Premium", TextForm::Pound},
    {Amount::Allocation, "Allocation", TextForm::Pound},
    {Amount::NonAllocation, "Non-allocation", TextForm::Pound},
    {Amount::BidValue, "Bid value", TextForm::Pound},
    {Amount::Spread, "Bid/offer spread", TextForm::Pound},
    {Amount::UnitFund, "Unit fund", TextForm::Currency},
    {Amount::SterlingFund, "Sterling fund", TextForm::Currency},
    {Amount::ManagementCharge, "Management charge", TextForm::Currency},
    {Amount::Expenses, "Expenses", TextForm::Currency},
    {Amount::DeathBenefit, "Cost of death benefit", TextForm::Currency},
    {Amount::PremiumsPaid, "Premiums paid", TextForm::Currency},
    {Amount::Year, "Year", TextForm::Integer},
});

static_assert(amount_infos.size() == amount_count, "one row per amount");
static_assert(
    [] {
        for (std::size_t i = 0; i < amount_infos.size(); ++i)
            if (amount_index(amount_infos[i].amount) != i)
                return false;
        return true;
    }(),
    "one row per amount, in the order of Amount");

constexpr const AmountInfo& amount_info(Amount amount) {
    return amount_infos[amount_index(amount)];
}
constexpr std::string_view amount_name(Amount amount) {
    return amount_info(amount).name;
}
constexpr TextForm text_form(Amount amount) {
    return amount_info(amount).form;
}

// The value in the amount's own text form. The year is a whole number held
// exactly in the double.
//   Premium 1000 -> "£1000"   UnitFund 1000 -> "£1,000" (UK settings)   Year 2 -> "2"
std::string amount_text(Amount amount, double value, const NumberSettings& settings);

} // namespace unitfund
