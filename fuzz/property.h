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

// An error's message as what() hands it on: a C string, so a message that
// quotes a text holding a NUL byte ends at that byte.
inline std::string_view as_what(std::string_view message) {
    return message.substr(0, message.find('\0'));
}

} // namespace unitfund::fuzzing
