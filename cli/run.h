#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "model/number_settings.h"

namespace unitfund {

// The exit statuses of unitfund-table.
inline constexpr int exit_done = 0;         // the policy ran its term, or --help
inline constexpr int exit_policy_error = 1; // a text, the arithmetic or the table failed
inline constexpr int exit_usage = 2;        // the command line was not understood
inline constexpr int exit_write_error = 1;  // the output could not be written

// The whole tool: reads the arguments after the program's name, walks the
// policy with the given number settings and writes the table, CSV or event
// log to `out`. A failure of the walk writes the rows of the years completed
// before it (or the log's lines of the steps run before it) to `out`, flushes
// `out`, and then writes the window's error sentence to `err`, so on a shared
// terminal the message follows the rows; a text that is no number is said
// after the option that gave it ("unitfund-table: option --amc: ...").
// Bad usage writes the reason and "Try 'unitfund-table --help'." to `err`;
// --help writes the usage to `out`.
// Whatever the mode, a write to `out` that fails (a full disk, a closed
// stream) ends in "unitfund-table: cannot write the output: <reason>" on
// `err` and exit_write_error, never in a success; a report file that cannot
// be written names the file, quoted, before the reason, and leaves any file
// already there untouched. When `err_is_terminal`, a typed text in a message
// has its control characters shown escaped (control_escapes.h). A policy
// file named "-" is read from `in` (none: an empty file), and named
// "standard input" in a message.
int run_table(std::span<const std::string_view> args, const NumberSettings& settings,
              std::ostream& out, std::ostream& err, bool err_is_terminal = false,
              std::istream* in = nullptr);

} // namespace unitfund
