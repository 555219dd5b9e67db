#pragma once

#include <string>
#include <vector>

namespace unitfund {

// The tool's arguments, after its own name, in UTF-8 on every platform
// (command_line_posix.cpp, command_line_windows.cpp). POSIX passes the bytes
// as they were typed; Windows reads the command line as UTF-16, since the
// `argv` it gives main() is in the ANSI code page, which cannot hold "日本"
// or, in many code pages, "é", and would send two names to one file.
std::vector<std::string> command_line_arguments(int argc, char** argv);

} // namespace unitfund
