#include "Engine/Platform/SystemUrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Platform/WebUrl.h"

namespace Engine {

namespace {

// Runs in the launcher process between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecLauncher(char* const argv[], int reportFd) {
    // Own session: a Ctrl+C meant for the game must not reach the browser.
    ::setsid();
    int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        if (devNull != STDIN_FILENO) ::close(devNull);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &defaults, nullptr);
    ::sigaction(SIGCHLD, &defaults, nullptr);
    // Keep the game's open files out of the browser.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);

    ::execvp(argv[0], argv);
    int error = errno;
    [[maybe_unused]] ssize_t written = ::write(reportFd, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

SystemUrlOpener::SystemUrlOpener(std::string launcher) : _launcher(std::move(launcher)) {}

bool SystemUrlOpener::Open(const std::string& url) {
    if (!CheckWebUrl(url)) return false;

    // Everything the child needs is prepared before fork.
    std::string program = _launcher;
    std::string argument = url;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};

    // The pipe closes on a successful exec; a failed one reports its errno through it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        Log::Warning("[UrlOpener] could not start '" + _launcher + "': " + std::strerror(errno));
        return false;
    }

    const pid_t child = ::fork();
    if (child < 0) {
        int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        Log::Warning("[UrlOpener] could not start '" + _launcher + "': " + std::strerror(error));
        return false;
    }
    if (child == 0) {
        // Fork twice: the middle process exits at once, so the launcher is
        // adopted by init and reaped there, however long it runs.
        ::close(report[0]);
        const pid_t launcher = ::fork();
        if (launcher == 0) ExecLauncher(argv.data(), report[1]);
        if (launcher < 0) {
            int error = errno;
            [[maybe_unused]] ssize_t written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int launchError = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &launchError, sizeof launchError);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);

    if (got == static_cast<ssize_t>(sizeof launchError)) {
        Log::Warning("[UrlOpener] could not start '" + _launcher + "': " + std::strerror(launchError));
        return false;
    }
    return true;
}

}  // namespace Engine
