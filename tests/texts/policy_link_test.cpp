#include "texts/policy_file.h"
#include "texts/policy_link.h"

#include <gtest/gtest.h>

#include <string>

namespace unitfund {
namespace {

TEST(PolicyLink, BytesOfEveryValueAndLengthComeBackAsTheyWent) {
    // Each length leaves a different remainder of bits for the last digit.
    for (std::size_t length = 0; length < 8; ++length) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i)
            bytes += static_cast<char>(0xff - 37 * i);
        const std::string fragment = policy_link_fragment(bytes);
        EXPECT_EQ(fragment.find_first_of("+/=#", policy_link_key.size()), std::string::npos)
            << fragment;
        EXPECT_EQ(policy_link_bytes(fragment), bytes) << length;
    }
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(policy_link_bytes("#" + policy_link_fragment(all)), all);
}

TEST(PolicyLink, IsTheUrlSafeAlphabetWithoutPadding) {
    EXPECT_EQ(policy_link_fragment("[assumptions]"), "policy=W2Fzc3VtcHRpb25zXQ");
    EXPECT_EQ(policy_link_fragment("\xfb\xff"), "policy=-_8");
    EXPECT_EQ(policy_link("file:///t/unitfund.html?lang=de-DE#policy=old", "\xfb\xff"),
              "file:///t/unitfund.html?lang=de-DE#policy=-_8");
    EXPECT_EQ(policy_link("https://example.org/u.html", ""), "https://example.org/u.html#policy=");
}

TEST(PolicyLink, ReadsPaddingAndTheStandardAlphabetButNothingElse) {
    EXPECT_EQ(policy_link_bytes("policy=-_8="), "\xfb\xff");
    EXPECT_EQ(policy_link_bytes("policy=+/8"), "\xfb\xff");
    for (const char* bad : {"policy=W2Fz c3", "policy=W", "policy=W2F%3D", "policy=ä"})
        EXPECT_EQ(policy_link_bytes(bad), std::nullopt) << bad;
    EXPECT_FALSE(carries_policy("#section"));
    EXPECT_FALSE(carries_policy(""));
    EXPECT_TRUE(carries_policy("#policy="));
    EXPECT_EQ(policy_link_bytes("#section"), std::nullopt);
}

// The page refuses a longer fragment unread: the largest file fits, padded
// or not, and a byte more does not.
TEST(PolicyLink, TheLongestFragmentCarriesTheLargestFile) {
    for (const std::size_t size :
         {policy_file_max_bytes - 2, policy_file_max_bytes - 1, policy_file_max_bytes}) {
        std::string fragment = "#" + policy_link_fragment(std::string(size, 'x'));
        EXPECT_LE(fragment.size(), policy_link_max_length()) << size;
        while (fragment.size() % 4 != ("#" + std::string(policy_link_key)).size() % 4)
            fragment += '=';
        EXPECT_LE(fragment.size(), policy_link_max_length()) << size;
    }
    // Longer (by two: base64 has no text of one character over a multiple
    // of four) is more bytes than any file read.
    const std::string beyond =
        "#" + std::string(policy_link_key) +
        std::string(policy_link_max_length() + 2 - 1 - policy_link_key.size(), 'A');
    EXPECT_GT(policy_link_bytes(beyond).value().size(), policy_file_max_bytes);
}

} // namespace
} // namespace unitfund
