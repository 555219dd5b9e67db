/*
 * Entry point of the table tool: it sets the streams up before anything is written and gathers the
 * arguments as UTF-8, then run_table's result is the exit status.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/binary_stdout.h"
#include "cli/command_line.h"
#include "cli/run.h"
#include "report/replace_file.h"
#include "texts/locale_settings.h"

int main(int argc, char** argv) {
    unitfund::ignore_file_size_signal();
    unitfund::set_binary_stdout();
    const std::vector<std::string> arguments = unitfund::command_line_arguments(argc, argv);
    // Views into `arguments`, which must outlive them through run_table.
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    return unitfund::run_table(args, unitfund::read_locale_settings(), std::cout, std::cerr,
                               unitfund::standard_error_is_terminal(), &std::cin);
}
