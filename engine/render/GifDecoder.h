#pragma once
// GIF images as the alpha channel of another image: the first frame's colour
// indices are turned into alpha bytes of a buffer that is already decoded.

#include "engine/resources/File.h"

#include <cstdint>

// The file's logical screen must be width x height, and the first frame must
// fit in it. For each frame pixel the target's alpha byte receives the red
// (channel 0), green (1) or blue (2) component of its colour, or 0 for any
// other channel; a pixel of the transparent colour becomes 0 altogether,
// and a colour the file's table does not hold counts as black. A frame whose
// codes start wider than 9 bits (colours past 8 bits) is refused.
// Answers the target when a frame was decoded, null otherwise (and then the
// target is untouched). A frame cut short leaves the rest of the target as
// it was.
std::uint32_t* DecodeGif(FileHandle file, int width, int height, std::uint32_t* target, int channel);
