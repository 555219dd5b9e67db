// The one escaping function every user-derived text goes through.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "report/html_text.h"
#include "support/case_names.h"

namespace unitfund {
namespace {

// One table row: the case's name, the text handed to html_escaped, and the exact markup it must
// return. All three are views of string literals, which live for the whole program.
struct EscapeCase {
    std::string_view name;
    std::string_view text;
    std::string_view markup;
};
// gtest prints a failing parameter through this overload, so a failure shows the case's name
// rather than its raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}
class HtmlEscaped : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscaped, ShowsTheTextAsItStands) {
    EXPECT_EQ(html_escaped(GetParam().text), GetParam().markup);
}

using namespace std::string_view_literals;
// The NUL case needs the sv literal: a plain "a\0b" would become a string_view ending at the first
// NUL, so only "a" would be tested. Tab, CR and LF pass through unchanged, while ESC and DEL
// become hex references. UTF-8 and stray bytes such as 0xFF are left as they are.
INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlEscaped,
    ::testing::Values(EscapeCase{"Empty", "", ""}, EscapeCase{"PlainTextUnchanged", "0.05", "0.05"},
                      EscapeCase{"ScriptElement", "<script>alert(1)</script>",
                                 "&lt;script&gt;alert(1)&lt;/script&gt;"},
                      EscapeCase{"AttributeBreakout", "\"><img src=x onerror=alert(1)>",
                                 "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
                      EscapeCase{"SingleQuoteAndAmpersand", "it's £5 & up", "it&#39;s £5 &amp; up"},
                      EscapeCase{"ReferenceNotDecoded", "&lt;", "&amp;lt;"},
                      EscapeCase{"CommentOpener", "<!--", "&lt;!--"},
                      EscapeCase{"NulAsReplacement", "a\0b"sv, "a&#xFFFD;b"},
                      EscapeCase{"ControlsAsReferences", "\x1b[0m\x7f", "&#x1B;[0m&#x7F;"},
                      EscapeCase{"LineBreaksAndTabsKept", "a\tb\r\nc", "a\tb\r\nc"},
                      EscapeCase{"Utf8AndStrayBytesKept", "\xe2\x82\xac \xff",
                                 "\xe2\x82\xac \xff"}),
    testing_support::by_case_name);

TEST(HtmlEscapedMarkup, LeavesNoCharacterThatStartsOrEndsMarkup) {
    // Every one of the 256 byte values, NUL included. The cast keeps 128 to 255 as the same bytes,
    // so the check covers any char html_escaped can receive.
    std::string every_byte;
    for (int c = 0; c < 256; ++c)
        every_byte += static_cast<char>(c);
    const std::string markup = html_escaped(every_byte);
    for (const char c : std::string_view("<>\"'"))
        EXPECT_EQ(markup.find(c), std::string::npos) << c;
    // NUL is looked for apart from the others, as the four-character view above holds no NUL.
    EXPECT_EQ(markup.find('\0'), std::string::npos);
}

} // namespace
} // namespace unitfund
