#include "engine/core/TraceScope.h"

namespace {

// Plain per-thread storage: nothing to construct or destroy, so scopes opened
// in static destructors or on worker threads are always safe.
constexpr int kMaxDepth = 256;
thread_local const char* t_names[kMaxDepth];
thread_local int t_depth = 0;

} // namespace

TraceScope::TraceScope(const char* name) : m_name(name)
{
    if (t_depth < kMaxDepth)
        t_names[t_depth] = name;
    ++t_depth;
}

TraceScope::~TraceScope()
{
    if (t_depth > 0)
        --t_depth;
}

void TraceScope::Dump(std::string& out)
{
    int n = t_depth < kMaxDepth ? t_depth : kMaxDepth;
    for (int i = 0; i < n; ++i) {
        out += t_names[i] ? t_names[i] : "";
        out += '|';
    }
}

int TraceScope::Depth() { return t_depth; }
