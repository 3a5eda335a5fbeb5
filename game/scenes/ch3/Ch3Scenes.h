#pragma once
// Every scene class of chapter 3, for the scene factory.

#include "game/scenes/ch3/qhAdvCh3_Cooler.h"
#include "game/scenes/ch3/qhAdvCh3_Dig.h"
#include "game/scenes/ch3/qhAdvCh3_DigZoom.h"
#include "game/scenes/ch3/qhAdvCh3_Lift.h"
#include "game/scenes/ch3/qhAdvCh3_Koridor1.h"
#include "game/scenes/ch3/qhAdvCh3_Koridor2.h"
#include "game/scenes/ch3/qhAdvCh3_Koridor3.h"
#include "game/scenes/ch3/qhAdvCh3_Koridor4.h"
#include "game/scenes/ch3/qhAdvCh3_Lockers.h"
#include "game/scenes/ch3/qhAdvCh3_LockersZoom.h"
#include "game/scenes/ch3/qhAdvCh3_Storage.h"
#include "game/scenes/ch3/qhAdvCh3_Tools.h"
#include "game/scenes/ch3/qhAdvCh3_Vent.h"
