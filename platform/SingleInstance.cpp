#include "platform/SingleInstance.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The signal another start sends to the holder of the lock.
constexpr int kRaiseSignal = SIGUSR1;

int g_lockFd = -1;
std::atomic<bool> g_raiseRequested{false};

void OnRaiseSignal(int) { g_raiseRequested.store(true); }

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

// The lock over the whole file, or its release.
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// Asks the holder of the lock on fd to bring its window forward.
InstanceClaim AskHolderToRaise(int fd, std::string& reason)
{
    struct flock held = WholeFile(F_WRLCK);
    if (fcntl(fd, F_GETLK, &held) != 0 || held.l_type == F_UNLCK || held.l_pid <= 0) {
        reason = "the process that holds the lock is not known";
        return InstanceClaim::Held;
    }
    if (kill(held.l_pid, kRaiseSignal) != 0) {
        reason = "process " + std::to_string(long(held.l_pid)) + " holds the lock and cannot be reached (" +
                 std::strerror(errno) + ")";
        return InstanceClaim::Held;
    }
    return InstanceClaim::Raised;
}

} // namespace

InstanceClaim ClaimSingleInstance(const std::string& folder, const char* name, std::string& reason)
{
    if (g_lockFd >= 0)
        return InstanceClaim::Claimed;
    // The handler is in place before the lock is taken, so a raise request
    // never meets the signal's default action (termination).
    struct sigaction action {};
    action.sa_handler = OnRaiseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kRaiseSignal, &action, nullptr);

    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + SafeName(name ? name : "") + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = "can't create " + path + " (" + std::strerror(errno) + ")";
        return InstanceClaim::Unchecked;
    }
    struct flock lock = WholeFile(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) != 0) {
        const int error = errno;
        InstanceClaim claim = InstanceClaim::Unchecked;
        if (error == EACCES || error == EAGAIN)
            claim = AskHolderToRaise(fd, reason);
        else
            reason = "can't lock " + path + " (" + std::strerror(error) + ")";
        close(fd);
        return claim;
    }
    char pid[32];
    const int length = std::snprintf(pid, sizeof pid, "%ld\n", long(getpid()));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid, std::size_t(length), 0) != length)
        std::fputs("single instance: cannot write the lock file\n", stderr);
    g_lockFd = fd;
    return InstanceClaim::Claimed;
}

void ReleaseSingleInstance()
{
    if (g_lockFd < 0)
        return;
    struct flock unlock = WholeFile(F_UNLCK);
    fcntl(g_lockFd, F_SETLK, &unlock);
    close(g_lockFd);
    g_lockFd = -1;
}

bool TakeRaiseRequest() { return g_raiseRequested.exchange(false); }

} // namespace platform
