#pragma once
// One running instance per folder: a lock file in the folder (the game uses
// its profile folder), so any two processes that would write the files of
// that folder exclude each other. The lock is an fcntl record lock: it goes
// with the process (a dead process never blocks a start) and a forked child
// (a message box, for one) does not hold it.

#include <string>

namespace platform {

enum class InstanceClaim {
    Claimed,   // this process holds the lock now (or held it already)
    Unchecked, // no lock could be made here (the reason says why): run without one
    Raised,    // another process holds it and was asked to bring its window forward
    Held,      // another process holds it and could not be asked (the reason says why)
};

// Takes the lock file "<name>.lock" in the folder.
InstanceClaim ClaimSingleInstance(const std::string& folder, const char* name, std::string& reason);
// Gives the lock back (the process's exit does the same).
void ReleaseSingleInstance();
// Answers and clears whether another start asked this process to come
// forward; the window queue asks this while it pumps events.
bool TakeRaiseRequest();

} // namespace platform
