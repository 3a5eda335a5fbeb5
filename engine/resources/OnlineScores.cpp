#include "engine/resources/OnlineScores.h"

// Stand-in until the score client lands: no requests.
void OnlineScores::Update() {}
