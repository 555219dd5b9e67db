#include "cli/binary_stdout.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace unitfund {

void set_binary_stdout() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    // A policy file read from standard input keeps its bytes too.
    _setmode(_fileno(stdin), _O_BINARY);
}

bool standard_error_is_terminal() {
    return _isatty(_fileno(stderr)) != 0;
}

} // namespace unitfund
