#include "cli/binary_stdout.h"

namespace unitfund {

void set_binary_stdout() {}

} // namespace unitfund
