// Starts one program and reports, on standard output, the wall-clock time
// (nanoseconds since the epoch) just before the program was executed, its
// peak resident memory in KiB and the processor time it used (user and
// system, microseconds), as "<start> <peak> <cpu>", so that bench/startup
// times the program itself and not the tools around it.
//   launch TIMEOUT_SECONDS PROGRAM [ARG...]
// Exits with the program's status; a program still running after the timeout
// is killed, and the launcher then exits with 124, as timeout(1) does.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long now_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: launch TIMEOUT_SECONDS PROGRAM [ARG...]\n");
        return 2;
    }
    const unsigned timeout = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    int start_pipe[2];
    if (pipe(start_pipe) != 0) {
        std::perror("launch: pipe");
        return 125;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("launch: fork");
        return 125;
    }
    if (child == 0) {
        close(start_pipe[0]);
        const long long start = now_ns();
        if (write(start_pipe[1], &start, sizeof start) != sizeof start)
            _exit(125);
        close(start_pipe[1]);
        execv(argv[2], argv + 2);
        std::perror("launch: exec");
        _exit(127);
    }
    close(start_pipe[1]);
    long long start = 0;
    if (read(start_pipe[0], &start, sizeof start) != sizeof start)
        start = 0;
    close(start_pipe[0]);

    // The program gets the timeout; the launcher waits for it with wait4,
    // which also gives the child's peak memory.
    // Without SA_RESTART, so that the alarm interrupts wait4.
    struct sigaction on_alarm {};
    on_alarm.sa_handler = [](int) {};
    sigemptyset(&on_alarm.sa_mask);
    sigaction(SIGALRM, &on_alarm, nullptr);
    alarm(timeout);
    int status = 0;
    rusage usage{};
    bool timed_out = false;
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("launch: wait4");
            return 125;
        }
        kill(child, SIGKILL);
        timed_out = true;
    }
    const long long cpu_us =
        (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000LL +
        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("%lld %ld %lld\n", start, usage.ru_maxrss, cpu_us);
    if (timed_out)
        return 124;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
