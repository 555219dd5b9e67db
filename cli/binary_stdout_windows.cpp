#include "cli/binary_stdout.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace unitfund {

void set_binary_stdout() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace unitfund
