#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace unitfund {

// Writes `content` as the whole of the file at `path` (a name in UTF-8, taken
// as it is: no shell, no expansion), so that the file is either the old one
// or the whole new one, never a cut-off page: the text goes into a new file
// beside it, which then replaces it. On any failure (a folder that cannot be
// written, a full disk, a file-size limit) the new file is removed, whatever
// stood at `path` is left untouched, and the system's reason comes back:
//   ("/no/such/dir/report.html", ...) -> "No such file or directory"
// Nothing comes back when the file was written. On POSIX systems the first
// call makes the process ignore SIGXFSZ, so that a write past the file-size
// limit fails as a write instead of ending the process half-way.
std::optional<std::string> replace_file(const std::string& path, std::string_view content);

} // namespace unitfund
