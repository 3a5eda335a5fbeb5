#pragma once
// An RGBA picture to draw on: filled rectangles, gradients, circles, text in
// the built-in 5 x 7 pixel letters, and PNG output.

#include <cstdint>
#include <string>
#include <vector>

struct Canvas {
    int width, height;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB

    Canvas(int w, int h, std::uint32_t fill = 0);

    void Put(int x, int y, std::uint32_t argb);
    void Fill(int x, int y, int w, int h, std::uint32_t argb);
    // A one-pixel frame of the colour inside the rectangle.
    void Frame(int x, int y, int w, int h, std::uint32_t argb, int thickness = 1);
    // Top colour to bottom colour.
    void VerticalGradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom);
    void Disc(int cx, int cy, int radius, std::uint32_t argb);
    // Text in the built-in letters, each pixel a scale x scale block.
    void Text(int x, int y, const std::string& text, int scale, std::uint32_t argb);
    static int TextWidth(const std::string& text, int scale);

    bool SavePng(const std::string& path) const;
};

// The 5 x 7 pattern of a printable ASCII character, one byte per row with
// bit 4 the leftmost column; null for characters without a pattern.
const std::uint8_t* GlyphRows(char c);

std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, float t);
