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

} // namespace unitfund::fuzzing
