#pragma once

#include <optional>
#include <string>

namespace unitfund::testing_support {

// The process's environment, read and changed the same way on every platform
// (environment_posix.cpp: setenv and unsetenv; environment_windows.cpp:
// _putenv_s).
std::optional<std::string> environment_variable(const std::string& name);
void set_environment_variable(const std::string& name, const std::string& value);
void unset_environment_variable(const std::string& name);

} // namespace unitfund::testing_support
