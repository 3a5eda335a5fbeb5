// samplegame OUT MAKEOGV DESCRIPTION...: writes the sample game that the
// description files declare below OUT (panel, model, sound and animation
// documents under OUT/Data/Gen, their pictures, tones and movies, the texts
// appended to OUT/Data/EN/texts.txt) and names the documents in
// OUT/Data/config.xml at its "samplegame" markers. See README.md.

#include "Description.h"

#include "../sampleart/Canvas.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace samplegame;

namespace {

// Set once by main from OUT before anything is written. Files are opened at g_out / relative,
// while the generated XML names the relative path alone, so the documents hold no trace of where
// OUT lies.
std::string g_out;

// Works byte by byte on raw text, so text that is already escaped is escaped again: "&lt;" becomes
// "&amp;lt;". The apostrophe is left as it is, which is enough because the attributes written here
// stand in double quotes.
std::string Xml(const std::string& text)
{
    std::string s;
    for (char c : text) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        default: s += c;
        }
    }
    return s;
}

// A file-name form of a node or panel name.
std::string FileName(const std::string& name)
{
    // Each byte is judged alone, so a letter of two UTF-8 bytes may become two underscores. The
    // cast is needed because isalnum is undefined for negative char values.
    std::string s;
    for (char c : name)
        s += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return s;
}

// Always eight digits with leading zeros, so the alpha byte is kept even when it is 0: 0x00202020
// gives "00202020".
std::string Hex(std::uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof(b), "%08X", v);
    return b;
}

// Creates missing folders first. The file is opened in binary mode because WAV data and UTF-16
// text also pass through here, and a newline conversion would change their bytes.
bool Write(const std::string& relative, const std::string& text)
{
    fs::path path = fs::path(g_out) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (out)
        return true;
    std::fprintf(stderr, "samplegame: can't write %s\n", path.string().c_str());
    return false;
}

// A picture of one colour is saved as one pixel: its sprite keeps its size,
// and the texture's edge, repeated beyond it, fills the sprite.
bool Save(const Canvas& c, const std::string& relative)
{
    fs::path path = fs::path(g_out) / relative;
    fs::create_directories(path.parent_path());
    // all_of is true for an empty list, so an empty canvas counts as uniform here; the emptiness
    // test in the next statement keeps front() from being called on it.
    const bool uniform = std::all_of(c.pixels.begin(), c.pixels.end(),
                                     [&c](std::uint32_t p) { return p == c.pixels.front(); });
    if ((uniform && !c.pixels.empty() ? Canvas(1, 1, c.pixels.front()) : c).SavePng(path.string()))
        return true;
    std::fprintf(stderr, "samplegame: can't write %s\n", path.string().c_str());
    return false;
}

bool Dark(std::uint32_t argb)
{
    int r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    // The weights 3, 6 and 1 add up to 10, so the sum runs from 0 to 2550 and alpha plays no part.
    // The default grey 0xFF808080 gives 1280 and takes dark ink; 0xFF202020 gives 320 and takes
    // light ink.
    return r * 3 + g * 6 + b < 1100;
}

// The colour of a dial digit: a test reads the digit at the top by it.
std::uint32_t DigitColour(const std::string& digit)
{
    static const std::uint32_t colours[10] = {0xFF808080, 0xFFFF4040, 0xFF40FF40, 0xFF4040FF, 0xFFFFFF40,
                                              0xFFFF40FF, 0xFF40FFFF, 0xFFFF9020, 0xFF9020FF, 0xFFFFFFFF};
    // Only the first character counts, so "12" gets the colour of 1. An empty text or a character
    // that is no digit falls back to the first colour.
    int d = digit.empty() ? 0 : (digit[0] - '0');
    return colours[(d >= 0 && d <= 9) ? d : 0];
}

// A label centred in a rectangle, in the largest letter size that fits,
// broken into lines at blanks when it does not fit on one.
void Label(Canvas& c, int x, int y, int w, int h, const std::string& text, std::uint32_t ink)
{
    if (text.empty())
        return;
    // Each pass breaks the whole text anew for its letter size, since the line breaks of a larger
    // size don't hold for a smaller one. The pass that is accepted draws the text and returns.
    for (int scale = 3; scale >= 1; --scale) {
        std::vector<std::string> lines;
        std::istringstream words(text);
        std::string word, line;
        bool fits = true;
        while (words >> word) {
            std::string joined = line.empty() ? word : line + " " + word;
            // Two pixels are kept free on either side, hence the 4. Blanks are joined as one,
            // because the stream skips any run of them between words.
            if (Canvas::TextWidth(joined, scale) <= w - 4) {
                line = joined;
            } else {
                if (!line.empty())
                    lines.push_back(line);
                line = word;
                // A single word wider than the rectangle can't be broken, so it rules out this
                // size even when the height would do.
                if (Canvas::TextWidth(word, scale) > w - 4)
                    fits = false;
            }
        }
        if (!line.empty())
            lines.push_back(line);
        // A line takes 9 pixels per scale step. Two lines in a height of 30 need 36 at scale 2,
        // more than the 28 allowed, so scale 1 is taken with 18 and the text starts 6 pixels down.
        int lh = 9 * scale, total = int(lines.size()) * lh;
        // Scale 1 is accepted whether it fits or not, so a label that is not blank is always
        // drawn; one that is too tall runs over the top and bottom edges alike.
        if ((!fits || total > h - 2) && scale > 1)
            continue;
        int ty = y + (h - total) / 2;
        for (const std::string& l : lines) {
            c.Text(x + (w - Canvas::TextWidth(l, scale)) / 2, ty, l, scale, ink);
            ty += lh;
        }
        return;
    }
}

// The name a picture carries when its description gives it no label of its
// own. A hollow frame marks what lies inside it (a highlight, a zoom's
// border), so it carries none: its name would be written across that.
std::string DefaultLabel(const std::string& name, const std::string& shape)
{
    return shape == "frame" ? std::string() : name;
}

// A flat picture: the colour, a darker frame and the label.
Canvas Picture(int w, int h, std::uint32_t colour, const std::string& label, const std::string& shape = "rect")
{
    // A size of 0 or less still gives a canvas of one pixel, so there is always something to save.
    Canvas c(std::max(1, w), std::max(1, h));
    std::uint32_t frame = Lerp(colour, 0xFF000000, 0.5f) | 0xFF000000;
    if (shape == "disc") {
        // The dark disc is drawn first and the coloured one, 2 pixels smaller in radius, over it;
        // what stays visible of the first is the rim.
        c.Disc(w / 2, h / 2, std::min(w, h) / 2, frame);
        c.Disc(w / 2, h / 2, std::min(w, h) / 2 - 2, colour);
    } else if (shape == "frame") {
        c.Frame(0, 0, w, h, colour, 3);
    } else {
        c.Fill(0, 0, w, h, colour);
        // The frame is an eighth of the shorter side, held between 1 and 2 pixels: a side of 10
        // gives 1, a side of 16 or more gives 2.
        c.Frame(0, 0, w, h, frame, std::min(2, std::max(1, std::min(w, h) / 8)));
    }
    Label(c, 0, 0, w, h, label, Dark(colour) ? 0xFFFFFFFF : 0xFF000000);
    return c;
}

// A dial: a disc with the digits of the list around it, the first at the
// top and the others following clockwise at equal steps, each on a sector
// of its own colour (so a test can tell the digit at the top by its colour).
Canvas Dial(int size, std::uint32_t colour, const std::string& digits)
{
    // The dial is square; WriteControl passes the control's width as the size and the height plays
    // no part in the picture.
    Canvas c(size, size);
    std::vector<std::string> list;
    std::stringstream in(digits);
    for (std::string d; std::getline(in, d, ',');)
        list.push_back(d);
    int r = size / 2;
    c.Disc(r, r, r, Lerp(colour, 0xFF000000, 0.5f));
    c.Disc(r, r, r - 2, colour);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The angle counts from the top, so x goes with the sine and y with the negative cosine.
        // With size 100 and four digits, the second has a = pi/2 and lands at (84, 50), the
        // right-hand side. An empty list never reaches the division.
        double a = 2 * 3.14159265358979 * double(i) / double(list.size());
        // The digit discs have a radius of 12 and their centres lie at r - 16, so they reach r - 4
        // and stay 2 pixels inside the coloured disc of radius r - 2.
        int x = r + int(std::lround(std::sin(a) * (r - 16))), y = r - int(std::lround(std::cos(a) * (r - 16)));
        c.Disc(x, y, 12, DigitColour(list[i]));
        c.Text(x - Canvas::TextWidth(list[i], 2) / 2, y - 7, list[i], 2, 0xFF000000);
    }
    return c;
}

// Dashes are six pixels long with gaps of six: offsets 0 to 5 are drawn, 6 to 11 left out, and so
// on from the left and top edges. The lines are 2 pixels thick and lie inside the rectangle.
void DashedFrame(Canvas& c, int x, int y, int w, int h, std::uint32_t ink)
{
    for (int i = 0; i < w; ++i)
        if ((i / 6) % 2 == 0) {
            c.Fill(x + i, y, 1, 2, ink);
            c.Fill(x + i, y + h - 2, 1, 2, ink);
        }
    for (int i = 0; i < h; ++i)
        if ((i / 6) % 2 == 0) {
            c.Fill(x, y + i, 2, 1, ink);
            c.Fill(x + w - 2, y + i, 2, 1, ink);
        }
}

// Every attribute starts with a blank, so the result can be put straight behind a tag name or
// another attribute, and an empty list adds nothing. Values are escaped, keys are written as they
// stand. The type needs its namespace here because this function has the same name.
std::string Attributes(const samplegame::Attributes& attributes, const std::set<std::string>& skip = {})
{
    std::string s;
    for (auto& [key, value] : attributes)
        if (!skip.count(key))
            s += " " + key + "=\"" + Xml(value) + "\"";
    return s;
}

// The first entry wins when a key is repeated. The fallback is for a missing key only: a key
// written with an empty value gives the empty text.
std::string Lookup(const samplegame::Attributes& attributes, const std::string& key, const std::string& fallback = "")
{
    for (auto& [k, v] : attributes)
        if (k == key)
            return v;
    return fallback;
}

// What the writer collects for one run: the documents' texts and the
// pictures that are drawn.
struct Output {
    // The Write functions append elements without a root; main wraps each stream in its root
    // element once everything has been collected.
    std::ostringstream models, panels, sounds, anims;
    // Once false it stays false. Callers write "call && ok" with the call on the left, so that the
    // remaining files are still written and their errors reported after one has failed.
    bool ok = true;
};

// Keys that WriteControl keeps off the PanelControl element. TextElement reads font, align,
// tcolor, tx and ty from them and writes them on the Text element instead.
const std::set<std::string> kTextKeys = {"font", "align", "tcolor", "tx", "ty", "pixels"};

// A picture or button shows its label in the font (rather than drawn on
// its picture) when the label is a text id or a font is named.
bool ShowsText(const Control& c)
{
    return (!c.label.empty() && c.label[0] == '$') || !Lookup(c.attributes, "font").empty();
}

// Returns a finished element, so the caller prints it without escaping it again. The font falls
// back to "main" and the alignment to what suits the kind of control; colour and position are
// written only when given.
std::string TextElement(const Control& c, const std::string& text, const std::string& defaultAlign)
{
    std::string s = "<Text text=\"" + Xml(text) + "\" font=\"" + Xml(Lookup(c.attributes, "font", "main")) +
                    "\" align=\"" + Xml(Lookup(c.attributes, "align", defaultAlign)) + "\"";
    if (std::string colour = Lookup(c.attributes, "tcolor"); !colour.empty())
        s += " color=\"" + colour + "\"";
    if (std::string tx = Lookup(c.attributes, "tx"); !tx.empty())
        s += " x=\"" + tx + "\"";
    if (std::string ty = Lookup(c.attributes, "ty"); !ty.empty())
        s += " y=\"" + ty + "\"";
    return s + "/>";
}

// Adds the control's model to out.models, saves its picture where it has one, and nests its
// element in out.panels, calling itself for the children. The back canvas belongs to WritePanel
// and is null when the panel has no back; zones draw on it at any depth.
void WriteControl(Output& out, const Panel& panel, const Control& c, Canvas* back, const std::string& indent)
{
    std::string group = std::to_string(panel.group);
    // Controls of one name in one panel (the same item in several places)
    // get models and pictures of their own.
    static std::map<std::string, int> seen;
    // The counter is kept for the whole run. The first control of a name has no suffix and the
    // second gets "_2": a second "coin" in panel "shop" has the id g.shop.coin_2 and the picture
    // Data/Gen/shop/coin_2.png. Id and file share the suffix so that they stay together.
    int copy = seen[panel.name + "." + c.name]++;
    std::string suffix = copy ? "_" + std::to_string(copy + 1) : "";
    std::string base = "Data/Gen/" + FileName(panel.name) + "/" + FileName(c.name) + suffix;
    std::string id = "g." + panel.name + "." + c.name + suffix;
    // Drawing order: the back at the bottom, then the controls in the order
    // of the description (children after their parents); "z=" sets it.
    static std::map<std::string, int> ordinal;
    // Every control takes a number, the back included. With the back first in the panel, it has z
    // 0, the next control 11 and that one's first child 12, because a parent takes its number
    // before its children are visited.
    int order = ordinal[panel.name]++;
    std::string z = Lookup(c.attributes, "z", std::to_string(c.kind == "back" ? 0 : 10 + order));
    std::string type, model;
    std::string rect = "<Rect xmin=\"0\" ymin=\"0\" xmax=\"" + std::to_string(c.w) + "\" ymax=\"" +
                       std::to_string(c.h) + "\"/>";
    std::string text;
    if (c.kind == "back" || c.kind == "pic") {
        model = id;
        // The back picture is drawn after the walk over the controls, with the
        // zones marked on it; a picture is drawn here.
        std::string dial = Lookup(c.attributes, "dial");
        if (c.kind == "pic") {
            const std::string shape = Lookup(c.attributes, "shape", "rect");
            // A label starting with "$" is a text id that the Text element shows, so the picture
            // carries the control's name in its place.
            const std::string label = c.label.empty() || c.label[0] == '$' ? DefaultLabel(c.name, shape) : c.label;
            out.ok = Save(dial.empty() ? Picture(c.w, c.h, c.colour, label, shape) : Dial(c.w, c.colour, dial),
                          base + ".png") && out.ok;
        }
        // A centred picture turns about its middle: the control stands at
        // the centre and the sprite is shifted by half its size.
        // "dx=" and "dy=" shift the picture from the node's origin.
        bool centred = !Lookup(c.attributes, "centre").empty();
        // Any value of "centre" that isn't empty switches it on, and dx and dy are then ignored.
        // The division drops the fraction: a width of 65 gives -32.
        int dx = centred ? -c.w / 2 : std::atoi(Lookup(c.attributes, "dx", "0").c_str());
        int dy = centred ? -c.h / 2 : std::atoi(Lookup(c.attributes, "dy", "0").c_str());
        std::string shift;
        if (dx || dy) {
            shift = " dx=\"" + std::to_string(dx) + "\" dy=\"" + std::to_string(dy) + "\"";
            // The rectangle has to move with the sprite, or it would no longer cover the picture.
            // A centred picture of 64 x 32 gets dx -32 and dy -16, and a rectangle from (-32, -16)
            // to (32, 16).
            rect = "<Rect xmin=\"" + std::to_string(dx) + "\" ymin=\"" + std::to_string(dy) + "\" xmax=\"" +
                   std::to_string(dx + c.w) + "\" ymax=\"" + std::to_string(dy + c.h) + "\"/>";
        }
        out.models << "  <Model id=\"" << Xml(id) << "\">\n    <Sprite texture=\"" << base << ".png\" w=\"" << c.w
                   << "\" h=\"" << c.h << "\"" << shift << " sort=\"" << z << "\" txt_block=\"" << group
                   << "\"/>\n    " << rect
                   << "\n  </Model>\n";
        if (ShowsText(c))
            text = TextElement(c, c.label, "Center");
    } else if (c.kind == "zone") {
        model = id;
        // A zone's model is a bare rectangle with no sprite; the only visible sign of it is the
        // dashed frame and the label on the back picture, and without a back there is none.
        out.models << "  <Model id=\"" << Xml(id) << "\">\n    " << rect << "\n  </Model>\n";
        if (back) {
            DashedFrame(*back, c.x, c.y, c.w, c.h, 0xFFFFFF60);
            Label(*back, c.x + 2, c.y + 2, c.w - 4, std::min(c.h - 4, 30), c.label.empty() ? c.name : c.label,
                  0xFFFFFF60);
        }
    } else if (c.kind == "button") {
        type = "Button";
        model = id;
        // The three looks are stacked in one picture and each sprite picks its own with ty: a
        // button 40 high has a picture 120 high with the looks at 0, 40 and 80.
        Canvas atlas(c.w, c.h * 3);
        // Plain, lighter and darker, in the same order as the flags below. The index i ties look,
        // offset and flag together, so the two lists must be changed together.
        const std::uint32_t looks[3] = {c.colour, Lerp(c.colour, 0xFFFFFFFF, 0.35f), Lerp(c.colour, 0xFF000000, 0.35f)};
        for (int i = 0; i < 3; ++i) {
            atlas.VerticalGradient(0, c.h * i, c.w, c.h, looks[i], Lerp(looks[i], 0xFF000000, 0.3f));
            atlas.Frame(0, c.h * i, c.w, c.h, i == 1 ? 0xFFFFFFFF : 0xFF202020, 2);
            // A label shown in the font is left off the picture, or it would appear twice.
            if (!ShowsText(c))
                Label(atlas, 0, c.h * i, c.w, c.h, c.label, Dark(looks[i]) ? 0xFFFFFFFF : 0xFF000000);
        }
        out.ok = Save(atlas, base + ".png") && out.ok;
        const char* flags[3] = {"B_NORMAL|B_DISABLED", "B_ACTIVE", "B_PRESSED"};
        out.models << "  <Model id=\"" << Xml(id) << "\">\n";
        for (int i = 0; i < 3; ++i)
            out.models << "    <Sprite sort=\"" << z << "\" texture=\"" << base << ".png\" ty=\"" << c.h * i << "\" w=\"" << c.w
                       << "\" h=\"" << c.h << "\" flag=\"" << flags[i] << "\" txt_block=\"" << group << "\"/>\n";
        out.models << "    " << rect << "\n  </Model>\n";
        if (ShowsText(c))
            text = TextElement(c, c.label, "Center");
    } else if (c.kind == "text") {
        model = id;
        // A text has no picture: its rectangle carries its drawing order, so
        // the text lies over the pictures before it (a dialogue's paper).
        const std::string sorted = rect.substr(0, rect.size() - 2) + " sort=\"" + z + "\"/>";
        out.models << "  <Model id=\"" << Xml(id) << "\">\n    " << sorted << "\n  </Model>\n";
        text = TextElement(c, c.label, "Left");
    } else if (c.kind == "check") {
        // The model id is fixed for this kind, as it is for the slider, edit and progress kinds;
        // none of them adds a model to out.models or saves a picture.
        type = "Checkbox";
        model = "check_box";
    } else if (c.kind == "slider") {
        type = "Sliderhor";
        model = "slider_thumb";
    } else if (c.kind == "edit") {
        type = "Editbox";
        model = "edit_field";
        text = TextElement(c, c.label, "Left");
    } else if (c.kind == "progress") {
        type = "Progress";
        model = "progress_bar";
    } else if (c.kind == "particle") {
        type = "Particle";
        model = c.model;
    } else if (c.kind == "use") {
        // Borrows a model by its id, so nothing is drawn and no model is written. The label
        // therefore always becomes a Text element, with or without "$".
        model = c.model;
        if (!c.label.empty())
            text = TextElement(c, c.label, "Center");
    }
    // Actions make a Button of a control whose kind sets no type, such as a picture or a zone. The
    // "type=" attribute is looked at afterwards so that it overrides both.
    if (type.empty() && !c.actions.empty())
        type = "Button";
    if (std::string t = Lookup(c.attributes, "type"); !t.empty())
        type = t;
    out.panels << indent << "<PanelControl";
    if (!type.empty())
        out.panels << " type=\"" << type << "\"";
    out.panels << " name=\"" << Xml(c.name) << "\"";
    if (!model.empty())
        out.panels << " mdl_idx=\"" << Xml(model) << "\"";
    if (c.x || c.y)
        out.panels << " x=\"" << c.x << "\" y=\"" << c.y << "\"";
    // These keys have been used up above; all others go to the PanelControl element unchanged.
    std::set<std::string> skip = kTextKeys;
    skip.insert({"type", "dial", "centre", "z", "dx", "dy", "shape"});
    out.panels << Attributes(c.attributes, skip);
    bool inner = !text.empty() || !c.actions.empty() || !c.xml.empty() || !c.children.empty();
    if (!inner) {
        out.panels << "/>\n";
        return;
    }
    out.panels << ">\n";
    if (!text.empty())
        out.panels << indent << "  " << text << "\n";
    for (auto& [name, param] : c.actions) {
        out.panels << indent << "  <Action name=\"" << Xml(name) << "\"";
        if (!param.empty())
            out.panels << " param=\"" << Xml(param) << "\"";
        out.panels << "/>\n";
    }
    // Raw lines are copied without escaping and must be well-formed XML themselves.
    for (const std::string& raw : c.xml)
        out.panels << indent << "  " << raw << "\n";
    // The children go inside the parent's element and share the panel's back canvas.
    for (const Control& child : c.children)
        WriteControl(out, panel, child, back, indent + "  ");
    out.panels << indent << "</PanelControl>\n";
}

// The back picture is made in three steps whose order matters: background and title first, then
// the controls, whose zones are marked on the same canvas, and the saving last.
void WritePanel(Output& out, const Panel& panel)
{
    const Control* backControl = nullptr;
    // Only the panel's own controls are searched, not their children; of several backs the last is
    // used.
    for (const Control& c : panel.controls)
        if (c.kind == "back")
            backControl = &c;
    // Without a back this is a placeholder of one pixel that is neither drawn on nor saved.
    Canvas back(backControl ? backControl->w : 1, backControl ? backControl->h : 1);
    if (backControl) {
        back.VerticalGradient(0, 0, back.width, back.height, backControl->colour,
                              Lerp(backControl->colour, 0xFF000000, 0.45f));
        std::string title = backControl->label.empty() ? panel.name : backControl->label;
        back.Text(8, 6, title, 2, Dark(backControl->colour) ? 0xFFE0E0E0 : 0xFF202020);
    }
    out.panels << "  <Panel name=\"" << Xml(panel.name) << "\"" << Attributes(panel.attributes) << ">\n";
    for (const std::string& raw : panel.xml)
        out.panels << "    " << raw << "\n";
    for (const Control& c : panel.controls)
        WriteControl(out, panel, c, backControl ? &back : nullptr, "    ");
    out.panels << "  </Panel>\n";
    // The name is built as WriteControl builds the texture path of the back's model, so a change
    // to one needs the same change to the other.
    if (backControl)
        out.ok = Save(back, "Data/Gen/" + FileName(panel.name) + "/" + FileName(backControl->name) + ".png") && out.ok;
}

void WriteModel(Output& out, const StandaloneModel& m)
{
    // The archive finds names without regard to case: ids that differ only
    // in case get pictures of their own names.
    static std::set<std::string> used;
    std::string file = FileName(m.id), lower = file;
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // insert reports false when the name is taken, and a number is added until it goes in. With
    // "Coin" already there, "coin" becomes "coin_2". Only the file name changes; the model keeps
    // the id it was given.
    for (int n = 2; !used.insert(lower).second; ++n)
        lower = file + "_" + std::to_string(n), file = lower;
    std::string path = "Data/Gen/models/" + file + ".png";
    std::string label = m.label.empty() ? DefaultLabel(m.id, m.shape) : m.label;
    if (m.frames > 0) {
        // A frame animation: the pictures side by side, each with its number
        // (from "first=", 1 by default) and a bar that grows from frame to
        // frame.
        Canvas strip(m.w * m.frames, m.h);
        for (int i = 0; i < m.frames; ++i) {
            // The colour moves towards white, 40 per cent of the way at the last frame. The max
            // keeps a single frame from dividing by zero.
            Canvas frame = Picture(m.w, m.h, Lerp(m.colour, 0xFFFFFFFF, 0.4f * i / std::max(1, m.frames - 1)),
                                   label + " " + std::to_string(i + m.first), m.shape);
            // Multiplying before dividing keeps the steps even in whole numbers: with a width of
            // 44 and four frames the bar is 10, 20, 30 and 40 pixels long, reaching full length on
            // the last frame.
            frame.Fill(2, m.h - 6, (m.w - 4) * (i + 1) / m.frames, 4, 0xFF000000);
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x)
                    strip.Put(i * m.w + x, y, frame.pixels[std::size_t(y * m.w + x)]);
        }
        out.ok = Save(strip, path) && out.ok;
        // "sort" is taken off the Animation element and put on each sprite instead, with 100 as
        // the default.
        out.models << "  <Model id=\"" << Xml(m.id) << "\">\n    <Animation fps=\"" << m.fps << "\""
                   << Attributes(m.attributes, {"sort"}) << ">\n";
        const std::string sort = Lookup(m.attributes, "sort", "100");
        for (int i = 0; i < m.frames; ++i)
            out.models << "      <Sprite texture=\"" << path << "\" tx=\"" << i * m.w << "\" w=\"" << m.w << "\" h=\""
                       << m.h << "\" sort=\"" << sort << "\" txt_block=\"" << m.group << "\"/>\n";
        out.models << "    </Animation>\n    <Rect xmin=\"0\" ymin=\"0\" xmax=\"" << m.w << "\" ymax=\"" << m.h
                   << "\"/>\n  </Model>\n";
        return;
    }
    out.ok = Save(Picture(m.w, m.h, m.colour, label, m.shape), path) && out.ok;
    // The default sort is added only when the description has none, because Attributes writes the
    // given one and an attribute may not appear twice in an XML element.
    out.models << "  <Model id=\"" << Xml(m.id) << "\">\n    <Sprite texture=\"" << path << "\" w=\"" << m.w
               << "\" h=\"" << m.h << "\" txt_block=\"" << m.group << "\""
               << (Lookup(m.attributes, "sort").empty() ? " sort=\"100\"" : "") << Attributes(m.attributes)
               << "/>\n    <Rect xmin=\"0\" ymin=\"0\" xmax=\"" << m.w << "\" ymax=\"" << m.h << "\"/>\n  </Model>\n";
}

// Each animation becomes a document of its own; out.anims only collects the list of their paths.
// All tracks carry the animation's one time.
bool WriteAnimation(Output& out, const AnimationDesc& a)
{
    std::string path = "Data/Gen/anims/" + FileName(a.name) + ".xml";
    std::ostringstream doc;
    doc << "<Splines aniname=\"" << Xml(a.name) << "\"" << (a.loop ? " loop=\"true\"" : "") << ">\n";
    for (const Track& t : a.tracks) {
        doc << "  <Spline type=\"" << Xml(t.type) << "\" time=\"" << a.time << "\"" << Attributes(t.attributes)
            << ">\n";
        for (auto& [time, value] : t.points)
            doc << "    <Point t=\"" << time << "\" x=\"" << Xml(value) << "\"/>\n";
        doc << "  </Spline>\n";
    }
    doc << "</Splines>\n";
    out.anims << "  <Animation name=\"" << path << "\"/>\n";
    return Write(path, doc.str());
}

bool WriteTone(Output& out, const Tone& t)
{
    // One channel of 16-bit samples; the default 200 milliseconds give 4410 of them.
    const int rate = 22050, samples = rate * t.milliseconds / 1000;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        // The volume rises and falls over 10 milliseconds, about 220 samples, at the two ends, so
        // the tone doesn't start or stop with a click. A tone shorter than 20 milliseconds never
        // reaches full volume.
        double envelope = std::min(1.0, std::min(i, samples - i) / (rate * 0.01));
        auto v = std::int16_t(std::sin(2 * 3.14159265358979 * t.hertz * i / rate) * 9000 * envelope);
        data += char(v & 0xFF);
        data += char((v >> 8) & 0xFF);
    }
    // WAV numbers are stored low byte first, whatever the machine's own order: 8820, or 0x2274,
    // becomes 74 22 00 00.
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    // The 36 is what follows the RIFF size field besides the samples: 4 bytes for "WAVE", 24 for
    // the format chunk and 8 for the data chunk's header. The rate is doubled for bytes per second
    // because a sample has 2 bytes.
    std::string wav = "RIFF" + le32(36 + std::uint32_t(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                      le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(std::uint32_t(data.size())) +
                      data;
    std::string path = "Data/Sounds/gen/" + FileName(t.name) + ".wav";
    out.sounds << "  <Sound name=\"" << Xml(t.name) << "\" filename=\"" << path << "\"";
    if (!t.volume.empty())
        out.sounds << " volume=\"" << t.volume << "\"";
    out.sounds << "/>\n";
    return Write(path, wav);
}

// A movie panel: the Theora picture (made at 32 x 16 and scaled to the
// 800 x 450 of the letterbox), its caption, and the "exposure" button
// that the panel presses when the movie's time is up.
bool WriteMovie(Output& out, const Movie& m, const std::string& makeogv)
{
    std::string file = "Data/Movies/" + FileName(m.name) + ".ogv";
    // The outside program writes the movie itself, without passing through Write, so the folder
    // has to be made here.
    fs::create_directories(fs::path(g_out) / "Data/Movies");
    std::string command = "\"" + makeogv + "\" \"" + (fs::path(g_out) / file).string() + "\" " +
                          std::to_string(std::max(2, int(std::lround(m.seconds * 4))));
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "samplegame: %s failed\n", command.c_str());
        // Leaves before the model and panel are added, so no document names a movie that wasn't
        // made.
        return false;
    }
    std::string id = "g.movie." + m.name;
    out.models << "  <Model id=\"" << Xml(id) << "\">\n    <Sprite texture=\"" << file
               << "\" w=\"32\" h=\"16\" sort=\"-5\"/>\n  </Model>\n";
    out.models << "  <Model id=\"" << Xml(id) << ".caption\">\n    <Rect xmin=\"0\" ymin=\"0\" xmax=\"800\" ymax=\"60\"/>\n"
               << "  </Model>\n";
    // The scale factors fit the 32 x 16 sprite to the letterbox: 32 * 25 = 800 and 16 * 28.125 =
    // 450. The hidden button carries the movie's action.
    out.panels << "  <Panel name=\"" << Xml(m.name) << "\" exposure=\"" << m.seconds << "\" createFunc=\"video\">\n"
               << "    <PanelControl name=\"movie\" mdl_idx=\"" << Xml(id) << "\" sx=\"25\" sy=\"28.125\" color=\""
               << Hex(m.colour) << "\"/>\n"
               << "    <PanelControl name=\"caption\" mdl_idx=\"" << Xml(id) << ".caption\" y=\"195\">\n"
               << "      <Text text=\"" << Xml(m.caption) << "\" font=\"main\" align=\"Center\"/>\n"
               << "    </PanelControl>\n"
               << "    <PanelControl type=\"Button\" name=\"exposure\" hide=\"true\">\n"
               << "      <Action name=\"" << Xml(m.action) << "\"/>\n    </PanelControl>\n  </Panel>\n";
    return true;
}

// UTF-8 to UTF-16LE bytes.
std::string Utf16(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned c = static_cast<unsigned char>(s[i]);
        std::uint32_t code = c;
        // The first byte tells how many bytes follow, and the mask below keeps its payload: 0x1F,
        // 0x0F or 0x07 for one, two or three. E2 82 AC gives 2, then 0x82, then 0x20AC.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            code = c & (0x3F >> extra);
        // The bound stops at the end of the text, so a sequence cut short there is built from the
        // bytes that are present.
        for (int k = 1; k <= extra && i + std::size_t(k) < s.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(extra) + 1;
        if (code >= 0x10000) {
            // Codes above 0xFFFF need two units of 10 bits each: 0x1F600 less 0x10000 is 0xF600,
            // which gives D83D and DE00.
            code -= 0x10000;
            std::uint32_t hi = 0xD800 + (code >> 10), lo = 0xDC00 + (code & 0x3FF);
            out += {char(hi), char(hi >> 8), char(lo), char(lo >> 8)};
        } else {
            out += {char(code), char(code >> 8)};
        }
    }
    return out;
}

// Reads the whole file, adds one "key;text" line for each text and writes it all back. What is
// there already is kept, so a second run over the same folder adds the lines again.
bool AppendTexts(const Description& d)
{
    fs::path path = fs::path(g_out) / "Data/EN/texts.txt";
    std::string existing;
    {
        // The inner block closes this stream before Write opens the same file.
        std::ifstream in(path, std::ios::binary);
        existing.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (existing.empty())
        existing = "\xFF\xFE";
    // Makes sure the first new text starts on its own line. A newline is the two bytes 0A 00, and
    // its length is given because the literal would otherwise end at the zero.
    if (existing.size() >= 2 && existing.compare(existing.size() - 2, 2, std::string("\n\0", 2)) != 0)
        existing += Utf16("\n");
    for (auto& [key, text] : d.texts)
        existing += Utf16(key + ";" + text + "\n");
    return Write("Data/EN/texts.txt", existing);
}

// Puts the generated documents into the configuration at its markers.
bool UpdateConfig(const std::vector<std::string>& first, const std::vector<std::string>& panels)
{
    fs::path path = fs::path(g_out) / "Data/config.xml";
    std::ifstream in(path);
    std::string config((std::istreambuf_iterator<char>(in)), {});
    // Puts the lines in front of the marker and leaves the marker in place. Each line is followed
    // by a newline and two blanks, so the marker ends up indented as before.
    auto insert = [&config](const std::string& marker, const std::vector<std::string>& lines) {
        std::size_t at = config.find(marker);
        if (at == std::string::npos)
            return false;
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n  ";
        config.insert(at, text);
        return true;
    };
    // Both insertions work on the text in memory and the file is written only after both succeed,
    // so a missing marker leaves it untouched. A configuration that can't be read ends here too,
    // as an empty text has no markers.
    if (!insert("<!-- samplegame: documents -->", first) || !insert("<!-- samplegame: panels -->", panels)) {
        std::fprintf(stderr, "samplegame: %s has no samplegame markers\n", path.string().c_str());
        return false;
    }
    return Write("Data/config.xml", config);
}

} // namespace

int main(int argc, char** argv)
{
    // OUT and MAKEOGV are enough: without description files the documents are written with empty
    // roots.
    if (argc < 3) {
        std::fprintf(stderr, "usage: samplegame OUT MAKEOGV DESCRIPTION...\n");
        return 2;
    }
    g_out = argv[1];
    Description d;
    // All files are read into one description before anything is written, so an error in any of
    // them leaves OUT as it was.
    for (int i = 3; i < argc; ++i) {
        std::string error;
        if (!ReadDescription(argv[i], d, error)) {
            std::fprintf(stderr, "samplegame: %s\n", error.c_str());
            return 1;
        }
    }
    Output out;
    for (const AnimationDesc& a : d.animations)
        out.ok = WriteAnimation(out, a) && out.ok;
    for (const StandaloneModel& m : d.models)
        WriteModel(out, m);
    for (const Panel& p : d.panels)
        WritePanel(out, p);
    for (const Tone& t : d.tones)
        out.ok = WriteTone(out, t) && out.ok;
    // Movies add to the models and panels streams as well, so they must come before those
    // documents are written below.
    for (const Movie& m : d.movies)
        out.ok = WriteMovie(out, m, argv[2]) && out.ok;
    for (const RawDocument& doc : d.documents) {
        std::string text;
        for (const std::string& l : doc.lines)
            text += l + "\n";
        out.ok = Write(doc.path, text) && out.ok;
    }
    // The collected documents are written only now, when every stream is complete.
    out.ok = Write("Data/Gen/anims.xml", "<Animations>\n" + out.anims.str() + "</Animations>\n") && out.ok;
    out.ok = Write("Data/Gen/models.xml", "<Models>\n" + out.models.str() + "</Models>\n") && out.ok;
    out.ok = Write("Data/Gen/sounds.xml", "<Sounds>\n" + out.sounds.str() + "</Sounds>\n") && out.ok;
    out.ok = Write("Data/Gen/panels.xml", "<Panels>\n" + out.panels.str() + "</Panels>\n") && out.ok;
    // These go to the documents marker in this order, followed by the raw documents that are to be
    // loaded; the panels have a marker of their own.
    std::vector<std::string> first = {"<Animations name=\"Data/Gen/anims.xml\"/>",
                                      "<Data name=\"Data/Gen/models.xml\"/>", "<Data name=\"Data/Gen/sounds.xml\"/>"};
    for (const RawDocument& doc : d.documents)
        if (doc.load)
            first.push_back("<Data name=\"" + doc.path + "\"/>");
    // The configuration is changed only when the texts could be written. Earlier failures don't
    // prevent either step, since out.ok stands last, but they still make the exit code 1.
    out.ok = AppendTexts(d) && UpdateConfig(first, {"<Data name=\"Data/Gen/panels.xml\"/>"}) && out.ok;
    return out.ok ? 0 : 1;
}
