#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run.h"

namespace unitfund {

// What one run of the tool gave: its exit status and its two streams.
struct Output {
    int status;
    std::string out, err;
};

// The tool's library, run with the default settings (those the C locale
// gives), with `input` on its standard input.
inline Output run(std::vector<std::string_view> args, const std::string& input = "") {
    std::ostringstream out, err;
    std::istringstream in(input);
    const int status = run_table(args, NumberSettings{}, out, err, false, &in);
    return {status, out.str(), err.str()};
}

} // namespace unitfund
