/*
 * Stores what each call brought, for a test to read afterwards.
 */
#include "tests/support/RecordingLevel.h"

#include "engine/core/Mouse.h"

void RecordingLevel::RunPendingChange(bool blocked) { pendingChanges.push_back(blocked ? 1 : 0); }

void RecordingLevel::ReviewCommand(CommandRecord& record)
{
    // Negative means unset, so zero still counts as a delay.
    if (reviewDelay >= 0.0f)
        record.delay = reviewDelay;
    if (reviewTransition >= 0)
        record.transition = reviewTransition;
}

void RecordingLevel::Resume() { ++resumes; }

bool RecordingLevel::Update(float dt)
{
    if (log)
        log->push_back("level");
    // Noted before the base update runs.
    pressesSeen.push_back(Mouse::Instance()->WasPressed(0));
    return qhLevel::Update(dt);
}
