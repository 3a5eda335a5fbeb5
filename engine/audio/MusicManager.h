#pragma once
// Music by name in two cross-faded slots. The frame invokes the manager's
// callback record when a non-looping music has ended.
// Stand-in until the music code lands: nothing plays.

#include "engine/core/Callback.h"
#include "engine/core/Singleton.h"

class MusicManager : public Callback, public Singleton<MusicManager> {
public:
    MusicManager() = default;
    virtual ~MusicManager() = default;

    // Answers and clears whether a non-looping music has run out.
    bool TakeFinishedFlag() { return false; }
    void StopAll() {}
    void Resume() {}
};
