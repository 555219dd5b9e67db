/*
 * Turns the parts of a browser's formatted numbers into NumberSettings. The decimal separator
 * comes from the plain number's decimal part. The thousands separator comes from
 * thousands_separator_beside, given the plain number's group and the currency amount's own group
 * as well. The positive and negative currency amounts are each reduced by currency_layout to a
 * string in the 'C' and 'S' alphabet, and currency_pattern_like picks the pattern numbers from
 * those strings. region_currency is a lookup in a fixed table and stands apart from the rest.
 */
#include "texts/browser_locale.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "texts/locale_settings.h"
#include "texts/utf8.h"

namespace unitfund {

namespace {

// Each region and its currency, five letters a pair, as glibc's locale
// sources give them (country_ab2 and int_curr_symbol of each locale).
constexpr std::string_view region_currencies =
    "AEAED AFAFN AGXCD ALALL AMAMD ARARS ATEUR AUAUD AWAWG AZAZN BABAM BDBDT BEEUR BGBGN "
    "BHBHD BOBOB BRBRL BTBTN BWBWP BYBYR CACAD CDCDF CHCHF CLCLP CNCNY COCOP CRCRC CUCUP "
    "CWANG CZCZK DEEUR DJDJF DKDKK DODOP DZDZD ECUSD EEEUR EGEGP ERERN ESEUR ETETB FIEUR "
    "FJFJD FREUR GBGBP GEGEL GHGHS GREUR GTGTQ HKHKD HNHNL HREUR HTHTG HUHUF IDIDR IEEUR "
    "ILILS ININR IQIQD IRIRR ISISK ITEUR JOJOD JPJPY KEKES KGKGS KHKHR KRKRW KWKWD KZKZT "
    "LALAK LBLBP LKLKR LTEUR LUEUR LVEUR LYLYD MAMAD MEEUR MGMGA MKMKD MMMMK MNMNT MTEUR "
    "MUMUR MVMVR MXMXN MYMYR NGNGN NINIO NLEUR NONOK NPNPR NZNZD OMOMR PAPAB PEPEN PGPGK "
    "PHPHP PKPKR PLPLN PRUSD PTEUR PYPYG QAQAR RORON RSRSD RURUB RWRWF SASAR SCSCR SDSDG "
    "SESEK SGSGD SIEUR SKEUR SNXOF SOSOS SSSSP SVUSD SYSYP THTHB TJTJS TMTMM TNTND TOTOP "
    "TRTRY TWTWD TZTZS UAUAH UGUGX USUSD UYUYU UZUZS VEVEF VNVND VUVUV WSWST YEYER ZAZAR "
    "ZMZMW ZWUSD";

// The code points a literal's layout reads as a blank; any other character of a literal is dropped
// unless it is a parenthesis or a hyphen.
bool is_space_like(char32_t point) {
    return point == 0x0020 || point == 0x00a0 || point == 0x2002 || point == 0x2003 ||
           point == 0x2009 || point == 0x202f;
}

// A literal's layout: its blanks as one, the parentheses and a hyphen as
// they stand, and nothing of the rest (the marks of writing direction).
std::string literal_layout(std::string_view utf8_text) {
    std::string layout;
    // A literal that is not valid UTF-8 adds nothing to the layout.
    for (const char32_t point : code_points(utf8_text).value_or(std::vector<char32_t>{})) {
        if (is_space_like(point)) {
            // Two blanks in a row lay out as one ' ', so differing blank characters side by side
            // still give a single blank.
            if (layout.empty() || layout.back() != ' ')
                layout += ' ';
        } else if (point == U'(' || point == U')' || point == U'-') {
            layout += static_cast<char>(point);
        }
    }
    return layout;
}

} // namespace

std::string_view region_currency(std::string_view region) {
    if (region.size() != 2)
        return {};
    // Each entry is five letters with a blank after all but the last, so the stride is six and the
    // bound still lets the final entry be read; "GB" matches "GBGBP" and returns "GBP".
    for (std::size_t at = 0; at + 5 <= region_currencies.size(); at += 6)
        if (region_currencies.substr(at, 2) == region)
            return region_currencies.substr(at + 2, 3);
    return {};
}

std::string currency_layout(const std::vector<NumberPart>& parts) {
    std::string layout;
    for (const NumberPart& part : parts) {
        if (part.type == "currency") {
            layout += 'C';
        } else if (part.type == "integer" || part.type == "group" || part.type == "decimal" ||
                   part.type == "fraction") {
            // Digits and their separators merge into one 'S': integer, group, integer, decimal,
            // fraction gives "S".
            if (layout.empty() || layout.back() != 'S')
                layout += 'S';
        } else if (part.type == "minusSign") {
            layout += '-';
        } else if (part.type == "literal") {
            layout += literal_layout(part.value);
        }
    }
    return layout;
}

NumberSettings settings_from_browser(const BrowserNumberFormat& format) {
    const NumberSettings defaults;
    NumberSettings settings;
    settings.decimal_separator =
        separator_character(format.decimal_separator, defaults.decimal_separator);
    // The currency amount's own group, if it has one, is the monetary separator.
    std::string monetary_group;
    // Only the first group part of the positive amount is used; with none, the decimal separator
    // is passed as its fallback.
    for (const NumberPart& part : format.positive_currency) {
        if (part.type == "group") {
            monetary_group = part.value;
            break;
        }
    }
    settings.thousands_separator = thousands_separator_beside(
        settings.decimal_separator,
        separator_character(format.thousands_separator, defaults.thousands_separator),
        separator_character(monetary_group, settings.decimal_separator));
    settings.currency_symbol = format.currency_symbol;
    // With no symbol the pattern numbers stay those of a default NumberSettings.
    if (!settings.currency_symbol.empty()) {
        settings.positive_currency_pattern =
            currency_pattern_like(currency_layout(format.positive_currency), false);
        settings.negative_currency_pattern =
            currency_pattern_like(currency_layout(format.negative_currency), true);
    }
    return settings;
}

} // namespace unitfund
