#pragma once
// Writing a texture as an uncompressed 32-bit A8R8G8B8 DDS file: the magic
// "DDS ", a 124-byte header (height at header bytes 8-11, width at 12-15),
// then the texels row by row from the top, B, G, R, A bytes each.

#include "platform/gfx/Texture.h"

namespace platform {

inline constexpr int DdsHeaderSize = 124;

// false for a render target's texture, a locked texture or a file that
// cannot be written completely.
bool SaveTextureDds(const Texture& texture, const char* path);

} // namespace platform
