/*
 * Builds two start-up texts: a dialog title cut from the executable's path, and a one-line message
 * for when the window cannot be shown, choosing its reason from the display variables.
 */
#include "texts/start_up_texts.h"

namespace unitfund {

std::string application_title(std::string_view executable_path) {
    const std::size_t slash = executable_path.rfind('/');
    std::string_view name =
        slash == std::string_view::npos ? executable_path : executable_path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 starts no extension, so ".unitfund" stays whole; otherwise only the last
    // dot's suffix is removed.
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

std::string no_display_message(std::string_view program, const DisplayEnvironment& environment) {
    std::string why;
    // A named platform is reported ahead of either display variable; with both displays set, the
    // message names both.
    if (environment.platform)
        why = "the window system QT_QPA_PLATFORM=" + *environment.platform + " cannot be started";
    else if (environment.display && environment.wayland_display)
        why = "neither DISPLAY=" + *environment.display +
              " nor WAYLAND_DISPLAY=" + *environment.wayland_display + " can be opened";
    else if (environment.display)
        why = "the display DISPLAY=" + *environment.display + " cannot be opened";
    else if (environment.wayland_display)
        why = "the display WAYLAND_DISPLAY=" + *environment.wayland_display + " cannot be opened";
    else
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    const std::string name(program);
    return name + ": cannot show the window: " + why +
           "; run it on a desktop, or without one under a virtual display: xvfb-run " + name;
}

} // namespace unitfund
