// Typed texts as UTF-8 (POSIX): read in a named character set by iconv, and
// in the one the process's LC_CTYPE names.
#include "texts/typed_text.h"

#include <clocale>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/locale_environment.h"
#include "texts/posix_charset.h"

namespace unitfund {
namespace {

struct CharsetCase {
    std::string text;
    std::string charset;
    std::string replacing;             // utf8_from_charset_replacing's
    std::optional<std::string> strict; // utf8_from_charset's
};
void PrintTo(const CharsetCase& c, std::ostream* os) {
    *os << testing_support::quoted(c.text) << "_in_" << testing_support::quoted(c.charset);
}

class FromCharset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(FromCharset, ReadsWhatItCan) {
    const CharsetCase& c = GetParam();
    EXPECT_EQ(c.replacing, utf8_from_charset_replacing(c.text, c.charset));
    EXPECT_EQ(c.strict, utf8_from_charset(c.text, c.charset));
}

const std::string fffd = "\ufffd";

std::string repeated(std::string_view text, int times) {
    std::string whole;
    for (int i = 0; i < times; ++i)
        whole += text;
    return whole;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FromCharset,
    ::testing::Values(CharsetCase{"5\xa3", "ISO-8859-1", "5\u00a3", "5\u00a3"},
                      CharsetCase{"\x80", "CP1252", "\u20ac", "\u20ac"},
                      CharsetCase{"\xa4\xa2", "EUC-JP", "\u3042", "\u3042"},
                      // A character cut short at the end, and a byte no character begins with.
                      CharsetCase{"a\xa4", "EUC-JP", "a" + fffd, std::nullopt},
                      CharsetCase{"a\xa3", "ANSI_X3.4-1968", "a" + fffd, std::nullopt},
                      CharsetCase{"a\xffz", "UTF-8", "a" + fffd + "z", std::nullopt},
                      CharsetCase{"\xe2\x80\xaex", "utf8", "\u202ex", "\u202ex"},
                      // A set no converter knows, or none named: ASCII alone is read.
                      CharsetCase{"1\xa3", "NO-SUCH-SET", "1" + fffd, std::nullopt},
                      CharsetCase{"1\xa3", "", "1" + fffd, std::nullopt},
                      CharsetCase{"", "NO-SUCH-SET", "", ""},
                      // Longer than one pass of the converter's buffer.
                      CharsetCase{std::string(300, '\xe9'), "ISO-8859-1", repeated("\u00e9", 300),
                                  repeated("\u00e9", 300)}));

TEST(TypedText, IsReadInTheCharacterSetOfLcCtype) {
    {
        const testing_support::LocaleEnvironment c_locale{{"LC_ALL", "C"}};
        std::setlocale(LC_ALL, "");
        EXPECT_EQ(utf8_from_typed_text("5\xa3"), "5" + fffd);
        EXPECT_EQ(utf8_from_typed_text("<b>"), "<b>");
    }
    const testing_support::LocaleEnvironment utf8{{"LC_ALL", "C.UTF-8"}};
    if (!utf8.available())
        GTEST_SKIP() << utf8.missing() << " is not installed";
    std::setlocale(LC_ALL, "");
    EXPECT_EQ(utf8_from_typed_text("5\xc2\xa3"), "5\u00a3");
    EXPECT_EQ(utf8_from_typed_text("5\xa3"), "5" + fffd);
}

} // namespace
} // namespace unitfund
