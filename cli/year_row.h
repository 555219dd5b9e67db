#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "texts/amounts.h"

namespace unitfund {

// Every amount the window shows in one policy year, as the steps returned it,
// plus the funds and the premiums paid at the end of that year, and the two
// rates the profit test reads besides.
struct YearRow {
    std::int32_t year = 0;
    double premium = 0;
    double allocation = 0;
    double non_allocation = 0;
    double bid_value = 0;
    double spread = 0;
    double unit_after_invest = 0;
    double sterling_after_invest = 0;
    double expenses = 0;
    double unit_after_roll = 0;
    double sterling_after_roll = 0;
    double amc = 0;
    double death_benefit = 0;
    double unit_fund = 0;
    double sterling_fund = 0;
    double premiums_paid = 0;
    double mortality_rate = 0; // the rate the death benefit used; not a column
    double sterling_i = 0;     // the interest Roll one year credited; not a column
};

// Each column shows one of the window's amounts, in that amount's text form.
struct AmountColumn {
    std::string_view name; // header of the column, in the table and in the CSV
    double YearRow::*value;
    Amount amount;
};

inline constexpr std::string_view year_column_name = "year";

// The columns after the year, in the order they are printed. Both outputs
// walk this one list, so they cannot disagree about names or order.
inline constexpr std::array<AmountColumn, 15> amount_columns = {{
    {"premium", &YearRow::premium, Amount::Premium},
    {"allocation", &YearRow::allocation, Amount::Allocation},
    {"non_allocation", &YearRow::non_allocation, Amount::NonAllocation},
    {"bid_value", &YearRow::bid_value, Amount::BidValue},
    {"spread", &YearRow::spread, Amount::Spread},
    {"unit_after_invest", &YearRow::unit_after_invest, Amount::UnitFund},
    {"sterling_after_invest", &YearRow::sterling_after_invest, Amount::SterlingFund},
    {"expenses", &YearRow::expenses, Amount::Expenses},
    {"unit_after_roll", &YearRow::unit_after_roll, Amount::UnitFund},
    {"sterling_after_roll", &YearRow::sterling_after_roll, Amount::SterlingFund},
    {"amc", &YearRow::amc, Amount::ManagementCharge},
    {"death_benefit", &YearRow::death_benefit, Amount::DeathBenefit},
    {"unit_fund", &YearRow::unit_fund, Amount::UnitFund},
    {"sterling_fund", &YearRow::sterling_fund, Amount::SterlingFund},
    {"premiums_paid", &YearRow::premiums_paid, Amount::PremiumsPaid},
}};

} // namespace unitfund
