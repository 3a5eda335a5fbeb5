#pragma once
// The sounds most chapter-1 scenes end their load script with: the rain
// and wind loops, the ambient sounds of the house and the storm.

class qhAdventure;

// The ambience of the scene's own name (chapter 1); nothing for a scene
// without one.
void AddCh1Ambience(qhAdventure& scene);
