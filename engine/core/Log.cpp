#include "engine/core/Log.h"

#include "engine/core/TraceScope.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <mutex>

namespace {

std::string& LogPath()
{
    static std::string* path = new std::string();
    return *path;
}

std::mutex& LogMutex()
{
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

// The formatted text in the buffer; empty for no format.
void FormatInto(char (&buffer)[512], const char* format, va_list args)
{
    buffer[0] = '\0';
    if (format)
        std::vsnprintf(buffer, sizeof buffer, format, args);
}

} // namespace

void SetLogPath(const std::string& path)
{
    std::lock_guard lock(LogMutex());
    LogPath() = path;
}

const std::string& GetLogPath() { return LogPath(); }

std::string OldLogPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".old";
    return path.substr(0, dot) + ".old" + path.substr(dot);
}

bool StartLog(const std::string& path, const char* firstLine)
{
    std::lock_guard lock(LogMutex());
    LogPath() = path;
    // A missing log (the first run) leaves the older copy as it is.
    std::rename(path.c_str(), OldLogPath(path).c_str());
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fputs(firstLine ? firstLine : "", file);
    std::fputc('\n', file);
    return std::fclose(file) == 0;
}

void Out_log(const char* format, ...)
{
    TraceScope trace("Out_log");
    if (!format)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);

    std::lock_guard lock(LogMutex());
    if (LogPath().empty())
        return;
    std::FILE* file = std::fopen(LogPath().c_str(), "a");
    if (!file)
        return;
    std::fputs(line, file);
    std::fputc('\n', file);
    std::fclose(file);
}

const char* FormatText(const char* format, ...)
{
    static char buffer[512];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    return buffer;
}

const char* FormatText2(const char* format, ...)
{
    static char buffer[512];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    return buffer;
}

const wchar_t* FormatWide(const wchar_t* format, ...)
{
    static wchar_t buffer[1024];
    va_list args;
    va_start(args, format);
    if (std::vswprintf(buffer, 1024, format ? format : L"", args) < 0)
        buffer[1023] = L'\0'; // too long: keep what was written, cut at the end
    va_end(args);
    return buffer;
}
