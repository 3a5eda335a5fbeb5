#pragma once
// Every scene class of chapter 5, for the scene factory.

#include "game/scenes/ch5/qhAdvCh5_Bathroom.h"
#include "game/scenes/ch5/qhAdvCh5_BoardZoom.h"
#include "game/scenes/ch5/qhAdvCh5_Corridor.h"
#include "game/scenes/ch5/qhAdvCh5_Entrance.h"
#include "game/scenes/ch5/qhAdvCh5_Exposition.h"
#include "game/scenes/ch5/qhAdvCh5_ExpositionLeft.h"
#include "game/scenes/ch5/qhAdvCh5_Hall.h"
#include "game/scenes/ch5/qhAdvCh5_Office.h"
#include "game/scenes/ch5/qhAdvCh5_StorageHO.h"
#include "game/scenes/ch5/qhAdvCh5_TableHO.h"
