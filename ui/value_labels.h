#pragma once

#include <array>
#include <string_view>

#include "texts/amounts.h"

namespace unitfund {

// The window's value labels (the texts that show amounts), by their object
// names in form1.ui, indexed by the amount each shows.
inline constexpr std::array<std::string_view, amount_count> value_label_names = {
    "premiumlabel",  // Premium
    "alloclabel",    // Allocation
    "Label24",       // Non-allocation
    "bidlabel",      // Bid value
    "Label26",       // Bid/offer spread
    "unitlabel",     // Unit fund
    "sterlinglabel", // Sterling fund
    "AMClabel",      // Management charge
    "explabel",      // Expenses
    "deathlabel",    // Cost of death benefit
    "Label25",       // Premiums paid
    "Label27",       // Year
};

constexpr std::string_view value_label_name(Amount amount) {
    return value_label_names[static_cast<std::size_t>(amount)];
}

} // namespace unitfund
