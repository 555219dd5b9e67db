#pragma once

#include "model/number_settings.h"

namespace unitfund::testing_support {

// A United Kingdom locale's settings, which the tests' expected texts assume:
// "£1,000", "-£1", "940.5".
inline NumberSettings uk_settings() {
    return {.decimal_separator = '.',
            .thousands_separator = ',',
            .currency_symbol = "\u00a3",
            .positive_currency_pattern = 0,
            .negative_currency_pattern = 1};
}

} // namespace unitfund::testing_support
