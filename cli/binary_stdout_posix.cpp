/*
 * POSIX form of the stream helpers: no mode to switch, and isatty tests standard error.
 */
#include "cli/binary_stdout.h"

#include <unistd.h>

namespace unitfund {

void set_binary_stdout() {}

bool standard_error_is_terminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace unitfund
