#pragma once
// Every scene class of chapter 7, for the scene factory.

#include "game/scenes/ch7/qhAdvCh7_Box.h"
#include "game/scenes/ch7/qhAdvCh7_Coffeetable.h"
#include "game/scenes/ch7/qhAdvCh7_Elevator.h"
#include "game/scenes/ch7/qhAdvCh7_Entrance.h"
#include "game/scenes/ch7/qhAdvCh7_Lamp.h"
#include "game/scenes/ch7/qhAdvCh7_TableHO.h"
