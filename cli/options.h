#pragma once

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/assumptions.h"
#include "model/number_settings.h"
#include "report/workbook.h"

namespace unitfund {

// What the command line asks for.
struct TableOptions {
    AssumptionTexts texts; // as typed into the boxes
    bool csv = false;
    bool explain = false; // the event log instead of the table
    bool answers = false; // the answer sheet of the policy file's exercise instead
    // --report FILE: the HTML report instead, written to FILE, or to standard
    // output for "-"
    std::optional<std::string> report;
    // --xlsx FILE: the workbook instead, written to FILE, or to standard
    // output for "-"
    std::optional<std::string> xlsx;
    bool help = false;
    bool profit = false; // the profit test instead of the walk
    // The risk discount rate's text as typed; none: the default text, written
    // with the locale's decimal separator (default_risk_discount_text).
    std::optional<std::string> risk_discount;
    bool zeroise = false; // hold the reserves that remove later losses
    // --policy FILE: a policy file whose assumptions fill the boxes that no
    // option sets, and whose basis the policy is walked on.
    std::optional<std::string> policy;
    // --compare FILE: a second policy file, set beside --policy's in the
    // --report, each filled and walked as --policy's is.
    std::optional<std::string> compare;
    std::array<bool, assumption_count> given{}; // the boxes an option set
};

// The command line is not one the tool understands; what() says why, in a
// line of its own, to be followed by where to find the usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The risk discount text the profit test reads: as given, or the default
// text in the locale's form ("0.1", "0,1").
std::string risk_discount_text(const TableOptions& options, const NumberSettings& settings);

// Whether this build writes workbooks: where libxlsxwriter was not found
// (the Windows build), --xlsx is a usage error and --help does not offer it.
inline const bool& xlsx_available = workbook_writer_available;

// The option that sets a box's text, without its "--": "premiums", "amc", ...
std::string_view option_name(AssumptionBox box);

// Reads the arguments after the program's name. A box no option sets holds
// its default text written with `decimal_separator` (the locale's), as the
// window's box does: "0,5" for --allocation1 where "," is the separator. An
// assumption option takes
// exactly one argument, "--NAME TEXT" or "--NAME=TEXT", whatever the text
// holds (empty, or starting with "-"); the last one given for a box wins.
// The whole command line is read even with "--help", so that a usage error
// anywhere on it is one: {"--help", "--bogus"} throws as {"--bogus"} does.
// "--report FILE", "--xlsx FILE", "--policy FILE" and "--risk-discount TEXT" take their
// values the same way; a file name must not be empty, and "-" reads standard
// input for --policy or --compare (not both). Throws UsageError for a second
// "--policy", for
// an unknown option, a positional argument, an option without its value,
// "--csv"/"--explain"/"--help"/"--profit"/"--zeroise" with one, "--csv" with
// "--explain", "--report" or "--xlsx" with either or with each other,
// "--answers" with any other choice of output,
// "--risk-discount" or "--zeroise" without "--profit", "--report" or
// "--xlsx", "--compare" without both "--policy" and "--report", and "--xlsx"
// in a build without the workbook writer (xlsx_available).
TableOptions parse_options(std::span<const std::string_view> args, char decimal_separator);

// The help: synopsis, every option with its box, caption and default text
// (written with `decimal_separator`, as it will be read), and the exit
// statuses.
std::string usage_text(char decimal_separator);

} // namespace unitfund
