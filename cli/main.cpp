#include <iostream>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/run.h"
#include "texts/locale_settings.h"

int main(int argc, char** argv) {
#ifdef _WIN32
    // The CSV writes its own CR LF; a text-mode stdout would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return unitfund::run_table(args, unitfund::read_locale_settings(), std::cout, std::cerr);
}
