#pragma once
// The sample game's content description: what one or more description files
// declare (panels and their controls, stand-alone models, animations, texts,
// sounds, movies), read line by line. See README.md beside this file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace samplegame {

// key=value attributes of a line, in the order they were written.
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct Control {
    std::string kind;   // back, pic, zone, button, check, slider, edit, text, progress, particle, use
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    std::uint32_t colour = 0xFF808080;
    std::string label;  // the text drawn on the picture or shown by the control
    std::string model;  // "use": the model id; "particle": the effect template
    std::vector<std::pair<std::string, std::string>> actions; // act=NAME[:PARAM]
    Attributes attributes;                                     // passed to the PanelControl element
    std::vector<std::string> xml;                              // raw lines inside the element
    std::vector<Control> children;
};

struct Panel {
    std::string name;
    int group = 0x200;
    Attributes attributes; // passed to the Panel element
    std::vector<Control> controls;
    std::vector<std::string> xml; // raw lines inside the Panel element
};

struct StandaloneModel {
    std::string id;
    int group = 0x200;
    int w = 0, h = 0;
    std::uint32_t colour = 0xFF808080;
    std::string label;
    std::string shape; // "rect" (default), "disc", "frame"
    int frames = 0;    // above 0: a frame animation of that many pictures
    int first = 1;     // the number the first of those pictures shows
    std::string fps = "8";
    Attributes attributes; // passed to the Sprite element
};

struct Track {
    std::string type;
    Attributes attributes;                                   // ipol, clrtype, name (target) ...
    std::vector<std::pair<std::string, std::string>> points; // t, x
};

struct AnimationDesc {
    std::string name;
    float time = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;
};

struct Tone {
    std::string name;
    int hertz = 440;
    int milliseconds = 200;
    std::string volume; // empty: the sound's default
};

struct Movie {
    std::string name;
    int group = 0x200;
    float seconds = 1.5f;
    std::uint32_t colour = 0xFF202020;
    std::string caption;
    std::string action = "OnVideoOver"; // what the end of the movie runs
};

// A document written as it is (particle effects, tutorials ...).
struct RawDocument {
    std::string path; // below the output folder, e.g. "Data/Particles/sparks.xml"
    bool load = true;  // named in the configuration, so it is read at start
    std::vector<std::string> lines;
};

struct Description {
    std::vector<Panel> panels;
    std::vector<StandaloneModel> models;
    std::vector<AnimationDesc> animations;
    std::vector<std::pair<std::string, std::string>> texts; // key without "$", text
    std::vector<Tone> tones;
    std::vector<Movie> movies;
    std::vector<RawDocument> documents;
};

// Reads one description file into the description; answers false with a
// message naming the file and line on the first error.
bool ReadDescription(const std::string& path, Description& into, std::string& error);

// The ARGB colour of a hex text ("FF336699", or "336699" for opaque).
bool ParseColour(const std::string& text, std::uint32_t& colour);

} // namespace samplegame
