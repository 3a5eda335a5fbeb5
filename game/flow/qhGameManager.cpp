#include "game/flow/qhGameManager.h"

const CursorRow CursorTable[kCursorCount] = {
    {"Cursor", 102},    {"Cursor_use", 103},   {"Cursor_zoom", 104},    {"Cursor_take", 105},
    {"ArrowDown", 106}, {"ArrowLeftUp", 107},  {"ArrowRightUp", 108},   {"ArrowUp", 101},
};

qhGameManager::qhGameManager() = default;

qhGameManager::~qhGameManager() = default;
