/*
 * Gives one test a locale environment of its own. The constructor saves and then clears every
 * locale variable and the C library's current locale, sets the given variables, and notes the
 * values that name locales setlocale cannot load. The destructor puts back or unsets each saved
 * variable, then the saved locale. locale_installed probes a name by switching to it and straight
 * back.
 */
#include "support/locale_environment.h"

#include <array>
#include <clocale>
#include <string_view>

#include "support/environment.h"

namespace unitfund::testing_support {

namespace {

constexpr std::array<std::string_view, 15> locale_variables{
    "LANGUAGE",   "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",        "LC_TIME",
    "LC_COLLATE", "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",          "LC_NAME",
    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANG",
};

std::string current_locale() {
    const char* name = std::setlocale(LC_ALL, nullptr);
    // setlocale may return null; "C" then stands in, so the restore step always has a name to
    // pass.
    return name == nullptr ? "C" : name;
}

} // namespace

bool locale_installed(const std::string& name) {
    // The name is copied first because a later setlocale call may overwrite the text it returned.
    const std::string before = current_locale();
    const bool found = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    std::setlocale(LC_ALL, before.c_str());
    return found;
}

LocaleEnvironment::LocaleEnvironment(std::initializer_list<Variable> variables)
    : saved_locale_(current_locale()) {
    for (const std::string_view name : locale_variables) {
        const std::string key(name);
        // Saving before unsetting keeps an unset variable (nullopt) apart from one set to a value,
        // so the destructor can restore either.
        saved_variables_.emplace_back(key, environment_variable(key));
        unset_environment_variable(key);
    }
    for (const Variable& variable : variables) {
        set_environment_variable(variable.name, variable.value);
        // LANGUAGE holds a list of languages rather than a locale name, so it is not probed.
        if (variable.name != "LANGUAGE" && !locale_installed(variable.value)) {
            missing_ += (missing_.empty() ? "" : ", ") + variable.value;
        }
    }
}

LocaleEnvironment::~LocaleEnvironment() {
    for (const auto& [name, value] : saved_variables_) {
        if (value) {
            set_environment_variable(name, *value);
        } else {
            unset_environment_variable(name);
        }
    }
    std::setlocale(LC_ALL, saved_locale_.c_str());
}

} // namespace unitfund::testing_support
