#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "number_settings.h"

namespace unitfund {

// The thirteen assumption boxes, in the order they are read.
enum class AssumptionBox : std::size_t {
    Premiums,    // Edit1
    Allocation1, // Edit2
    Allocation2, // Edit12
    BoSpread,    // Edit3
    Amc,         // Edit4
    UnitI,       // Edit5
    SterlingI,   // Edit6
    InitialE,    // Edit7
    RenewalE,    // Edit8
    IncreaseE,   // Edit9
    Term,        // Edit10, the one integer
    Sa,          // Edit11
    Age,         // Edit13, the last
};
inline constexpr std::size_t assumption_count = static_cast<std::size_t>(AssumptionBox::Age) + 1;

// The texts of the boxes, indexed by AssumptionBox.
using AssumptionTexts = std::array<std::string, assumption_count>;

// How a box's text reads and its value is shown: an amount of money, a rate
// or other plain number, or the one whole number (read by the integer
// conversion).
enum class AssumptionForm : std::uint8_t { Money, Number, Integer };

struct Assumptions;

// A new box or policy-file assumption is one enumerator above and one row
// of assumption_infos.
struct AssumptionInfo {
    AssumptionBox box;
    std::string_view edit_name;    // the window's box
    std::string_view caption;      // the box's caption, as the window shows it
    std::string_view default_text; // with "." as decimal point; see default_text_for
    // The table tool's option without its "--", which is also the key of the
    // policy file's [assumptions] table: "premiums", "bo-spread", ...
    std::string_view option_name;
    std::string_view cell_name; // the workbook's name for its value: the model's own field name
    std::string_view title;     // what it is, for people: "Allocation rate in year 1"
    AssumptionForm form;
    double (*value)(const Assumptions& assumptions); // the number getdata read from the text
};

// One row per box, in reading order.
extern const std::array<AssumptionInfo, assumption_count> assumption_infos;

// A default text as the user would type it where `decimal_separator` is the
// decimal point, so that it reads as the same value under the locale's own
// settings: every "." becomes the separator, nothing else changes.
//   ("0.5", ',') -> "0,5"     ("0.05", '.') -> "0.05"     ("1000", ',') -> "1000"
std::string default_text_for(std::string_view default_text, char decimal_separator);

// The texts every box holds when the window opens, written with the given
// decimal separator (the locale's): ('.') -> {"1000", "0.5", ...},
// (',') -> {"1000", "0,5", ...}.
AssumptionTexts default_assumption_texts(char decimal_separator = '.');

inline constexpr std::size_t mortality_table_size = 101; // attained ages 0 to 100
// The yearly death probability that getdata puts at every age of the table.
inline constexpr double mortality_rate_at_every_age = 0.01;

struct Assumptions {
    double PREMIUMS = 0;    // premium paid at the start of every policy year
    double ALLOCATION1 = 0; // allocation rate in policy year 1
    double ALLOCATION2 = 0; // allocation rate in policy years 2 and later
    double BO_SPREAD = 0;   // bid/offer spread rate
    double AMC = 0;         // annual management charge rate, taken from the unit fund
    double UNIT_I = 0;      // yearly return credited to the unit fund
    double STERLING_I = 0;  // yearly interest credited to the sterling fund
    double INITIAL_E = 0;   // expense amount charged in policy year 1
    double RENEWAL_E = 0;   // expense amount charged in policy year 2
    double INCREASE_E = 0;  // yearly growth of the renewal expense after year 2
    std::int32_t TERM = 0;  // number of premiums that can be paid
    double SA = 0;          // sum assured paid on death
    double AGE = 0;         // age of the life insured at the start of year 1
    std::array<double, mortality_table_size> Q{}; // yearly death probability by attained age
};

// Converts every text (the Term box by the integer conversion, the others by
// the decimal conversion) and fills the mortality table. The first invalid
// text, in reading order, throws its ConversionError; nothing is returned then.
Assumptions getdata(const AssumptionTexts& texts, const NumberSettings& settings);

} // namespace unitfund
