/*
 * Decodes a PNG from an open handle into 0xAARRGGBB pixels in two stages. ReadRows has libpng
 * bring the samples to 8 bits per channel and fills one block of rows; Convert then packs those
 * rows into a DecodedImage. Errors inside libpng jump back to ReadRows, so the raw buffers live in
 * PngRows, which DecodePng holds and frees whether or not ReadRows succeeded.
 */
#include "engine/render/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>

namespace {

void ReadFromFile(png_structp png, png_bytep data, png_size_t length)
{
    auto file = static_cast<FileHandle>(png_get_io_ptr(png));
    // png_error does not return: it reaches OnError, which jumps to the setjmp in ReadRows.
    if (FileRead(data, 1, length, file) != length)
        png_error(png, "file too short");
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// What libpng hands back; freed by the caller whatever happened.
struct PngRows {
    png_bytep block = nullptr;
    png_bytepp rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    int depth = 0;
};

// All libpng calls that may raise an error, behind one setjmp. Nothing with
// a destructor lives in this frame.
bool ReadRows(png_structp png, png_infop info, FileHandle file, PngRows& out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_read_fn(png, file, ReadFromFile);
    // DecodePng has already read the 8 signature bytes, so libpng must not expect them again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 width, height;
    int depth, colorType;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (depth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE && depth <= 8)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency becomes a fourth channel for palette and RGB images; grey ends up with two
    // channels, 16 bits a pixel, which Convert refuses.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    double fileGamma;
    // Without a gamma chunk the file counts as 0.45455, and 0.45455 times 2.2 is about 1, so the
    // samples stay as they are.
    if (!png_get_gAMA(png, info, &fileGamma))
        fileGamma = 0.45455;
    png_set_gamma(png, 2.2, fileGamma);

    // Applies the transformations requested above to info, so that the channel count and row size
    // read below describe the converted rows.
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (!IsImageSizeAllowed(width, height))
        return false;
    const int channels = png_get_channels(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    // An RGBA row 100 pixels wide must hold at least 400 bytes and at most 800; Convert's walk
    // along the row relies on the lower bound.
    if (rowBytes < png_size_t(width) * png_size_t(channels) * png_size_t(depth) / 8 || rowBytes > png_size_t(width) * 8)
        return false;
    out.block = static_cast<png_bytep>(std::malloc(rowBytes * height));
    out.rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (!out.block || !out.rows)
        return false;
    for (png_uint_32 y = 0; y < height; ++y)
        out.rows[y] = out.block + rowBytes * y;
    png_read_image(png, out.rows);
    png_read_end(png, nullptr);
    out.width = width;
    out.height = height;
    out.channels = channels;
    out.depth = depth;
    return true;
}

DecodedImage Convert(const PngRows& rows)
{
    // Bits per pixel: 8 is grey, 24 RGB, 32 RGBA. A grey sample of 0x40 becomes 0xFF404040.
    const int kind = rows.channels * rows.depth;
    if (kind != 8 && kind != 24 && kind != 32)
        return {};
    DecodedImage image = MakeDecodedImage(rows.width, rows.height, 32);
    if (!image.IsValid())
        return {};
    std::uint32_t* out = image.pixels.get();
    for (png_uint_32 y = 0; y < rows.height; ++y) {
        const png_byte* p = rows.rows[y];
        for (png_uint_32 x = 0; x < rows.width; ++x, p += rows.channels) {
            std::uint32_t r = p[0], g = p[0], b = p[0], a = 255;
            if (kind >= 24) {
                g = p[1];
                b = p[2];
            }
            if (kind == 32)
                a = p[3];
            *out++ = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return image;
}

} // namespace

DecodedImage DecodePng(FileHandle file)
{
    png_byte signature[8];
    if (!file || FileRead(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {};
    }
    PngRows rows;
    DecodedImage image;
    if (ReadRows(png, info, file, rows))
        image = Convert(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows.rows);
    std::free(rows.block);
    return image;
}
