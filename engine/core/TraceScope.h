#pragma once
// A stack of the names of the engine functions being run, kept per thread.

#include <string>

class TraceScope {
public:
    explicit TraceScope(const char* name);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

    // Appends every name on this thread's stack, bottom first, each
    // followed by '|'.
    static void Dump(std::string& out);
    static int Depth();

private:
    [[maybe_unused]] const char* m_name;
};
