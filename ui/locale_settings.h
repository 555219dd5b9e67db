#pragma once

#include "model/number_settings.h"

namespace unitfund {

// Reads the number settings from the user's locale (setlocale(LC_ALL, "") and
// localeconv() on POSIX systems). Separators are reduced to one ASCII
// character; whatever cannot be read gives the defaults.
NumberSettings read_locale_settings();

}  // namespace unitfund
