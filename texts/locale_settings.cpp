#include "texts/locale_settings.h"
#include "texts/utf8.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <iconv.h>
#include <langinfo.h>

#include "texts/currency_patterns.h"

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

bool is_utf8_name(std::string_view codeset) {
    std::string lower;
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return lower == "utf8";
}

// A text in the given character set, converted to UTF-8; nothing when iconv
// knows no such character set (or none is named) or the text is not valid in it.
std::optional<std::string> to_utf8(std::string_view text, const std::string& codeset) {
    if (text.empty()) {
        return std::string();
    }
    if (is_utf8_name(codeset)) {
        return code_points(text) ? std::optional<std::string>(text) : std::nullopt;
    }
    if (codeset.empty()) {
        return std::nullopt; // iconv would read "" as the current locale's set
    }
    const iconv_t converter = iconv_open("UTF-8", codeset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string input(text);
    std::string output(text.size() * 4, '\0'); // no character needs more than 4 bytes
    char* in = input.data();
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    const std::size_t converted = iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1) || in_left != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - out_left);
    return output;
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
            text.insert(1, " ");
        }
        return "(" + text + ")";
    }
    switch (layout.sign_posn) {
    case 1:
        text.insert(0, "-");
        break;
    case 2:
        text += '-';
        break;
    case 3:
        text.insert(text.find('C'), "-");
        break;
    default: // 4
        text.insert(text.find('C') + 1, "-");
        break;
    }
    const std::size_t sign = text.find('-');
    const std::size_t symbol = text.find('C');
    const std::size_t digits = text.find('S');
    const bool sign_next_to_symbol = sign + 1 == symbol || symbol + 1 == sign;
    if (layout.sep_by_space == 1) {
        // The blank parts the digits from the symbol, or from the sign that
        // stands between the digits and the symbol.
        text.insert(symbol < digits ? digits : digits + 1, " ");
    } else if (layout.sep_by_space == 2) {
        // The blank parts the sign from the symbol next to it, else from the digits.
        text.insert(std::max(sign, sign_next_to_symbol ? symbol : digits), " ");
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

char separator_from(std::string_view text, const std::string& codeset, char default_separator) {
    const std::optional<std::string> utf8 = to_utf8(text, codeset);
    return utf8 ? separator_character(*utf8, default_separator) : default_separator;
}

std::string text_or_empty(const char* text) {
    return text == nullptr ? std::string() : text;
}

LocaleConventions current_conventions() {
    const lconv* conventions = std::localeconv();
    LocaleConventions result;
    result.codeset = text_or_empty(nl_langinfo(CODESET));
    if (conventions == nullptr) {
        return result;
    }
    result.decimal_point = text_or_empty(conventions->decimal_point);
    result.thousands_sep = text_or_empty(conventions->thousands_sep);
    result.currency_symbol = text_or_empty(conventions->currency_symbol);
    result.positive = {conventions->p_cs_precedes, conventions->p_sep_by_space,
                       conventions->p_sign_posn};
    result.negative = {conventions->n_cs_precedes, conventions->n_sep_by_space,
                       conventions->n_sign_posn};
    return result;
}

} // namespace

int positive_currency_pattern_for(const CurrencyLayout& layout) {
    CurrencyLayout placed = layout;
    if (placed.sign_posn < 0 || placed.sign_posn > 4) {
        placed.sign_posn = 1; // the positive sign is usually empty and often left unset
    }
    const std::optional<std::string> written = locale_layout(placed);
    if (!written) {
        return 0;
    }
    // The positive patterns show no sign: drop it, and a blank left at an end.
    std::string text = *written;
    std::erase_if(text, [](char c) { return c == '-' || c == '(' || c == ')'; });
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return pattern_like(std::string_view(text).substr(first, last - first + 1),
                        positive_currency_layouts);
}

int negative_currency_pattern_for(const CurrencyLayout& layout) {
    const std::optional<std::string> written = locale_layout(layout);
    return written ? pattern_like(*written, negative_currency_layouts) : 0;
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

NumberSettings settings_from_conventions(const LocaleConventions& conventions) {
    const NumberSettings defaults;
    NumberSettings settings;
    settings.decimal_separator =
        separator_from(conventions.decimal_point, conventions.codeset, defaults.decimal_separator);
    settings.thousands_separator = separator_from(conventions.thousands_sep, conventions.codeset,
                                                  defaults.thousands_separator);
    settings.currency_symbol = to_utf8(conventions.currency_symbol, conventions.codeset)
                                   .value_or(defaults.currency_symbol);
    settings.positive_currency_pattern = positive_currency_pattern_for(conventions.positive);
    settings.negative_currency_pattern = negative_currency_pattern_for(conventions.negative);
    return settings;
}

NumberSettings read_locale_settings() {
    if (std::setlocale(LC_ALL, "") == nullptr) {
        // One unknown category (say LC_TIME) fails the whole call; the three
        // that matter here may still name a locale that exists.
        std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_NUMERIC, "");
        std::setlocale(LC_MONETARY, "");
    }
    return settings_from_conventions(current_conventions());
}

} // namespace unitfund
