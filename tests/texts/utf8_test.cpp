#include "texts/utf8.h"

#include <gtest/gtest.h>

namespace unitfund {
namespace {

TEST(CodePointCount, CountsCharacters) {
    EXPECT_EQ(code_point_count(""), 0u);
    EXPECT_EQ(code_point_count("amc"), 3u);
    EXPECT_EQ(code_point_count("\xc2\xa3"
                               "5"),
              2u);                                       // £5
    EXPECT_EQ(code_point_count("5 \xe2\x82\xac"), 3u);   // 5 €
    EXPECT_EQ(code_point_count("\xf0\x9f\x92\xb7"), 1u); // a four-byte character
    EXPECT_EQ(code_point_count("\xff"), 1u);             // not UTF-8: one byte, one character
    EXPECT_EQ(code_point_count("\xe2\x82"), 2u);         // cut short
}

TEST(CodePoints, ReadsShortestFormsOnly) {
    EXPECT_EQ(code_points("a\xc2\xa3"), (std::vector<char32_t>{U'a', U'\u00a3'}));
    EXPECT_EQ(code_points(""), std::vector<char32_t>{});
    EXPECT_EQ(code_points("\xf4\x8f\xbf\xbf"), std::vector<char32_t>{U'\U0010ffff'});
    EXPECT_EQ(code_points("\xc0\x80"), std::nullopt);         // over-long NUL
    EXPECT_EQ(code_points("\xe0\x80\xaf"), std::nullopt);     // over-long "/"
    EXPECT_EQ(code_points("\xed\xa0\x80"), std::nullopt);     // a surrogate
    EXPECT_EQ(code_points("\xf4\x90\x80\x80"), std::nullopt); // past U+10FFFF
    EXPECT_EQ(code_points("\xe2\x82"), std::nullopt);         // cut short
    EXPECT_EQ(code_points("\x80"), std::nullopt);             // a lone continuation byte
}

TEST(Utf8Repaired, ReplacesEachByteThatBeginsNoCharacter) {
    EXPECT_EQ(utf8_repaired("a\xc2\xa3\xe2\x80\xae"), "a\xc2\xa3\xe2\x80\xae"); // a£ and U+202E
    EXPECT_EQ(utf8_repaired(""), "");
    EXPECT_EQ(utf8_repaired("a\xffz"), "a\ufffdz");
    EXPECT_EQ(utf8_repaired("\xe2\x82"), "\ufffd\ufffd");           // cut short
    EXPECT_EQ(utf8_repaired("\xed\xa0\x80"), "\ufffd\ufffd\ufffd"); // a surrogate
    EXPECT_EQ(utf8_repaired("5\xa3"), "5\ufffd");                   // Latin-1 "5£"
}

} // namespace
} // namespace unitfund
