/*
 * Fills one process-wide table of driver entry points by name and hands it out read-only.
 * LoadFunctions has to run with a context current before anything calls through Get, since the
 * pointers start out null. A later load overwrites the same table, so it holds the pointers of the
 * latest one.
 */
#include "platform/gfx/GlFunctions.h"

#include <SDL.h>

namespace platform::gl {

namespace {

Functions table;

template <typename F>
bool Load(F& slot, const char* name, const char** missing)
{
    slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    // Later failures find the name already set, so the first one stays; a null missing skips the
    // reporting.
    if (!slot && missing && !*missing)
        *missing = name;
    return slot != nullptr;
}

} // namespace

bool LoadFunctions(const char** missing)
{
    if (missing)
        *missing = nullptr;
    bool ok = true;
    // &= does not short-circuit: after a failure the remaining entries are still looked up, so a
    // false result can leave a partly filled table.
    ok &= Load(table.GenBuffers, "glGenBuffers", missing);
    ok &= Load(table.DeleteBuffers, "glDeleteBuffers", missing);
    ok &= Load(table.BindBuffer, "glBindBuffer", missing);
    ok &= Load(table.BufferData, "glBufferData", missing);
    ok &= Load(table.BufferSubData, "glBufferSubData", missing);
    ok &= Load(table.GenFramebuffers, "glGenFramebuffers", missing);
    ok &= Load(table.DeleteFramebuffers, "glDeleteFramebuffers", missing);
    ok &= Load(table.BindFramebuffer, "glBindFramebuffer", missing);
    ok &= Load(table.FramebufferTexture2D, "glFramebufferTexture2D", missing);
    ok &= Load(table.CheckFramebufferStatus, "glCheckFramebufferStatus", missing);
    ok &= Load(table.GenRenderbuffers, "glGenRenderbuffers", missing);
    ok &= Load(table.DeleteRenderbuffers, "glDeleteRenderbuffers", missing);
    ok &= Load(table.BindRenderbuffer, "glBindRenderbuffer", missing);
    ok &= Load(table.RenderbufferStorage, "glRenderbufferStorage", missing);
    ok &= Load(table.FramebufferRenderbuffer, "glFramebufferRenderbuffer", missing);
    ok &= Load(table.ActiveTexture, "glActiveTexture", missing);
    ok &= Load(table.ClientActiveTexture, "glClientActiveTexture", missing);
    ok &= Load(table.DrawRangeElements, "glDrawRangeElements", missing);
    return ok;
}

const Functions& Get()
{
    return table;
}

} // namespace platform::gl
