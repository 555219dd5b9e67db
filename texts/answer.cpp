#include "texts/answer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/conversions.h"
#include "model/errors.h"
#include "texts/amount_text.h"

namespace unitfund {

namespace {

constexpr std::string_view pound_sign = "£";
// Blanks a typed or pasted amount may carry around its number and symbol:
// ASCII blanks, the no-break space and the narrow no-break space that some
// locales put between the number and the symbol.
constexpr std::array<std::string_view, 4> blanks = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"};

void trim(std::string_view& text) {
    for (bool again = true; again;) {
        again = false;
        for (const std::string_view blank : blanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                again = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                again = true;
            }
        }
    }
}

bool take_prefix(std::string_view& text, std::string_view part) {
    if (part.empty() || !text.starts_with(part))
        return false;
    text.remove_prefix(part.size());
    return true;
}

bool take_suffix(std::string_view& text, std::string_view part) {
    if (part.empty() || !text.ends_with(part))
        return false;
    text.remove_suffix(part.size());
    return true;
}

bool take_symbol_prefix(std::string_view& text, const NumberSettings& settings) {
    return take_prefix(text, settings.currency_symbol) || take_prefix(text, pound_sign);
}

bool take_symbol_suffix(std::string_view& text, const NumberSettings& settings) {
    return take_suffix(text, settings.currency_symbol) || take_suffix(text, pound_sign);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number with its grouping taken out, where the whole part is grouped
// in threes ("1,443.67" -> "1443.67"); otherwise the text as it stands, for
// the box grammar to refuse.
std::string ungrouped(std::string_view number, const NumberSettings& settings) {
    const char group = settings.thousands_separator;
    if (group == settings.decimal_separator || number.find(group) == std::string_view::npos)
        return std::string(number);
    const std::size_t point = number.find(settings.decimal_separator);
    const std::string_view whole = number.substr(0, point);
    std::string digits;
    std::size_t run = 0;
    bool first_group = true;
    for (const char c : whole) {
        if (c == group) {
            if (run == 0 || run > 3 || (!first_group && run != 3))
                return std::string(number);
            first_group = false;
            run = 0;
        } else if (is_digit(c)) {
            ++run;
            digits += c;
        } else {
            return std::string(number);
        }
    }
    if (run != 3)
        return std::string(number);
    if (point != std::string_view::npos)
        digits += number.substr(point);
    return digits;
}

} // namespace

AnswerRead read_answer(std::string_view text, const NumberSettings& settings) {
    std::string_view rest = text;
    trim(rest);
    bool negative = false;
    const auto take_sign = [&] {
        if (take_prefix(rest, "-") || take_prefix(rest, "\xE2\x88\x92")) // "-" or "−"
            negative = true;
        else
            take_prefix(rest, "+");
    };
    take_sign();
    if (take_symbol_prefix(rest, settings)) {
        trim(rest);
        if (!negative)
            take_sign();
    } else if (take_symbol_suffix(rest, settings)) {
        trim(rest);
    }
    std::string number = ungrouped(rest, settings);
    const std::string message = "\"" + std::string(text) + "\" is an invalid float";
    // A sign or symbol of its own is not left for the grammar to accept.
    if (number.empty() || number.front() == '-' || number.front() == '+')
        return message;
    try {
        const double value = decimal_from_text(number, settings);
        if (!std::isfinite(value))
            return message;
        return negative ? -value : value;
    } catch (const ConversionError&) {
        return message;
    }
}

std::string styled_amount_text(Amount amount, double value, const NumberSettings& settings,
                               FigureStyle style) {
    if (style == FigureStyle::Design || text_form(amount) == TextForm::Integer)
        return amount_text(amount, value, settings);
    return currency_penny_text(value, settings);
}

double answer_tolerance(Amount amount, double value, FigureStyle style) {
    constexpr double half_penny = 0.005;
    if (text_form(amount) == TextForm::Integer)
        return 0.5;
    if (style == FigureStyle::Penny)
        return half_penny;
    if (text_form(amount) == TextForm::Currency)
        return 0.5;
    // General text keeps 15 significant digits.
    if (value == 0 || !std::isfinite(value))
        return half_penny;
    const double last_place = std::pow(10.0, std::floor(std::log10(std::abs(value))) - 14);
    return std::max(half_penny, last_place / 2);
}

bool answer_is_right(Amount amount, double answer, double right, const NumberSettings& settings,
                     FigureStyle style) {
    // A tolerance a hair wider than its decimal, so that an answer exactly
    // half a penny away is not refused for the binary fraction below it.
    const double tolerance = answer_tolerance(amount, right, style) * (1 + 1e-9);
    return std::abs(answer - right) <= tolerance ||
           styled_amount_text(amount, answer, settings, style) ==
               styled_amount_text(amount, right, settings, style);
}

} // namespace unitfund
