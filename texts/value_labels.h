#pragma once

#include <array>
#include <string_view>

namespace unitfund {

// The window's value labels (the texts that show amounts), each by its object
// name, with the name of the amount it shows. The same name begins the
// label's explanation and is what a screen reader announces for the label, so
// that a student hears the figure the way the tooltip describes it.
struct ValueLabel {
    std::string_view object_name;
    std::string_view amount_name;
};

inline constexpr std::array<ValueLabel, 12> value_labels = {{
    {"premiumlabel", "Premium"},
    {"alloclabel", "Allocation"},
    {"Label24", "Non-allocation"},
    {"bidlabel", "Bid value"},
    {"Label26", "Bid/offer spread"},
    {"unitlabel", "Unit fund"},
    {"sterlinglabel", "Sterling fund"},
    {"AMClabel", "Management charge"},
    {"explabel", "Expenses"},
    {"deathlabel", "Cost of death benefit"},
    {"Label25", "Premiums paid"},
    {"Label27", "Year"},
}};

} // namespace unitfund
