#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_settings.h"
#include "model/profit_test.h"

namespace unitfund {

// The figures of a profit test's year, in the order they are worked out and
// shown.
enum class ProfitFigure : std::uint8_t {
    InForce,
    CashFlow,
    Surrender,
    Profit,
    Reserve,
    ProfitAfterReserves,
    Signature,
    Discount,
    DiscountedSignature,
    CumulativeNpv,
};
inline constexpr std::size_t profit_figure_count = 10;

// The figures of the summary, in their order.
enum class ProfitSummary : std::uint8_t { Npv, EpvPremiums, Margin, Irr, PaybackYear };
inline constexpr std::size_t summary_figure_count = 5;

// Each year figure's name for people, indexed by ProfitFigure; it opens the
// figure's explanation and heads its column on the page.
inline constexpr std::array<std::string_view, profit_figure_count> profit_figure_names = {
    "In force",      "Cash flow", "Surrender profit",
    "Profit",        "Reserve",   "Profit after reserves",
    "Signature",     "Discount",  "Discounted signature",
    "Cumulative NPV"};

constexpr std::string_view profit_figure_name(ProfitFigure figure) {
    return profit_figure_names[static_cast<std::size_t>(figure)];
}

// How every figure of a profit test came about, in words and with its own
// numbers, as the walk's explanations tell each amount: one sentence per
// figure, opening with its name: "In force = in force 1 × (1 − mortality rate
// 0.01 in year 1) = 0.99", "Signature = in force 0.99 × profit after reserves
// 10.8300120775 = 10.721711956725"; and one per summary figure: "NPV = ...",
// "EPV of premiums = ...", "Margin = ...", "IRR = ...", "Payback year = ...",
// a missing one saying why it is missing ("IRR: none, as ..."); the IRR and the
// payback year also name each signature they took as 0, a rounding residue
// (profit_test.h): "; the signature of year 1, -5.68E-14, counts as 0: ...".
struct ProfitExplanation {
    std::vector<std::int32_t> years;                                // each row's year
    std::vector<std::array<std::string, profit_figure_count>> rows; // by ProfitFigure
    std::array<std::string, summary_figure_count> summary;          // by ProfitSummary
    bool withdrawals = false; // as the test's: without them no line tells the surrender profit

    const std::string& of(std::size_t row, ProfitFigure figure) const {
        return rows[row][static_cast<std::size_t>(figure)];
    }
    const std::string& of(ProfitSummary figure) const {
        return summary[static_cast<std::size_t>(figure)];
    }

    // What --explain --profit prints: one line per year, "Year 2: " and its
    // sentences joined by "; " (the surrender profit's only with
    // withdrawals), then one line per summary figure.
    std::vector<std::string> lines() const;
};

// `test` is profit_test(years, basis): every operand and result is read
// from the three, none is computed here. All numbers are in the window's
// general number text.
ProfitExplanation explain_profit(std::span<const ProfitYear> years, const ProfitBasis& basis,
                                 const ProfitTest& test, const NumberSettings& settings);

// explain_profit(...).lines().
std::vector<std::string> explain_profit_test(std::span<const ProfitYear> years,
                                             const ProfitBasis& basis, const ProfitTest& test,
                                             const NumberSettings& settings);

} // namespace unitfund
