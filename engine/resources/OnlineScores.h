#pragma once
// The online high-score client.

#include "engine/core/Singleton.h"

class OnlineScores : public Singleton<OnlineScores> {
public:
    OnlineScores() = default;
    virtual ~OnlineScores() = default;

    // The main thread's per-frame poll of the running requests.
    void Update();
};
