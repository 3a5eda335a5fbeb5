#pragma once
// PNG images through libpng.

#include "engine/render/ImageDecoder.h"
#include "engine/resources/File.h"

// Decodes grey, palette (with or without transparency), RGB and RGBA images
// of any bit depth to 8 bits per channel; bits per pixel is 32. Grey images
// with alpha, damaged files and images over the size limit fail.
DecodedImage DecodePng(FileHandle file);
