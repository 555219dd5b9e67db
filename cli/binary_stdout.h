#pragma once

namespace unitfund {

// How the tool's standard streams behave on each platform
// (binary_stdout_posix.cpp, binary_stdout_windows.cpp).

// Makes standard output pass bytes through as they are. The CSV writes its
// own CR LF line ends; Windows opens standard output in text mode, which turns
// each LF into CR LF and so would double the CR. POSIX streams already pass
// bytes through, so there it does nothing. Standard input likewise, so that
// a policy file read from it ("--policy -") keeps its CR LF and any Ctrl-Z.
void set_binary_stdout();

// Whether a person reads standard error on a terminal (or console), rather
// than a program reading it from a pipe or a file.
bool standard_error_is_terminal();

} // namespace unitfund
