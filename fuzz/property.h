#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace unitfund::fuzzing {

// A property every input must keep. A broken one is printed and aborts, so
// that libFuzzer reports it like a crash and keeps the input that broke it.
inline void require(bool holds, std::string_view property) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    std::abort();
}

// A text that must be exactly the expected one; a broken one prints both.
inline void require_equal(std::string_view actual, std::string_view expected,
                          std::string_view property) {
    if (actual == expected)
        return;
    std::fprintf(stderr, "got      \"%.*s\"\nexpected \"%.*s\"\n", static_cast<int>(actual.size()),
                 actual.data(), static_cast<int>(expected.size()), expected.data());
    require(false, property);
}

} // namespace unitfund::fuzzing
