/*
 * Windows arguments: the UTF-16 command line split into words, each narrowed to UTF-8, with word
 * 0, the program's name, skipped.
 */
#include "cli/command_line.h"

#include "texts/wide_text.h"
#include "texts/windows_api.h"

#include <shellapi.h>

namespace unitfund {

std::vector<std::string> command_line_arguments(int, char**) {
    int count = 0;
    wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    // A failed split gives no arguments, and nothing to free.
    if (wide == nullptr)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(narrow(wide[i]));
    LocalFree(wide);
    return args;
}

} // namespace unitfund
