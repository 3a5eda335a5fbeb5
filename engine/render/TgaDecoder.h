#pragma once
// TGA images: colour-mapped 8-bit, true-colour 16-, 24- and 32-bit, raw or
// run-length coded.

#include "engine/render/ImageDecoder.h"
#include "engine/resources/File.h"

// Decodes the file from its start; bits per pixel is the header's depth.
// Fails on a short or damaged file and on depths other than 8, 16, 24, 32.
DecodedImage DecodeTga(FileHandle file);
