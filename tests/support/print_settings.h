#pragma once

#include <ostream>

#include "model/number_settings.h"

namespace unitfund {

// GoogleTest prints settings in a failure message as {'.', ',', "£", 0, 1}.
inline void PrintTo(const NumberSettings& settings, std::ostream* out) {
    *out << "{'" << settings.decimal_separator << "', '" << settings.thousands_separator << "', \""
         << settings.currency_symbol << "\", " << settings.positive_currency_pattern << ", "
         << settings.negative_currency_pattern << '}';
}

} // namespace unitfund
