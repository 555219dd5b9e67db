#include "report/replace_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace unitfund {

namespace {

std::string reason(int error) {
    return error != 0 ? std::string(std::strerror(error)) : std::string("write error");
}

// A name beside the file that nothing else uses: ".report.html.1a2b3c4d".
std::string sibling_name(const std::string& path, unsigned number) {
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", number);
    return path.substr(0, base) + "." + path.substr(base) + suffix;
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::optional<std::string> replace_file(const std::string& path, std::string_view content) {
    // A write past the file-size limit would end the process with SIGXFSZ,
    // leaving the new file behind; ignored, the write fails with EFBIG, which
    // is reported like any other failure.
    static const bool xfsz_ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)xfsz_ignored;
    std::random_device seed;
    std::string temporary;
    int fd = -1;
    // Made new, never opened over another's file; the permissions are those
    // the user's umask gives any new file.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = sibling_name(path, seed());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return reason(errno);
    }
    if (fd < 0)
        return reason(EEXIST);

    errno = 0;
    const bool written = write_all(fd, content) && ::fsync(fd) == 0;
    const int write_error = errno;
    const bool closed = ::close(fd) == 0;
    const int close_error = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return reason(!written ? write_error : close_error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.c_str());
        return reason(rename_error);
    }
    return std::nullopt;
}

} // namespace unitfund
