#pragma once

#include <array>
#include <string_view>

#include "model/steps.h"

namespace unitfund {

// The button of each step, by its object name in form1.ui, indexed by Step.
inline constexpr std::array<std::string_view, 8> step_button_names = {
    "premiumbtn", // Pay Premium
    "Button1",    // Allocate units
    "Button2",    // Buy units
    "Button5",    // Invest
    "Button7",    // Pay expenses
    "Button3",    // Roll one year
    "Button6",    // Pay AMC
    "Button4",    // Death benefit
};
inline constexpr std::string_view reset_button_name = "Resetbtn";

constexpr std::string_view step_button_name(Step step) {
    return step_button_names[static_cast<std::size_t>(step)];
}

} // namespace unitfund
