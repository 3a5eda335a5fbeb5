// sampleart OUT: draws the pictures and the fonts of the sample data set
// below OUT/Data (logos, backgrounds, the interface atlas, the font textures
// with their font documents (the plain one and the diary's struck one), the
// system cursors, and the textures the loading screen preloads).

#include "Canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string g_out;

bool Save(const Canvas& canvas, const std::string& name)
{
    fs::path path = fs::path(g_out) / name;
    fs::create_directories(path.parent_path());
    if (canvas.SavePng(path.string()))
        return true;
    std::fprintf(stderr, "sampleart: can't write %s\n", path.string().c_str());
    return false;
}

Canvas Logo(std::uint32_t top, std::uint32_t bottom, std::uint32_t mark, const std::string& title)
{
    Canvas c(800, 600);
    c.VerticalGradient(0, 0, 800, 600, top, bottom);
    c.Disc(400, 230, 110, mark);
    c.Disc(400, 230, 80, top);
    c.Text(400 - Canvas::TextWidth(title, 8) / 2, 400, title, 8, 0xFFFFFFFF);
    return c;
}

void Button(Canvas& c, int y, std::uint32_t top, std::uint32_t bottom, std::uint32_t border)
{
    c.VerticalGradient(0, y, 200, 50, top, bottom);
    c.Frame(0, y, 200, 50, border, 2);
}

// The interface atlas; the model documents name these rectangles.
Canvas Atlas()
{
    Canvas c(512, 512);
    Button(c, 0, 0xFF3A4A70, 0xFF1E2840, 0xFF8090B0);   // normal
    Button(c, 50, 0xFF5A78B8, 0xFF2E4478, 0xFFFFFFFF);  // hover
    Button(c, 100, 0xFF1E2840, 0xFF3A4A70, 0xFFFFE080); // pressed
    c.Fill(0, 150, 240, 36, 0xFFF0F0E8);                // edit box
    c.Frame(0, 150, 240, 36, 0xFF404040, 2);
    for (int x = 0; x < 400; ++x) // the progress bar: alpha rises left to right
        c.Fill(x, 200, 1, 24, (std::uint32_t(1 + x * 252 / 399) << 24) | (Lerp(0xFF20A040, 0xFFA0FF60, x / 399.0f) & 0xFFFFFF));
    c.Frame(0, 232, 408, 32, 0xFFC0C0C0, 2); // its frame
    for (int i = 0; i < 2; ++i) {            // check box, unchecked and checked
        c.Fill(256 + 32 * i, 0, 32, 32, 0xFFF0F0E8);
        c.Frame(256 + 32 * i, 0, 32, 32, 0xFF404040, 2);
    }
    for (int k = 6; k < 26; ++k) {
        c.Fill(288 + k, k, 3, 3, 0xFF208040);
        c.Fill(288 + 31 - k - 2, k, 3, 3, 0xFF208040);
    }
    c.VerticalGradient(320, 0, 16, 32, 0xFFFFE080, 0xFFC08020); // slider thumb
    c.Frame(320, 0, 16, 32, 0xFF402000);
    for (int y = 0; y < 20; ++y) // the cursor: an arrow
        for (int x = 0; x <= y / 2 + (y < 14 ? y / 2 : 0) && x < 14; ++x)
            c.Put(352 + x, y, x == 0 || x == y / 2 + (y < 14 ? y / 2 : 0) || y == 19 ? 0xFF000000 : 0xFFFFFFFF);
    return c;
}

Canvas Panel(int w, int h, std::uint32_t top, std::uint32_t bottom)
{
    Canvas c(w, h);
    c.VerticalGradient(0, 0, w, h, top, bottom);
    c.Frame(0, 0, w, h, 0xFFD0C090, 3);
    return c;
}

// A font texture: printable ASCII from 0x20, 16 letters a row in cells
// of 12 x 16, each letter 10 x 14 (the 5 x 7 pattern doubled). A struck
// font has a bar through the middle of every letter, the blank too, so that
// a line of text in it reads as crossed out.
bool Font(const std::string& name, bool struck)
{
    Canvas c(256, 128);
    const std::string texture = "Data/Fonts/" + name + ".png";
    std::ofstream doc(fs::path(g_out) / ("Data/Fonts/" + name + ".xml"));
    doc << "<Font texture=\"" << texture << "\" first=\"20\" last=\"7E\" dy=\"2\">\n";
    for (int code = 0x20; code <= 0x7E; ++code) {
        int i = code - 0x20, x = (i % 16) * 12 + 1, y = (i / 16) * 16 + 1;
        c.Text(x, y, std::string(1, char(code)), 2, 0xFFFFFFFF);
        if (struck)
            c.Fill(x, y + 6, 10, 2, 0xFFFFFFFF);
        doc << "  <Letter x=\"" << x << "\" y=\"" << y << "\" w=\"10\" h=\"14\" a=\"1\" c=\"1\"/>\n";
    }
    doc << "</Font>\n";
    return bool(doc) && Save(c, texture);
}

// Textures the loading screen preloads, so that its bar fills over a few
// frames: noise does not compress, which keeps decoding honest.
bool Fill(int index)
{
    Canvas c(512, 512);
    std::uint32_t state = 12345u + std::uint32_t(index) * 7919u;
    for (std::uint32_t& p : c.pixels) {
        state = state * 1664525u + 1013904223u;
        p = 0xFF000000u | (state >> 8);
    }
    char name[64];
    std::snprintf(name, sizeof(name), "Data/Images/fill_%02d.png", index);
    return Save(c, name);
}

// The system cursors, 32 x 32, one per row of the game's cursor table and
// named after its cursor model: white shapes with a black outline on a
// transparent ground. The game knows their hot spots.
constexpr int kCursorSize = 32;

Canvas CursorShape(bool (*inside)(int, int))
{
    Canvas c(kCursorSize, kCursorSize);
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1) ||
                              x == 0 || y == 0 || x == kCursorSize - 1 || y == kCursorSize - 1;
            c.Put(x, y, edge ? 0xFF000000 : 0xFFFFFFFF);
        }
    return c;
}

// Whether the pixel centre lies inside the polygon (even-odd rule).
bool InPolygon(int px, int py, std::initializer_list<std::pair<float, float>> points)
{
    const float x = float(px) + 0.5f, y = float(py) + 0.5f;
    bool inside = false;
    auto previous = *(points.end() - 1);
    for (const auto& point : points) {
        if ((point.second > y) != (previous.second > y) &&
            x < (previous.first - point.first) * (y - point.second) / (previous.second - point.second) + point.first)
            inside = !inside;
        previous = point;
    }
    return inside;
}

// The pointer: tip at (0, 0), pointing up and to the left.
bool InArrow(int x, int y)
{
    return InPolygon(x, y, {{0, 0}, {0, 22}, {5, 17}, {9, 26}, {13, 24}, {9, 16}, {16, 16}});
}

// An arrow along the column of x = 16, tip at the top row.
bool InUpArrow(int x, int y)
{
    const int dx = std::abs(x - 16);
    return (y >= 0 && y < 14 && dx <= y) || (y >= 14 && y < kCursorSize && dx <= 5);
}

// An arrow along the diagonal, tip at (0, 0).
bool InLeftUpArrow(int x, int y) { return x >= 0 && y >= 0 && (x + y < 16 || (std::abs(x - y) <= 4 && x + y < 58)); }

bool InDisc(int x, int y, int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

bool Cursors()
{
    struct Row {
        const char* name;
        bool (*inside)(int, int);
    };
    const Row rows[] = {
        {"Cursor", &InArrow},
        {"Cursor_use", // the pointer with a cog beside it
         [](int x, int y) {
             const int r2 = (x - 23) * (x - 23) + (y - 23) * (y - 23);
             const bool cog = r2 <= 64 && r2 >= 9;
             const bool tooth = (std::abs(x - 23) <= 1 && std::abs(y - 23) <= 10) ||
                                (std::abs(y - 23) <= 1 && std::abs(x - 23) <= 10);
             return InArrow(x, y) || cog || (tooth && r2 >= 9 && x < kCursorSize && y < kCursorSize);
         }},
        {"Cursor_zoom", // a lens centred on (12, 12) with its handle
         [](int x, int y) {
             const bool ring = InDisc(x, y, 12, 12, 11) && !InDisc(x, y, 12, 12, 7);
             const bool handle = x >= 19 && y >= 19 && x < 31 && y < 31 && std::abs(x - y) <= 3;
             return ring || handle;
         }},
        {"Cursor_take", // an open hand around (16, 16)
         [](int x, int y) {
             const bool palm = x >= 7 && x < 27 && y >= 14 && y < 30;
             bool finger = false;
             for (int f = 0; f < 4; ++f)
                 finger = finger || (x >= 7 + 5 * f && x < 11 + 5 * f && y >= 2 + (f == 0 || f == 3 ? 4 : 0) && y < 16);
             const bool thumb = x >= 1 && x < 8 && y >= 12 && y < 22;
             return palm || finger || thumb;
         }},
        {"ArrowDown", [](int x, int y) { return InUpArrow(x, kCursorSize - 1 - y); }},
        {"ArrowLeftUp", &InLeftUpArrow},
        {"ArrowRightUp", [](int x, int y) { return InLeftUpArrow(kCursorSize - 1 - x, y); }},
        {"ArrowUp", &InUpArrow},
    };
    for (const Row& row : rows)
        if (!Save(CursorShape(row.inside), std::string("Data/Cursors/") + row.name + ".png"))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sampleart OUT\n");
        return 2;
    }
    g_out = argv[1];
    fs::create_directories(fs::path(g_out) / "Data/Fonts");
    bool ok = Save(Logo(0xFF102040, 0xFF000010, 0xFFE0C040, "QUILL STUDIO"), "Data/Logos/studio.png") &&
              Save(Logo(0xFF401010, 0xFF100000, 0xFFF0F0F0, "HAVEN ENGINE"), "Data/Logos/engine.png") &&
              Save(Panel(800, 600, 0xFF203048, 0xFF080C14), "Data/Images/menu_back.png") &&
              Save(Panel(400, 320, 0xFF303850, 0xFF181C28), "Data/Images/options_back.png") &&
              Save(Panel(400, 200, 0xFF402830, 0xFF201418), "Data/Images/pause_back.png") &&
              Save(Atlas(), "Data/Images/ui.png") && Font("main", false) && Font("diary_line", true) &&
              Cursors();
    for (int i = 0; ok && i < 16; ++i)
        ok = Fill(i);
    return ok ? 0 : 1;
}
