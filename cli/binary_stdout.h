#pragma once

namespace unitfund {

// Makes standard output pass bytes through as they are. The CSV writes its
// own CR LF line ends; Windows opens standard output in text mode, which turns
// each LF into CR LF and so would double the CR. POSIX streams already pass
// bytes through, so there it does nothing (binary_stdout_posix.cpp,
// binary_stdout_windows.cpp).
void set_binary_stdout();

} // namespace unitfund
