#pragma once
// Every scene class of chapter 4, for the scene factory.

#include "game/scenes/ch4/qhAdvCh4_AtticHO.h"
#include "game/scenes/ch4/qhAdvCh4_Corridor.h"
#include "game/scenes/ch4/qhAdvCh4_Office.h"
#include "game/scenes/ch4/qhAdvCh4_Painting.h"
#include "game/scenes/ch4/qhAdvCh4_Seif.h"
#include "game/scenes/ch4/qhAdvCh4_Stairs.h"
#include "game/scenes/ch4/qhAdvCh4_Storage.h"
