/*
 * Turns a named image file into a DecodedImage and holds the size rule and the allocation of its
 * pixels. DecodeImageFile opens the file, hands the handle to one decoder and closes it
 * afterwards. Failure has one form throughout: an image whose pixels are null.
 */
#include "engine/render/ImageDecoder.h"

#include "engine/render/DdsDecoder.h"
#include "engine/render/GifDecoder.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/PsdReader.h"
#include "engine/render/TgaDecoder.h"
#include "engine/resources/File.h"

#include <cstring>
#include <new>
#include <string>

bool IsImageSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

DecodedImage MakeDecodedImage(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    DecodedImage image;
    if (!IsImageSizeAllowed(width, height))
        return image;
    // The trailing parentheses zero the pixels, and nothrow turns a failed allocation into a null
    // pointer.
    image.pixels.reset(new (std::nothrow) std::uint32_t[std::size_t(width * height)]());
    if (!image.pixels)
        return image;
    image.width = int(width);
    image.height = int(height);
    image.bitsPerPixel = bitsPerPixel;
    return image;
}

int NextPowerOfTwo(int n)
{
    // For n = 40 the value goes 32, 64 and stops; the bound at 1 << 30 ends the doubling before
    // int would overflow.
    int value = 32;
    while (value < n && value < (1 << 30))
        value *= 2;
    return value;
}

namespace {

void ReadGifAlpha(const char* jpegName, DecodedImage& image)
{
    std::string gifName(jpegName);
    // The find succeeds because the caller got here by finding ".jpg" in the same name; otherwise
    // replace would throw.
    gifName.replace(gifName.find(".jpg"), std::string::npos, ".gif");
    FileHandle gif = FileOpen(gifName.c_str(), "rb");
    if (!gif)
        return;
    DecodeGif(gif, image.width, image.height, image.pixels.get(), 0);
    FileClose(gif);
}

} // namespace

DecodedImage DecodeImageFile(const char* name, bool readAlphaCompanion)
{
    DecodedImage image;
    if (!name)
        return image;
    FileHandle file = FileOpen(name, "rb");
    if (!file)
        return image;
    if (std::strstr(name, ".tga")) {
        image = DecodeTga(file);
    } else if (std::strstr(name, ".dds")) {
        image = DecodeDds(file);
    } else if (std::strstr(name, ".png")) {
        image = DecodePng(file);
    } else if (std::strstr(name, ".jpg")) {
        image = DecodeJpeg(file);
        if (image.IsValid() && readAlphaCompanion)
            ReadGifAlpha(name, image);
    } else if (std::strstr(name, ".psd")) {
        image = DecodePsd(file);
    }
    FileClose(file);
    return image;
}
