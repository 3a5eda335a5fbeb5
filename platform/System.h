#pragma once
// Operating-system services the engine needs: folders, clocks, sleeping,
// message boxes, debugger output, opening web addresses.

#include <cstdint>
#include <string>

namespace platform {

// The folder that holds the running executable, with a trailing '/'.
std::string ExecutableDir();
// Full path of the running executable.
std::string ExecutablePath();
// The user's documents folder (XDG documents directory, else $HOME);
// empty when neither can be found.
std::string DocumentsDir();
// Creates one folder; true when it exists afterwards.
bool CreateFolder(const std::string& path);
// Deletes a file; true on success.
bool DeleteFile(const std::string& path);
// Moves source over target in one step, once source is on the disk, so
// target is either the old or the new file after a crash; true on success.
bool ReplaceFile(const std::string& source, const std::string& target);
// Changes the working folder; true on success.
bool SetWorkingDir(const std::string& path);

// Milliseconds since the program was loaded (before main).
double MillisecondsSinceStart();
// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t Milliseconds();
// High-resolution counter and its ticks per second.
std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();
void SleepMs(unsigned milliseconds);

// A modal message box with an OK button.
void ShowMessageBox(const char* title, const char* text);
// Writes a line to the debugger output (standard error).
void DebugOutput(const char* text);
// Opens a web address in the user's browser; true when handed over.
bool OpenUrl(const char* url);
// From now on the process has the given time to end by itself; past it, it
// ends at once with the status (no destructors run). For the last steps of
// a shutdown whose player data is already saved.
void EndProcessAfter(unsigned milliseconds, int status);

} // namespace platform
