#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/assumptions.h"

namespace unitfund {

// What the command line asks for.
struct TableOptions {
    AssumptionTexts texts; // as typed into the boxes
    bool csv = false;
    bool explain = false; // the event log instead of the table
    bool help = false;
};

// The command line is not one the tool understands; what() says why, in a
// line of its own, to be printed before the usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The option that sets a box's text, without its "--": "premiums", "amc", ...
std::string_view option_name(AssumptionBox box);

// Reads the arguments after the program's name. A box no option sets holds
// its default text written with `decimal_separator` (the locale's), as the
// window's box does: "0,5" for --allocation1 where "," is the separator. An
// assumption option takes
// exactly one argument, "--NAME TEXT" or "--NAME=TEXT", whatever the text
// holds (empty, or starting with "-"); the last one given for a box wins.
// "--help" ends the reading, so whatever follows it is not looked at.
// Throws UsageError for an unknown option, a positional argument, an option
// without its value, "--csv"/"--explain"/"--help" with one, or "--csv" with
// "--explain".
TableOptions parse_options(std::span<const std::string_view> args, char decimal_separator);

// The help: synopsis, every option with its box, caption and default text
// (written with `decimal_separator`, as it will be read), and the exit
// statuses.
std::string usage_text(char decimal_separator);

} // namespace unitfund
