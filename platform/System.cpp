/*
 * Wraps POSIX calls, the standard clocks and SDL in free functions for paths, files, time, message
 * boxes and a forced process end. File operations report failure as false, and the path lookups
 * fall back to an empty string or the current folder. Paths are looked up afresh on each call; the
 * one value kept here is the time point taken at load, from which the elapsed time is counted.
 */
#include "platform/System.h"

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string ExecutablePath()
{
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, std::size_t(n));
}

std::string ExecutableDir()
{
    std::string path = ExecutablePath();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "./";
    // The slash is kept so callers can append a file name: "/opt/game/run" gives "/opt/game/".
    return path.substr(0, slash + 1);
}

namespace {

// Reads XDG_DOCUMENTS_DIR from the user-dirs file, expanding $HOME.
std::string XdgDocumentsDir(const std::string& home)
{
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else
        config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Replaces the five characters of $HOME, so "$HOME/Papers" with home "/home/u" becomes
        // "/home/u/Papers".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        struct stat st {};
        // An entry that names no existing folder is passed over, and the search goes on with the
        // following lines.
        if (!value.empty() && stat(value.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return value;
    }
    return {};
}

} // namespace

std::string DocumentsDir()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    std::string docs = XdgDocumentsDir(home);
    return docs.empty() ? std::string(home) : docs;
}

bool CreateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0)
        return true;
    struct stat st {};
    // errno has to be tested before stat runs, since stat may overwrite it. A plain file of that
    // name also gives EEXIST, hence the folder check.
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool ReplaceFile(const std::string& source, const std::string& target)
{
    const int fd = open(source.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    // If the sync fails the rename is not tried, so the target keeps its old content.
    const bool synced = fsync(fd) == 0;
    close(fd);
    if (!synced || std::rename(source.c_str(), target.c_str()) != 0)
        return false;
    // The rename itself reaches the disk with its folder.
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        // The result is not checked: the rename has already taken effect by now.
        fsync(dir);
        close(dir);
    }
    return true;
}

bool SetWorkingDir(const std::string& path) { return chdir(path.c_str()) == 0; }

namespace {
const std::chrono::steady_clock::time_point g_loaded = std::chrono::steady_clock::now();
}

double MillisecondsSinceStart()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_loaded).count();
}

std::uint32_t Milliseconds()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so differences between two readings must be taken in
    // unsigned arithmetic to survive the wrap after about 49.7 days.
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::int64_t PerformanceCounter()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t PerformanceFrequency() { return 1'000'000'000; }

void SleepMs(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void ShowMessageBox(const char* title, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title ? title : "", text ? text : "", nullptr);
}

void DebugOutput(const char* text)
{
    if (text)
        std::fputs(text, stderr);
}

void EndProcessAfter(unsigned milliseconds, int status)
{
    try {
        // The thread is detached, so a shutdown that finishes in time ends the process without
        // waiting for it.
        std::thread([milliseconds, status] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            std::fputs("Shutdown took too long: the process ends now\n", stderr);
            std::_Exit(status);
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the shutdown runs unguarded.
    }
}

bool OpenUrl(const char* url)
{
    if (!url || !*url)
        return false;
    return SDL_OpenURL(url) == 0;
}

} // namespace platform
