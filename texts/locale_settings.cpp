#include "texts/locale_settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "texts/currency_patterns.h"
#include "texts/utf8.h"
#include "texts/windows_locale.h"

namespace unitfund {

namespace {

bool is_space_like(char32_t point) {
    constexpr std::array<char32_t, 6> space_like{0x0020, 0x00a0, 0x2002, 0x2003, 0x2009, 0x202f};
    return std::find(space_like.begin(), space_like.end(), point) != space_like.end();
}

// The ASCII stand-in for a separator character; nothing when it has none.
std::optional<char> ascii_stand_in(char32_t point) {
    if (point < 0x80) {
        return static_cast<char>(point);
    }
    switch (point) {
    case 0x00b7: // middle dot
        return '.';
    case 0x066b: // Arabic decimal separator
        return ',';
    case 0x02d9: // dot above
    case 0x066c: // Arabic thousands separator
    case 0x2396: // decimal separator key symbol
        return '\'';
    case 0x2014: // em dash
        return '-';
    default:
        return std::nullopt;
    }
}

// What the C library itself would write for this layout, in the alphabet of
// currency_patterns.h ('C' symbol, 'S' digits, '-' sign, blanks, parentheses);
// nothing when a field is unset or unknown.
std::optional<std::string> locale_layout(const CurrencyLayout& layout) {
    if (layout.cs_precedes < 0 || layout.cs_precedes > 1 || layout.sep_by_space < 0 ||
        layout.sep_by_space > 2 || layout.sign_posn < 0 || layout.sign_posn > 4) {
        return std::nullopt;
    }
    std::string text = layout.cs_precedes == 1 ? "CS" : "SC";
    if (layout.sign_posn == 0) {
        // Parentheses are no sign a blank could stand next to, so 2 reads as 1.
        if (layout.sep_by_space != 0) {
            text.insert(1, 1, ' ');
        }
        return "(" + text + ")";
    }
    switch (layout.sign_posn) {
    case 1:
        text.insert(0, 1, '-');
        break;
    case 2:
        text += '-';
        break;
    case 3:
        text.insert(text.find('C'), 1, '-');
        break;
    default: // 4
        text.insert(text.find('C') + 1, 1, '-');
        break;
    }
    const std::size_t sign = text.find('-');
    const std::size_t symbol = text.find('C');
    const std::size_t digits = text.find('S');
    const bool sign_next_to_symbol = sign + 1 == symbol || symbol + 1 == sign;
    if (layout.sep_by_space == 1) {
        // The blank parts the digits from the symbol, or from the sign that
        // stands between the digits and the symbol.
        text.insert(symbol < digits ? digits : digits + 1, 1, ' ');
    } else if (layout.sep_by_space == 2) {
        // The blank parts the sign from the symbol next to it, else from the digits.
        text.insert(std::max(sign, sign_next_to_symbol ? symbol : digits), 1, ' ');
    }
    return text;
}

std::string without_blanks(std::string_view layout) {
    std::string text(layout);
    std::erase(text, ' ');
    return text;
}

// Each order of sign, symbol and digits appears in exactly two patterns, one
// without a blank and one with it, so matching the order and whether there is
// a blank finds the exact pattern when there is one, and otherwise the
// pattern that keeps the locale's blank in the nearest place a pattern offers
// (de_CH's "CHF- 1" has no pattern and reads "CHF -1", number 12).
int pattern_like(std::string_view layout, std::span<const std::string_view> patterns) {
    const bool has_blank = layout.find(' ') != std::string_view::npos;
    const std::string order = without_blanks(layout);
    for (std::size_t number = 0; number < patterns.size(); ++number) {
        const std::string_view pattern = patterns[number];
        if (without_blanks(pattern) == order &&
            (pattern.find(' ') != std::string_view::npos) == has_blank) {
            return static_cast<int>(number);
        }
    }
    return 0;
}

// A pattern number the locale service gives as decimal digits, when it is
// below `count`; else 0.
int pattern_number(std::u16string_view digits, std::size_t count) {
    if (digits.empty() || digits.size() > 2) {
        return 0;
    }
    std::size_t number = 0;
    for (const char16_t digit : digits) {
        if (digit < u'0' || digit > u'9') {
            return 0;
        }
        number = number * 10 + static_cast<std::size_t>(digit - u'0');
    }
    return number < count ? static_cast<int>(number) : 0;
}

} // namespace

int positive_currency_pattern_for(const CurrencyLayout& layout) {
    CurrencyLayout placed = layout;
    if (placed.sign_posn < 0 || placed.sign_posn > 4) {
        placed.sign_posn = 1; // the positive sign is usually empty and often left unset
    }
    const std::optional<std::string> written = locale_layout(placed);
    return written ? currency_pattern_like(*written, false) : 0;
}

int negative_currency_pattern_for(const CurrencyLayout& layout) {
    const std::optional<std::string> written = locale_layout(layout);
    return written ? currency_pattern_like(*written, true) : 0;
}

int currency_pattern_like(std::string_view layout, bool negative) {
    if (negative) {
        return pattern_like(layout, negative_currency_layouts);
    }
    // The positive patterns show no sign: drop it, and a blank left at an end.
    std::string text(layout);
    std::erase_if(text, [](char c) { return c == '-' || c == '(' || c == ')'; });
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return 0;
    }
    const std::size_t last = text.find_last_not_of(' ');
    return pattern_like(std::string_view(text).substr(first, last - first + 1),
                        positive_currency_layouts);
}

char separator_character(std::string_view utf8_text, char default_separator) {
    const std::optional<std::vector<char32_t>> points = code_points(utf8_text);
    if (!points || points->empty()) {
        return default_separator;
    }
    const auto chosen = std::find_if_not(points->begin(), points->end(), is_space_like);
    if (chosen == points->end()) {
        return ' ';
    }
    return ascii_stand_in(*chosen).value_or(default_separator);
}

char thousands_separator_beside(char decimal_separator, char thousands_separator,
                                char monetary_thousands_separator) {
    if (thousands_separator != decimal_separator) {
        return thousands_separator;
    }
    if (monetary_thousands_separator != decimal_separator) {
        return monetary_thousands_separator;
    }
    return ' ';
}

NumberSettings settings_from_windows_locale(const WindowsLocaleInfo& info) {
    const NumberSettings defaults;
    const auto separator = [](const std::u16string& text, char default_separator) {
        const std::optional<std::string> utf8 = utf8_from_utf16(text);
        return utf8 ? separator_character(*utf8, default_separator) : default_separator;
    };
    NumberSettings settings;
    settings.decimal_separator = separator(info.decimal_separator, defaults.decimal_separator);
    // An empty or unknown monetary separator reads as the decimal one: none to offer.
    settings.thousands_separator = thousands_separator_beside(
        settings.decimal_separator,
        separator(info.thousands_separator, defaults.thousands_separator),
        separator(info.monetary_thousands_separator, settings.decimal_separator));
    settings.currency_symbol =
        utf8_from_utf16(info.currency_symbol).value_or(defaults.currency_symbol);
    settings.positive_currency_pattern =
        pattern_number(info.positive_pattern, positive_currency_layouts.size());
    settings.negative_currency_pattern =
        pattern_number(info.negative_pattern, negative_currency_layouts.size());
    return settings;
}

} // namespace unitfund
