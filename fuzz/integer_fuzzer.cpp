// The integer conversion of the Term box: the whole input is the text. Every
// text must be accepted or rejected as a second reading says, which reads
// the blanks, the sign, the base prefix and every digit by hand, with its own
// overflow test (the conversion leaves the digits and the range to
// std::from_chars).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/property.h"
#include "model/conversions.h"
#include "model/errors.h"

namespace {

using unitfund::fuzzing::require;

std::optional<std::int32_t> expected_value(std::string_view text) {
    if (text.size() > 255)
        return std::nullopt;
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    for (const auto& [prefix, prefix_base] :
         {std::pair{"0x", 16}, {"0X", 16}, {"$", 16}, {"x", 16}, {"X", 16}, {"&", 8}, {"%", 2}}) {
        if (text.starts_with(prefix)) {
            base = prefix_base;
            text.remove_prefix(std::string_view(prefix).size());
            break;
        }
    }
    if (text.empty())
        return std::nullopt;
    // Decimal fits a signed 64-bit number, the other bases an unsigned one.
    constexpr std::uint64_t signed_max = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t limit = base != 10 ? std::numeric_limits<std::uint64_t>::max()
                                : negative ? signed_max + 1
                                           : signed_max;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'z' ? c - 'a' + 10
                          : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                                 : 99;
        if (digit >= base)
            return std::nullopt;
        const auto d = static_cast<std::uint64_t>(digit);
        if (magnitude > (limit - d) / static_cast<std::uint64_t>(base))
            return std::nullopt;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + d;
    }
    const std::uint64_t value = negative ? 0 - magnitude : magnitude;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xffffffffu));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = expected_value(text);
    try {
        const std::int32_t value = unitfund::integer_from_text(text);
        require(expected.has_value(), "an accepted text is an integer");
        require(value == *expected, "the value is the low 32 bits of the number");
    } catch (const unitfund::ConversionError& error) {
        require(!expected.has_value(), "a rejected text is not an integer");
        require(error.message() == "\"" + text + "\" is an invalid integer",
                "the message quotes the whole text");
    }
    return 0;
}
