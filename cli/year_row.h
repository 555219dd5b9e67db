#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
    double sterling_i = 0;     // the interest Roll one year credited to the sterling fund
    double mortality_rate = 0; // the rate the year's Death benefit used
};

// The window shows the amounts of the first steps as pound text and the
// others as currency text; the table follows it.
enum class AmountForm { Pound, Currency };

struct AmountColumn {
    std::string_view name; // header of the column, in the table and in the CSV
    double YearRow::*amount;
    AmountForm form;
};

inline constexpr std::string_view year_column_name = "year";

// The columns after the year, in the order they are printed. Both outputs
// walk this one list, so they cannot disagree about names or order.
inline constexpr std::array<AmountColumn, 15> amount_columns = {{
    {"premium", &YearRow::premium, AmountForm::Pound},
    {"allocation", &YearRow::allocation, AmountForm::Pound},
    {"non_allocation", &YearRow::non_allocation, AmountForm::Pound},
    {"bid_value", &YearRow::bid_value, AmountForm::Pound},
    {"spread", &YearRow::spread, AmountForm::Pound},
    {"unit_after_invest", &YearRow::unit_after_invest, AmountForm::Currency},
    {"sterling_after_invest", &YearRow::sterling_after_invest, AmountForm::Currency},
    {"expenses", &YearRow::expenses, AmountForm::Currency},
    {"unit_after_roll", &YearRow::unit_after_roll, AmountForm::Currency},
    {"sterling_after_roll", &YearRow::sterling_after_roll, AmountForm::Currency},
    {"amc", &YearRow::amc, AmountForm::Currency},
    {"death_benefit", &YearRow::death_benefit, AmountForm::Currency},
    {"unit_fund", &YearRow::unit_fund, AmountForm::Currency},
    {"sterling_fund", &YearRow::sterling_fund, AmountForm::Currency},
    {"premiums_paid", &YearRow::premiums_paid, AmountForm::Currency},
}};

} // namespace unitfund
