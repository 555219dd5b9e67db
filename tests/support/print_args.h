#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace unitfund {

// A command line as the test's name and failure messages show it, so that
// the names CTest lists are readable and the same from build to build.
inline void print_args(const std::vector<std::string_view>& args, std::ostream* os) {
    *os << "[";
    for (std::size_t i = 0; i < args.size(); ++i)
        *os << (i == 0 ? "" : " ") << '"' << args[i] << '"';
    *os << "]";
}

} // namespace unitfund
