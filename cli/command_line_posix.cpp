/*
 * POSIX arguments as typed, skipping the program's name whenever argc counts it.
 */
#include "cli/command_line.h"

namespace unitfund {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

} // namespace unitfund
