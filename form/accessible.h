#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "texts/step_texts.h"

namespace unitfund {

// What assistive technology is told of the window's figures, for every view
// alike: the value texts' names come from the amounts' rows.

// The name of a value text: its amount's. None for any other control.
//   "unitlabel" -> "Unit fund"   "Label27" -> "Year"   "Edit1" -> none
std::optional<std::string_view> figure_name(std::string_view label);

// A value text as a screen reader says it: its meaning, then what it shows;
// the meaning alone while it shows nothing. Any other control: its text.
//   ("unitlabel", "£503") -> "Unit fund, £503"   ("Label25", "") -> "Premiums paid"
std::string spoken_figure(std::string_view label, std::string_view text);

// A control's name for assistive technology, for a view whose toolkit does
// not name its controls itself: a value text as spoken_figure says it, a box
// by its caption, any other control by the text it shows.
//   ("unitlabel", "£503") -> "Unit fund, £503"   ("Edit2", "0.5") -> "Allocation  (Yr 1)"
//   ("Resetbtn", "Reset") -> "Reset"   ("Label12", "Unit Fund") -> "Unit Fund"
std::string accessible_name(std::string_view control, std::string_view text);

// What follows a figure's meaning in the name of its answer box in
// practice, for a view that joins the two itself.
inline constexpr std::string_view answer_box_name_suffix = ", your answer";

// The name of a figure's answer box in practice: the figure's meaning, said
// as the student's answer. None for a label that is no figure.
//   "bidlabel" -> "Bid value, your answer"   "Edit1" -> none
std::optional<std::string> answer_box_name(std::string_view label);

// What a step or Reset made the window show, said once: each figure it
// wrote with a text, in the order written, as spoken_figure says it, joined
// by "; ". Empty when it wrote none.
//   {Bid value "£475", Bid/offer spread "£25"} -> "Bid value, £475; Bid/offer spread, £25"
std::string spoken_changes(std::span<const ShownText> texts);

// The value text a key that walks the figures goes to from `current`, in
// the amounts' order, skipping those that `shows_text` says are empty and
// going round; from a control that is no figure, the first. None when no
// figure shows a text.
//   ("Edit1", forward) -> "premiumlabel"   ("premiumlabel", backward) -> "Label27"
std::optional<std::string_view>
next_figure(std::string_view current, bool forward,
            const std::function<bool(std::string_view label)>& shows_text);

} // namespace unitfund
