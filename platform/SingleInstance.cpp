#include "platform/SingleInstance.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// The signal another start sends to the holder of the lock.
constexpr int kRaiseSignal = SIGUSR1;

int g_lockFd = -1;
std::atomic<bool> g_raiseRequested{false};

void OnRaiseSignal(int) { g_raiseRequested.store(true); }

std::string LockPath(const char* name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return std::string(runtime) + "/" + name + ".lock";
    return "/tmp/" + std::string(name) + "-" + std::to_string(getuid()) + ".lock";
}

// Keeps only letters, digits, '-', '_' and '.', so the name cannot leave the folder.
std::string SafeName(const char* name)
{
    std::string safe;
    for (const char* c = name; *c; ++c) {
        unsigned char ch = static_cast<unsigned char>(*c);
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                     ch == '_' || (ch == '.' && c != name);
        safe += plain ? char(ch) : '_';
    }
    return safe.empty() ? std::string("app") : safe;
}

void AskHolderToRaise(int fd)
{
    char buffer[32] = {};
    ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return;
    long pid = std::strtol(buffer, nullptr, 10);
    if (pid > 1 && pid != long(getpid()))
        kill(pid_t(pid), kRaiseSignal);
}

} // namespace

bool ClaimSingleInstance(const char* name)
{
    if (g_lockFd >= 0)
        return true;
    // The handler is in place before the lock is taken, so a raise request
    // never meets the signal's default action (termination).
    struct sigaction action {};
    action.sa_handler = OnRaiseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kRaiseSignal, &action, nullptr);

    std::string path = LockPath(SafeName(name ? name : "").c_str());
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no place for a lock: run without the check
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        AskHolderToRaise(fd);
        close(fd);
        return false;
    }
    char pid[32];
    int length = std::snprintf(pid, sizeof pid, "%ld\n", long(getpid()));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid, std::size_t(length), 0) != length)
        std::fputs("single instance: cannot write the lock file\n", stderr);
    g_lockFd = fd;
    return true;
}

void ReleaseSingleInstance()
{
    if (g_lockFd < 0)
        return;
    flock(g_lockFd, LOCK_UN);
    close(g_lockFd);
    g_lockFd = -1;
}

bool TakeRaiseRequest() { return g_raiseRequested.exchange(false); }

} // namespace platform
