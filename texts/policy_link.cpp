/*
 * Turns a policy file's bytes into base64url text after the policy key and back, for carrying a
 * policy in a link's fragment. Encoding writes only the 64-digit table; decoding also accepts '+',
 * '/' and trailing '=' padding. It returns nothing for a fragment without the key or with a
 * character outside these.
 */
#include "texts/policy_link.h"

#include <array>
#include <cstdint>

#include "texts/policy_file.h"

namespace unitfund {

namespace {

constexpr std::string_view digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// A digit's value, or -1 for a character that is none.
int digit_value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-' || c == '+')
        return 62;
    if (c == '_' || c == '/')
        return 63;
    return -1;
}

std::string_view without_hash(std::string_view fragment) {
    if (fragment.starts_with('#'))
        fragment.remove_prefix(1);
    return fragment;
}

} // namespace

std::string policy_link_fragment(std::string_view file_bytes) {
    std::string text(policy_link_key);
    std::uint32_t bits = 0;
    int held = 0;
    // Unsigned shifts may push old bits off the top, but only the low held bits are ever read. One
    // byte 0x41 gives 'Q' (0x41 >> 2 = 16), leaving two bits held.
    for (const char c : file_bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += digits[(bits >> held) & 0x3f];
        }
    }
    // The two or four leftover bits are padded with zeros on the right, so 0x41 ends as "QQ".
    if (held > 0)
        text += digits[(bits << (6 - held)) & 0x3f];
    return text;
}

std::string policy_link(std::string_view address, std::string_view file_bytes) {
    // With no '#', npos keeps the whole address.
    const std::size_t hash = address.find('#');
    return std::string(address.substr(0, hash)) + '#' + policy_link_fragment(file_bytes);
}

std::size_t policy_link_max_length() {
    // Four characters for every three bytes or part of three, with padding.
    return 1 + policy_link_key.size() + 4 * ((policy_file_max_bytes + 2) / 3);
}

bool carries_policy(std::string_view fragment) {
    return without_hash(fragment).starts_with(policy_link_key);
}

std::optional<std::string> policy_link_bytes(std::string_view fragment) {
    fragment = without_hash(fragment);
    if (!fragment.starts_with(policy_link_key))
        return std::nullopt;
    std::string_view text = fragment.substr(policy_link_key.size());
    while (text.ends_with('='))
        text.remove_suffix(1);
    // One digit left over holds too few bits for a byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int value = digit_value(c);
        if (value < 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        // Fewer than eight bits left at the end are the encoder's zero padding and are dropped
        // unchecked.
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xff);
        }
    }
    return bytes;
}

} // namespace unitfund
