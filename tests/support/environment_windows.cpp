/*
 * Reads, sets and clears the process's environment variables for the tests through the Microsoft C
 * runtime's getenv and _putenv_s.
 */
#include "support/environment.h"

#include <cstdlib>

namespace unitfund::testing_support {

std::optional<std::string> environment_variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A null from getenv means the variable is unset; any other value is copied into the returned
    // string.
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void set_environment_variable(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

// An empty value removes the variable.
void unset_environment_variable(const std::string& name) {
    _putenv_s(name.c_str(), "");
}

} // namespace unitfund::testing_support
