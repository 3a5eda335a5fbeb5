#pragma once
// A level that records what the game manager asks of it: pending changes,
// resumes, the frames it saw, and the delay and transition it puts on the
// manager's commands when a test sets them.

#include "game/flow/qhLevel.h"
#include "game/flow/qhGameManager.h"

#include <string>
#include <vector>

struct RecordingLevel : qhLevel {
    std::vector<int> pendingChanges; // 1 block started, 0 ended
    float reviewDelay = -1.0f;
    int reviewTransition = -1;
    int resumes = 0;
    // What each frame's update saw: the log entry and whether the left
    // button had gone down this frame.
    std::vector<std::string>* log = nullptr;
    std::vector<bool> pressesSeen;

    void RunPendingChange(bool blocked) override;
    void ReviewCommand(CommandRecord& record) override;
    void Resume() override;
    bool Update(float dt) override;
};
