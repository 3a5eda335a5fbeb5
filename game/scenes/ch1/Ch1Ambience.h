#pragma once
// The sound blocks that several chapter 1 scenes end their load with.

class qhAdventure;

namespace ch1 {

// Room1, RoomDoor, HouseDoor and Couch.
void UpstairsAmbience(qhAdventure& scene);
// Bath and Bathroom.
void BathAmbience(qhAdventure& scene);
// Seif1 and SeifFront.
void SafeAmbience(qhAdventure& scene);

} // namespace ch1
