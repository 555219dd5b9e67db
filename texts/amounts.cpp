/*
 * Writes a value in its amount's text form from amount_infos; the Integer case breaks out of the
 * switch to the int32 conversion below.
 */
#include "texts/amounts.h"

#include "texts/amount_text.h"

namespace unitfund {

std::string amount_text(Amount amount, double value, const NumberSettings& settings) {
    switch (text_form(amount)) {
    case TextForm::Pound:
        return pound_text(value, settings);
    case TextForm::Currency:
        return currency_text(value, settings);
    case TextForm::Integer:
        break;
    }
    return integer_text(static_cast<std::int32_t>(value));
}

} // namespace unitfund
