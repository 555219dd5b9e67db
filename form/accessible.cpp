/*
 * Names the window's figures for assistive technology by matching a control's name against
 * value_label_name of each amount in amount_infos. That lookup underlies every spoken text here,
 * which falls back to the control's own text when no amount matches. Walking the figures by key
 * steps through value_label_names in their order, wrapping at either end.
 */
#include "form/accessible.h"

#include <cstddef>

#include "form/layout.h"

namespace unitfund {

std::optional<std::string_view> figure_name(std::string_view label) {
    // A linear scan in which the first amount whose value label matches wins.
    for (const AmountInfo& info : amount_infos)
        if (value_label_name(info.amount) == label)
            return info.name;
    return std::nullopt;
}

std::string spoken_figure(std::string_view label, std::string_view text) {
    const std::optional<std::string_view> name = figure_name(label);
    // Not a figure: the control's own text is spoken unchanged.
    if (!name)
        return std::string(text);
    std::string spoken(*name);
    if (!text.empty())
        spoken.append(", ").append(text);
    return spoken;
}

std::string accessible_name(std::string_view control, std::string_view text) {
    // A caption naming this control as its buddy takes priority, and the text the control shows is
    // then not spoken.
    for (const Control& caption : controls)
        if (caption.kind == ControlKind::Caption && caption.buddy == control)
            return std::string(caption.text);
    return spoken_figure(control, text);
}

std::optional<std::string> answer_box_name(std::string_view label) {
    const std::optional<std::string_view> name = figure_name(label);
    if (!name)
        return std::nullopt;
    return std::string(*name).append(answer_box_name_suffix);
}

std::string spoken_changes(std::span<const ShownText> texts) {
    std::string spoken;
    for (const ShownText& shown : texts) {
        if (shown.text.empty())
            continue;
        if (!spoken.empty())
            spoken += "; ";
        spoken += spoken_figure(value_label_name(shown.amount), shown.text);
    }
    return spoken;
}

std::optional<std::string_view>
next_figure(std::string_view current, bool forward,
            const std::function<bool(std::string_view label)>& shows_text) {
    const std::size_t count = value_label_names.size();
    // With no match, the search moves from the start or the end instead.
    std::size_t at = count; // before the first going forward, after the last going back
    for (std::size_t i = 0; i < count; ++i)
        if (value_label_names[i] == current)
            at = i;
    for (std::size_t step = 1; step <= count; ++step) {
        // With no match, forward starts at index 0 and backward at count-1. Otherwise the index
        // wraps modulo count, so with count 5 and at 4, forward step 1 gives 0. At step count the
        // search reaches current itself, so a lone figure showing text is found again.
        const std::size_t i = at == count ? (forward ? step - 1 : count - step)
                                          : (forward ? at + step : at + count - step) % count;
        if (shows_text(value_label_names[i]))
            return value_label_names[i];
    }
    return std::nullopt;
}

} // namespace unitfund
