#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace unitfund::testing_support {

// Whether the C library has the named locale; the process's locale is left
// as it was.
bool locale_installed(const std::string& name);

// The locale environment of one test, as a user's shell would set it, put
// back when the guard goes: every variable that chooses a locale (LANGUAGE,
// LC_ALL, each LC_ category, LANG) is cleared, so that exactly the ones
// given decide, and the process's locale (setlocale) is restored with the
// variables. The process's locale changes only when the test (or the code it
// tests) calls setlocale.
//   LocaleEnvironment german{{"LC_ALL", "de_DE.UTF-8"}};
//   LocaleEnvironment money_only{{"LC_MONETARY", "de_DE.UTF-8"}}; // LANG unset
//   if (!german.available()) GTEST_SKIP() << german.missing() << " is not installed";
class LocaleEnvironment {
public:
    struct Variable {
        std::string name;
        std::string value;
    };

    explicit LocaleEnvironment(std::initializer_list<Variable> variables);
    ~LocaleEnvironment();
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    // Whether every locale the variables name is installed (scripts/test
    // generates the ones the tests use); missing() names those that are not.
    bool available() const { return missing_.empty(); }
    const std::string& missing() const { return missing_; }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_variables_;
    std::string saved_locale_;
    std::string missing_;
};

} // namespace unitfund::testing_support
