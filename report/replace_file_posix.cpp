#include "report/replace_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unitfund {

namespace {

// The old text put back is cut to its own length. At best: where even that
// fails, the save's own failure is still the one reported.
void cut_back_to(int fd, std::size_t size) {
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        return;
}

std::string reason(int error) {
    return error != 0 ? std::string(std::strerror(error)) : std::string("write error");
}

// ---- The new file, removed when a signal ends the process --------------------

// The signals that end a process and can be caught. While a save is under
// way, their handler removes the new file and then lets the signal do what
// it did before. The handler may only use what is safe in a signal handler:
// the name waits in a fixed buffer, ready before the handler is set.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t signal_count = std::size(ending_signals);
char unfinished_file[PATH_MAX + 1];
volatile std::sig_atomic_t has_unfinished_file = 0;
struct sigaction handlers_before[signal_count];
bool handled[signal_count];

extern "C" void remove_unfinished_file(int signal) {
    if (has_unfinished_file != 0)
        ::unlink(unfinished_file);
    for (std::size_t i = 0; i < signal_count; ++i)
        if (ending_signals[i] == signal)
            ::sigaction(signal, &handlers_before[i], nullptr);
    ::raise(signal);
}

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : ending_signals)
        sigaddset(&set, signal);
    return set;
}

// One save at a time owns the buffer and the handlers.
std::mutex& save_lock() {
    static std::mutex lock;
    return lock;
}

// For as long as it lives, the named file goes if the process is ended by
// one of the signals (a signal the process ignores stays ignored).
class RemovedOnSignal {
public:
    explicit RemovedOnSignal(const std::string& path) {
        if (path.size() >= sizeof unfinished_file)
            return;
        const sigset_t set = ending_signal_set();
        sigset_t before;
        ::pthread_sigmask(SIG_BLOCK, &set, &before);
        std::memcpy(unfinished_file, path.c_str(), path.size() + 1);
        has_unfinished_file = 1;
        for (std::size_t i = 0; i < signal_count; ++i) {
            struct sigaction current {};
            ::sigaction(ending_signals[i], nullptr, &current);
            handled[i] = current.sa_handler != SIG_IGN;
            if (!handled[i])
                continue;
            struct sigaction ours {};
            ours.sa_handler = remove_unfinished_file;
            sigemptyset(&ours.sa_mask);
            ::sigaction(ending_signals[i], &ours, &handlers_before[i]);
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        armed_ = true;
    }
    ~RemovedOnSignal() {
        if (!armed_)
            return;
        const sigset_t set = ending_signal_set();
        sigset_t before;
        ::pthread_sigmask(SIG_BLOCK, &set, &before);
        for (std::size_t i = 0; i < signal_count; ++i)
            if (handled[i])
                ::sigaction(ending_signals[i], &handlers_before[i], nullptr);
        has_unfinished_file = 0;
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

private:
    bool armed_ = false;
};

// Holds the ending signals back until released or gone.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t set = ending_signal_set();
        ::pthread_sigmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsHeld() { release(); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    void release() {
        if (held_)
            ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        held_ = false;
    }

private:
    sigset_t before_;
    bool held_ = true;
};

// ---- Names ----------------------------------------------------------------------

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name beside the file that nothing else uses: ".report.html.1a2b3c4d". A
// name near the longest a folder takes keeps only as much of its start as
// fits, cut between two UTF-8 characters.
std::string sibling_name(const std::string& path, unsigned number) {
    const std::string folder = folder_of(path);
    std::string base = path.substr(folder.size());
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", number);
    const std::size_t room = NAME_MAX - 1 - std::strlen(suffix);
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return folder + "." + base + suffix;
}

// The file a chain of symbolic links ends at, which need not exist yet; the
// path itself when it is no link. A relative link is read from its folder.
std::optional<std::string> link_target(const std::string& path, int& error) {
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        if (links == 40) {
            error = ELOOP;
            return std::nullopt;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(current.c_str(), target.data(), target.size());
        if (size < 0) {
            error = errno;
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(size));
        current = target.starts_with('/') ? target : folder_of(current) + target;
    }
}

// ---- Writing --------------------------------------------------------------------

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

bool write_all_at(int fd, std::string_view content, off_t offset) {
    while (!content.empty()) {
        const ssize_t written = ::pwrite(fd, content.data(), content.size(), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// A pipe, a device, a terminal: its reader takes the text as it comes.
std::optional<std::string> write_stream(const std::string& path, std::string_view content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return reason(errno);
    errno = 0;
    const bool written = write_all(fd, content);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    const int close_error = errno;
    if (!written || !closed)
        return reason(!written ? error : close_error);
    return std::nullopt;
}

// The old text, where it can be read, to be put back should the new one fail.
std::optional<std::string> read_all(int fd, off_t size) {
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got =
            ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return text;
}

// Writes over the file itself, so that its every name, its owner and its
// permissions stay. The whole text's space is reserved first, so that a
// full disk or a file-size limit fails before a byte of the old text goes.
std::optional<std::string> write_in_place(const std::string& path, std::string_view content) {
    // Ended half-way, the file would be cut: the ending signals wait.
    const SignalsHeld held;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (fd < 0)
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return reason(errno);
    struct stat status {};
    const std::optional<std::string> old =
        readable && ::fstat(fd, &status) == 0 ? read_all(fd, status.st_size) : std::nullopt;
    const off_t size = static_cast<off_t>(content.size());
    int error = size > 0 ? ::posix_fallocate(fd, 0, size) : 0;
    // Some file systems reserve nothing ahead: the write itself then tells.
    if (error == EOPNOTSUPP || error == EINVAL)
        error = 0;
    if (error != 0) {
        if (old)
            cut_back_to(fd, old->size());
        ::close(fd);
        return reason(error);
    }
    errno = 0;
    const bool written =
        write_all_at(fd, content, 0) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    error = errno;
    if (!written && old && write_all_at(fd, *old, 0))
        cut_back_to(fd, old->size());
    const bool closed = ::close(fd) == 0;
    const int close_error = errno;
    if (!written || !closed)
        return reason(!written ? error : close_error);
    return std::nullopt;
}

// Whether the file at `path` is the process's own standard output or error
// (as "/dev/stdout" is); the descriptor, if so.
std::optional<int> standard_stream_of(const struct stat& named) {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == named.st_dev &&
            stream.st_ino == named.st_ino)
            return fd;
    }
    return std::nullopt;
}

} // namespace

void ignore_file_size_signal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<std::string> replace_file(const std::string& path, std::string_view content) {
    // A write past the file-size limit would end the process with SIGXFSZ,
    // leaving the new file behind; ignored, the write fails with EFBIG, which
    // is reported like any other failure.
    ignore_file_size_signal();
    const std::lock_guard<std::mutex> one_save(save_lock());

    struct stat named {};
    if (::stat(path.c_str(), &named) == 0) {
        if (S_ISDIR(named.st_mode))
            return reason(EISDIR);
        if (const std::optional<int> stream = standard_stream_of(named)) {
            errno = 0;
            return write_all(*stream, content) ? std::nullopt
                                               : std::optional<std::string>(reason(errno));
        }
        if (!S_ISREG(named.st_mode))
            return write_stream(path, content);
    } else if (errno != ENOENT) {
        return reason(errno);
    }
    int link_error = 0;
    const std::optional<std::string> found = link_target(path, link_error);
    if (!found)
        return reason(link_error);
    const std::string& target = *found;

    struct stat old {};
    const bool had_file = ::stat(target.c_str(), &old) == 0;
    if (had_file && old.st_nlink > 1)
        return write_in_place(target, content);

    // From the new file's making to its handler's setting, the signals wait.
    SignalsHeld held;
    std::random_device seed;
    std::string temporary;
    int fd = -1;
    // Made new, never opened over another's file. A new name gets the
    // permissions the user's umask gives any new file; a replacement starts
    // readable by its owner alone and then takes the old file's.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = sibling_name(target, seed());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    had_file ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            // A folder that cannot be written may still hold a file that can.
            if (had_file && (error == EACCES || error == EPERM || error == EROFS) &&
                ::access(target.c_str(), W_OK) == 0)
                return write_in_place(target, content);
            return reason(error);
        }
    }
    if (fd < 0)
        return reason(EEXIST);
    const RemovedOnSignal removed_on_signal(temporary);
    held.release();

    if (had_file) {
        // The owner first: a change of owner clears the set-user-ID bits.
        struct stat made {};
        bool same_owner =
            ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
        if (!same_owner)
            same_owner = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        if (!same_owner && ::access(target.c_str(), W_OK) == 0) {
            // Given to this process's user, it would change hands: the file
            // is written where it is instead.
            ::close(fd);
            ::unlink(temporary.c_str());
            return write_in_place(target, content);
        }
        (void)::fchmod(fd, old.st_mode & 07777);
    }

    errno = 0;
    const bool written = write_all(fd, content) && ::fsync(fd) == 0;
    const int write_error = errno;
    const bool closed = ::close(fd) == 0;
    const int close_error = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return reason(!written ? write_error : close_error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.c_str());
        return reason(rename_error);
    }
    return std::nullopt;
}

} // namespace unitfund
