#pragma once

#include <string>

namespace unitfund {

// The user's number and currency conventions, as read from the locale.
// Both separators are single ASCII characters: reading the locale maps every
// other character onto one of these or onto the default.
struct NumberSettings {
    char decimal_separator = '.';
    char thousands_separator = ',';
    std::string currency_symbol{};     // UTF-8, may be empty
    int positive_currency_pattern = 0; // 0..3; any other value: the digits alone
    int negative_currency_pattern = 0; // 0..15; any other value: the digits alone

    friend bool operator==(const NumberSettings&, const NumberSettings&) = default;
};

} // namespace unitfund
