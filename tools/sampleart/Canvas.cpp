/*
 * Draws into an in-memory array of 0xAARRGGBB pixels and writes the result out as a PNG. The
 * shapes and the text all end in Put, which clips to the picture, so callers may draw partly or
 * wholly outside it. Text takes its letters from GlyphRows, which turns the string patterns into
 * row bytes on first use and keeps them for later calls. Colours replace what was there, alpha
 * included; nothing is blended.
 */
#include "Canvas.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <map>

namespace {

// Letters drawn as 7 rows of 5 columns ('#' set).
const std::map<char, const char*>& Patterns()
{
    static const std::map<char, const char*> patterns = {
        {' ', ".....|.....|.....|.....|.....|.....|....."}, {'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.."},
        {'\'', "..#..|..#..|.....|.....|.....|.....|....."}, {'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#."},
        {')', ".#...|..#..|...#.|...#.|...#.|..#..|.#..."}, {',', ".....|.....|.....|.....|..#..|..#..|.#..."},
        {'-', ".....|.....|.....|#####|.....|.....|....."}, {'.', ".....|.....|.....|.....|.....|.....|..#.."},
        {'/', "....#|...#.|...#.|..#..|.#...|.#...|#...."}, {':', ".....|..#..|.....|.....|.....|..#..|....."},
        {'<', "...#.|..#..|.#...|#....|.#...|..#..|...#."}, {'>', ".#...|..#..|...#.|....#|...#.|..#..|.#..."},
        {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."}, {'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#.."},
        {'_', ".....|.....|.....|.....|.....|.....|#####"}, {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
        {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."}, {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
        {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."}, {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
        {'5', "#####|#....|####.|....#|....#|#...#|.###."}, {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
        {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."}, {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
        {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."}, {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
        {'B', "####.|#...#|#...#|####.|#...#|#...#|####."}, {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
        {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."}, {'E', "#####|#....|#....|####.|#....|#....|#####"},
        {'F', "#####|#....|#....|####.|#....|#....|#...."}, {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
        {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"}, {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
        {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."}, {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
        {'L', "#....|#....|#....|#....|#....|#....|#####"}, {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
        {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"}, {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
        {'P', "####.|#...#|#...#|####.|#....|#....|#...."}, {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
        {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"}, {'S', ".####|#....|#....|.###.|....#|....#|####."},
        {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."}, {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
        {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."}, {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
        {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"}, {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
        {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    };
    return patterns;
}

} // namespace

const std::uint8_t* GlyphRows(char c)
{
    static std::map<char, std::vector<std::uint8_t>> rows;
    // Lower-case letters share the upper-case shapes; the cast keeps a negative char from reaching
    // toupper, which is undefined for it.
    char key = char(std::toupper(static_cast<unsigned char>(c)));
    auto found = rows.find(key);
    if (found != rows.end())
        return found->second.data();
    auto pattern = Patterns().find(key);
    if (pattern == Patterns().end())
        return nullptr;
    std::vector<std::uint8_t> bits;
    std::uint8_t row = 0;
    int column = 0;
    for (const char* p = pattern->second;; ++p) {
        // The terminating zero closes the seventh row, which has no '|' after it, and only then
        // ends the loop.
        if (*p == '|' || *p == 0) {
            bits.push_back(row);
            row = 0;
            column = 0;
            if (*p == 0)
                break;
            continue;
        }
        // Column 0 sets bit 4 and column 4 sets bit 0, so ".###." becomes 0x08 + 0x04 + 0x02 =
        // 0x0E.
        if (*p == '#')
            row |= std::uint8_t(0x10 >> column);
        ++column;
    }
    // The pointer stays valid for later calls: map entries don't move when others are added, and
    // none is erased.
    return rows.emplace(key, bits).first->second.data();
}

// Mixes each of the four bytes separately, alpha too, rounding to nearest: 0x00 and 0xFF at t =
// 0.5 give 127.5 + 0.5 = 128, or 0x80. Keep t within 0 to 1, because a channel is not clamped and
// could spill into its neighbours.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= std::uint32_t(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

// The sizes are widened before multiplying, so the product is not computed in int; neither may be
// negative.
Canvas::Canvas(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}

void Canvas::Put(int x, int y, std::uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = argb;
}

// A width or height of zero or less draws nothing.
void Canvas::Fill(int x, int y, int w, int h, std::uint32_t argb)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Put(i, j, argb);
}

// Draws four bars that grow inwards and overlap at the corners. For a 200 x 50 frame at (0, 0)
// with thickness 2 they cover rows 0-1 and 48-49 and columns 0-1 and 198-199.
void Canvas::Frame(int x, int y, int w, int h, std::uint32_t argb, int thickness)
{
    Fill(x, y, w, thickness, argb);
    Fill(x, y + h - thickness, w, thickness, argb);
    Fill(x, y, thickness, h, argb);
    Fill(x + w - thickness, y, thickness, h, argb);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom)
{
    // Dividing by h - 1 gives the last row exactly the bottom colour; a single row takes the top
    // colour instead of dividing by zero.
    for (int j = 0; j < h; ++j)
        Fill(x, y + j, w, 1, Lerp(top, bottom, h > 1 ? float(j) / float(h - 1) : 0.0f));
}

// The centre pixel is counted in, so the disc is 2 * radius + 1 pixels across.
void Canvas::Disc(int cx, int cy, int radius, std::uint32_t argb)
{
    for (int j = -radius; j <= radius; ++j)
        for (int i = -radius; i <= radius; ++i)
            if (i * i + j * j <= radius * radius)
                Put(cx + i, cy + j, argb);
}

// Each letter takes five columns and a gap of one, and the gap after the last is dropped: 12
// letters at scale 8 give 12 * 48 - 8 = 568. An empty text gives -scale.
int Canvas::TextWidth(const std::string& text, int scale) { return int(text.size()) * 6 * scale - scale; }

void Canvas::Text(int x, int y, const std::string& text, int scale, std::uint32_t argb)
{
    for (char c : text) {
        if (const std::uint8_t* rows = GlyphRows(c))
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (rows[r] & (0x10 >> col))
                        Fill(x + col * scale, y + r * scale, scale, scale, argb);
        // A character without a pattern still advances, leaving a blank cell, so the drawn text
        // agrees with TextWidth.
        x += 6 * scale;
    }
}

bool Canvas::SavePng(const std::string& path) const
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero and leads
    // into the cleanup. Testing info first also covers a null png, whose jump buffer must not be
    // touched.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // PNG wants the bytes in the order R, G, B, A whatever the machine's byte order, so
            // 0xFF102040 is written as 10 20 40 FF.
            std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            row[std::size_t(x) * 4 + 0] = std::uint8_t(p >> 16);
            row[std::size_t(x) * 4 + 1] = std::uint8_t(p >> 8);
            row[std::size_t(x) * 4 + 2] = std::uint8_t(p);
            row[std::size_t(x) * 4 + 3] = std::uint8_t(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a failed close counts as a failed save.
    return std::fclose(file) == 0;
}
