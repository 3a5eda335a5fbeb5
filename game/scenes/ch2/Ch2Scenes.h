#pragma once
// Every scene class of chapter 2, for the scene factory.

#include "game/scenes/ch2/qhAdvCh2_Back.h"
#include "game/scenes/ch2/qhAdvCh2_Door.h"
#include "game/scenes/ch2/qhAdvCh2_Gate.h"
#include "game/scenes/ch2/qhAdvCh2_ManorFront.h"
#include "game/scenes/ch2/qhAdvCh2_TankZoom.h"
#include "game/scenes/ch2/qhAdvCh2_Workshop.h"
#include "game/scenes/ch2/qhAdvCh3_CarHO.h"
#include "game/scenes/ch2/qhAdvCh3_ManorHO.h"
