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
// Nothing comes back when the file was written.
//
// What stands at `path` is kept as the user had it:
// - a symbolic link stays a link, and the file it points to is replaced (the
//   new file is made beside that one);
// - a pipe, a device or a terminal is written to directly, and so is the
//   program's own standard output or error named by a link ("/dev/stdout");
// - the replacement keeps the old file's permissions, and its owner and group
//   where the process may give them;
// - a file with several names (hard links), a file the process cannot give
//   back to its owner, and a writable file in a folder that is not writable
//   are written in place, after the space for the whole text is reserved, so
//   that every name sees it; should the write still fail, the old text is put
//   back;
// - a name as long as the folder allows still saves: the new file's name is
//   the shorter one.
// On POSIX systems a signal that ends the process during the save (SIGINT,
// SIGTERM, SIGHUP) removes the new file first.
std::optional<std::string> replace_file(const std::string& path, std::string_view content);

// Makes a write past the file-size limit fail as a write (EFBIG, "File too
// large") instead of ending the process with SIGXFSZ half-way; every program
// calls it first. Nothing to do where there is no such signal (Windows).
void ignore_file_size_signal();

} // namespace unitfund
