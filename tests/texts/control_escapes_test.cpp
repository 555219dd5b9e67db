#include "texts/control_escapes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace unitfund {
namespace {

struct EscapeCase {
    const char* name;
    std::string text, shown;
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}
class ControlEscapes : public ::testing::TestWithParam<EscapeCase> {};

// In NextToC1 a 0xC2 lead byte followed by 0x7F is no C1 sequence, so the lead byte stays raw and
// only the DEL byte is escaped.
TEST_P(ControlEscapes, ShowsEveryControlAndKeepsTheRest) {
    EXPECT_EQ(with_controls_escaped(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlEscapes,
    ::testing::Values(EscapeCase{"Plain", "\"abc\" is an invalid float",
                                 "\"abc\" is an invalid float"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"Utf8Kept",
                                 "\xc2\xa3"
                                 "5 \xe2\x82\xac \xc2\xa0",
                                 "\xc2\xa3"
                                 "5 \xe2\x82\xac \xc2\xa0"},
                      EscapeCase{"Escape", "a\x1b[31mb", "a\\x1B[31mb"},
                      EscapeCase{"LineBreaks", "a\nb\r\tc", "a\\nb\\r\\tc"},
                      EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      EscapeCase{"BellAndDelete", "\x07\x7f", "\\x07\\x7F"},
                      EscapeCase{"C1Controls", "\xc2\x80\xc2\x9b\xc2\x9f", "\\u0080\\u009B\\u009F"},
                      EscapeCase{"NextToC1", "\xc2\xa0\xc2\x7f", "\xc2\xa0\xc2\\x7F"},
                      EscapeCase{"LoneLeadAtEnd", "a\xc2", "a\xc2"},
                      EscapeCase{"Backslash", "a\\x1B", "a\\x1B"}),
    testing_support::by_case_name);

} // namespace
} // namespace unitfund
