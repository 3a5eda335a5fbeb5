#pragma once
// The decoded-image buffer every image decoder produces, the entry that picks
// a decoder by file name, and the texture size rule.

#include <cstdint>
#include <memory>

// Width x height pixels, rows top down, no gap between rows; each pixel one
// 32-bit word 0xAARRGGBB (bytes blue, green, red, alpha in memory).
struct DecodedImage {
    std::unique_ptr<std::uint32_t[]> pixels;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // the file's nominal depth, for information only

    bool IsValid() const { return pixels != nullptr; }
};

// The largest image a decoder accepts: 16384 pixels a side and 64 Mi pixels
// in all. Anything larger fails before a buffer is allocated.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 26;
bool IsImageSizeAllowed(std::int64_t width, std::int64_t height);

// An empty image of the given size (all pixels 0), or none when the size is
// not allowed or the allocation fails.
DecodedImage MakeDecodedImage(std::int64_t width, std::int64_t height, int bitsPerPixel);

// The smallest power of two that is at least n and at least 32.
int NextPowerOfTwo(int n);

// Opens `name` with FileOpen and decodes it by the first of ".tga", ".dds",
// ".png", ".jpg", ".psd" found in the name. For a ".jpg" that decodes, the
// file named like it with ".gif" in place of its first ".jpg" (and all that
// follows) gives the alpha channel when it exists and `readAlphaCompanion`
// is set. An invalid image when the file is missing or does not decode.
DecodedImage DecodeImageFile(const char* name, bool readAlphaCompanion = true);
