#pragma once
// The log file and the small formatting helpers every part uses for messages.

#include <string>

// Where Out_log appends; set once the user folder is known.
void SetLogPath(const std::string& path);
const std::string& GetLogPath();
// A new log for this run at path, beginning with the line: the log of the
// previous run is kept as the one older copy (OldLogPath), replacing the
// copy before it. False when the new file cannot be created (lines are then
// dropped).
bool StartLog(const std::string& path, const char* firstLine);
// "NAME_log.old.txt" beside "NAME_log.txt": ".old" before the last ending.
std::string OldLogPath(const std::string& path);

// Appends one line of at most 511 characters (longer text is cut) and "\n".
// The file is opened and closed for every line; a line that cannot be
// written is dropped.
void Out_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formatted text in a static buffer of the function's own (511 characters),
// valid until the next call of the same function.
const char* FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* FormatText2(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for wide text (1023 characters); "%ls" formats a wide string.
const wchar_t* FormatWide(const wchar_t* format, ...);
