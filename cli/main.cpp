#include <iostream>
#include <string_view>
#include <vector>

#include "cli/binary_stdout.h"
#include "cli/run.h"
#include "texts/locale_settings.h"

int main(int argc, char** argv) {
    unitfund::set_binary_stdout();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return unitfund::run_table(args, unitfund::read_locale_settings(), std::cout, std::cerr,
                               unitfund::standard_error_is_terminal());
}
