#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"
#include "report/table_text.h"

namespace unitfund {

// The Profit test window without a toolkit: the insurer's view of the policy
// as of the last Reset, walked to its term, at the table tool's default risk
// discount rate and without reserves, as the report shows it. A second,
// non-modal window beside the main one; its parts, top to bottom:
// - a line that says what the test was worked out on (ProfitContent::basis);
// - the table: "Year", then a column per profit figure, a row per year, each
//   figure in the reader's terms (money to the penny, factors to six
//   decimals) with its explanation as its tooltip;
// - the summary: a line per figure, its title and its value, explained;
// - the profit signature as bars, one a year, from a zero line;
// - or, where the walk or the test stopped, the message instead.

inline constexpr std::string_view profit_window_title = "Profit test";
inline constexpr std::string_view profit_chart_title = "Profit signature, year by year";
// What a screen reader calls the two tables.
inline constexpr std::string_view profit_table_title = "Profit test, year by year";
inline constexpr std::string_view profit_summary_title = "Summary";

// One line of the summary: "Net present value" and its value, explained.
struct SummaryRow {
    std::string title;
    TableCell value;

    friend bool operator==(const SummaryRow&, const SummaryRow&) = default;
};

// One year's bar: the signature as a share of the largest signature's size,
// from -1 to 1 (0 when every year's is 0), so that a view draws it to any
// height; its text and explanation as the table shows them; what a screen
// reader calls it, "Year 1, £342.61"; and what its tooltip shows, on hover
// or when the keyboard makes it the current bar, "Year 1, £342.61: Signature
// = …", which is also what a screen reader hears of the current bar.
struct SignatureBar {
    std::int32_t year = 0;
    double share = 0;
    TableCell value;
    std::string name;
    std::string tip;

    friend bool operator==(const SignatureBar&, const SignatureBar&) = default;
};

struct ProfitContent {
    std::string basis; // "At a risk discount rate of 0.1, without reserves."
    TextTable table;   // empty when the test did not run
    std::vector<SummaryRow> summary;
    std::vector<SignatureBar> bars;
    std::string message; // why there is no test; empty when it ran

    friend bool operator==(const ProfitContent&, const ProfitContent&) = default;
};

// The content for the policy the texts and the basis describe, walked once.
// The texts are UTF-8, as the window's boxes give them.
ProfitContent profit_content(const AssumptionTexts& texts, const Basis& basis,
                             const NumberSettings& settings);

} // namespace unitfund
