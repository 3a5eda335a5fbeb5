#pragma once
// DDS images as the game stores them: 32-bit pixels right behind the header.

#include "engine/render/ImageDecoder.h"
#include "engine/resources/File.h"

// Reads the magic "DDS ", the 124-byte header (height at bytes 8-11, width
// at 12-15) and width x height 4-byte pixels taken as they stand. Fails on
// another magic, a size out of range or a file too short for its pixels.
DecodedImage DecodeDds(FileHandle file);
