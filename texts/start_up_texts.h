#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace unitfund {

// The title the program's dialogs carry: the executable's file name without
// its directory (a "/" path, as Qt gives it on every system) and without its
// last extension. A leading dot starts no extension.
//   "/usr/bin/unitfund" -> "unitfund"      "/opt/unitfund.v2" -> "unitfund"
//   "C:/Apps/unitfund.exe" -> "unitfund"   "unitfund.v2.exe" -> "unitfund.v2"
//   "/home/a/.unitfund" -> ".unitfund"
std::string application_title(std::string_view executable_path);

// Where the window system was looked for: the environment variables that
// decide it, each missing when it is unset or empty.
struct DisplayEnvironment {
    std::optional<std::string> platform{};        // QT_QPA_PLATFORM
    std::optional<std::string> display{};         // DISPLAY
    std::optional<std::string> wayland_display{}; // WAYLAND_DISPLAY
};

// The one line (no line end) said when the window cannot be shown because
// there is no display to show it on: why, and what to do instead.
//   ("unitfund", {}) -> "unitfund: cannot show the window: no display (neither
//     DISPLAY nor WAYLAND_DISPLAY is set); run it on a desktop, or without one
//     under a virtual display: xvfb-run unitfund"
//   ("unitfund", {.display = ":7"}) -> "unitfund: cannot show the window: the
//     display DISPLAY=:7 cannot be opened; run it ..."
std::string no_display_message(std::string_view program, const DisplayEnvironment& environment);

} // namespace unitfund
