#pragma once
// One running instance per program name: a lock file in the user's runtime
// folder ($XDG_RUNTIME_DIR, else /tmp) held for the life of the process.

namespace platform {

// True when this process now holds the lock for the name (or already held
// it). False when another process holds it; that process is then asked to
// bring its window forward.
bool ClaimSingleInstance(const char* name);
// Gives the lock back (the process's exit does the same).
void ReleaseSingleInstance();
// Answers and clears whether another start asked this process to come
// forward; the window queue asks this while it pumps events.
bool TakeRaiseRequest();

} // namespace platform
