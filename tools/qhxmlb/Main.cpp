// qhxmlb: converts an XML document to the binary ".xmlb" form, and dumps a
// binary document back as XML.
//
//   qhxmlb IN.xml OUT.xmlb   convert
//   qhxmlb -d IN.xmlb        write the document as XML to standard output
//
// Attribute values keep what the readers make of them: enumerated names
// ("blend", "flag", "align", "type", particle modes) are stored as the
// numbers the XML reader gives, "color" and other hexadecimal attributes as
// hex values, "true"/"false" as bools, plain integers as ints, decimal
// numbers of attributes read as numbers as floats, everything else as text.
// Attribute names are not stored; a dump names them from the table of the
// documents' attribute names and writes any other hash "hash_XXXXXXXX",
// which converts back to the same hash.

#include "AttributeNames.h"

#include "engine/resources/AttributeParsers.h"
#include "engine/resources/BinaryDocument.h"
#include "engine/resources/File.h"

#include <tinyxml.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Attributes the documents read as numbers (ints are typed whatever the name).
const std::set<std::string> kFloatNames = {
    "x", "y", "z", "nx", "ny", "nz", "tx", "ty", "tx1", "ty1", "t", "time", "delay", "delayout", "duration",
    "enable", "exposure", "scale", "rot", "rotation", "fps", "val", "volume", "pitch", "music_time",
    "music_volume", "size", "sizey", "delta", "friction", "influence", "intensity", "maxa", "time_offset",
    "vel_offset", "fader", "hold", "offset", "caption", "w", "h", "dx", "dy", "alpha", "speed", "angle",
};

// Picks the parser Choose applies to an attribute's text. Plain is the fallback: there the text
// itself decides between bool, int, float and string.
enum class Kind { Plain, Text, Hex, Blend, Flags, Align, Control, Color, ParticleMode };

// The text is filled in only for kString, where the offset isn't known until the Writer has placed
// the string. For the other types bits already holds the finished 32-bit value.
struct TypedValue {
    std::uint8_t type = xmlb::kString;
    std::uint32_t bits = 0;
    std::string text;
};

// The order of the tests matters: rules tied to an element come before those that look at the
// attribute alone. The "type" of a Spline must stay text, and would be parsed as a control type if
// the general test for "type" came first.
Kind KindOf(const std::string& element, const std::string& attr, const std::string& splineType)
{
    if (element == "Spline" && (attr == "type" || attr == "name" || attr == "ipol" || attr == "clrtype"))
        return Kind::Text;
    // What a Point's x means depends on the "type" of the Spline around it, passed in as
    // splineType. With other spline types x falls through to Plain and becomes a number if it
    // reads as one.
    if (element == "Point" && attr == "x") {
        if (splineType == "color" || splineType == "alpha")
            return Kind::Hex;
        if (splineType == "event" || splineType == "sound")
            return Kind::Text;
    }
    if (element == "Font" && (attr == "first" || attr == "last"))
        return Kind::Hex;
    if (attr == "blend") return Kind::Blend;
    if (attr == "flag") return Kind::Flags;
    if (attr == "align") return Kind::Align;
    if (attr == "type") return Kind::Control;
    // A Mesh's color is left to Plain, so a whole number there becomes an int, not a hex value.
    if (attr == "color" && element != "Mesh") return Kind::Color;
    if (attr == "velocity_type" || attr == "force_type" || attr == "influence_type")
        return Kind::ParticleMode;
    return Kind::Plain;
}

// KindOf sends three attribute names here, so the last branch stands for influence_type.
int ParticleMask(const std::string& attr)
{
    return attr == "velocity_type" ? particle_mode::kVelocityMask
           : attr == "force_type"  ? particle_mode::kForceMask
                                   : particle_mode::kInfluenceMask;
}

// A negative value wraps to its two's complement bits, and the dump casts it back: -1 is stored as
// FFFFFFFF.
TypedValue Integer(int value) { return TypedValue{xmlb::kInt, std::uint32_t(value), {}}; }

// An enumerated name: its number when the name is listed, else the text
// (which converts to 0 like an unlisted name).
TypedValue Enumerated(int parsed, const char* text)
{
    return parsed != 0 ? Integer(parsed) : TypedValue{xmlb::kString, 0, text};
}

// Settles the stored type of one attribute value. Enumerated and hex kinds return from the switch;
// a Plain value is tried as bool, int and float in that order, and whatever fits none is kept as
// text, so no value is rejected here.
TypedValue Choose(const std::string& element, const std::string& attr, const std::string& splineType,
                  const char* text)
{
    switch (KindOf(element, attr, splineType)) {
    case Kind::Text: return TypedValue{xmlb::kString, 0, text};
    case Kind::Hex: return TypedValue{xmlb::kHex, std::uint32_t(ParseHex(text)), {}};
    case Kind::Color: return TypedValue{xmlb::kHex, std::uint32_t(ParseHexColor(text)), {}};
    case Kind::Blend: return Enumerated(ParseBlendMode(text), text);
    case Kind::Flags: return Enumerated(ParseFlags(text), text);
    case Kind::Align: return Enumerated(ParseAlign(text), text);
    case Kind::Control: return Enumerated(ParseControlType(text), text);
    case Kind::ParticleMode: return Enumerated(ParseParticleMode(ParticleMask(attr), text), text);
    case Kind::Plain: break;
    }
    if (strcasecmp(text, "true") == 0 || strcasecmp(text, "false") == 0)
        return TypedValue{xmlb::kBool, ParseBool(text) ? 1u : 0u, {}};
    // An integer that prints back as the same text.
    char* end = nullptr;
    // Comparing with the printed number keeps spellings an int would lose. "12" becomes an int,
    // but "007" parses to 7, prints as "7" and so goes on to the tests below.
    long integer = std::strtol(text, &end, 10);
    if (*text && *end == 0 && integer >= INT32_MIN && integer <= INT32_MAX &&
        std::to_string(integer) == text)
        return Integer(int(integer));
    float number = 0.0f;
    // Decimals become floats just for the listed names: x="0.5" is a float, while name="0.5" stays
    // text. The whole text must be used up, so "0.5s" stays text too. from_chars ignores the
    // locale, so the decimal separator is always a point.
    if (kFloatNames.count(attr)) {
        auto result = std::from_chars(text, text + std::strlen(text), number);
        if (*text && result.ec == std::errc() && *result.ptr == 0) {
            TypedValue v{xmlb::kFloat, 0, {}};
            // Copies the bit pattern rather than converting the value: 1.0 is stored as 3F800000.
            std::memcpy(&v.bits, &number, 4);
            return v;
        }
    }
    return TypedValue{xmlb::kString, 0, text};
}

// Takes back the names Dump invents for unknown hashes. The length 13 is the five characters of
// "hash_" plus eight digits: "hash_0000002A" yields 2A, while "hash_2A" is hashed like an ordinary
// name.
std::uint32_t HashOf(const char* name)
{
    unsigned hash = 0;
    if (std::sscanf(name, "hash_%8X", &hash) == 1 && std::strlen(name) == 13)
        return hash;
    return xmlb::HashName(name);
}

// Lays out the binary document in one buffer: the magic, then a block of fixed-size records, then
// the zero-terminated strings. Records are filled in from the front through m_next while strings
// are appended at the back. Links are byte offsets from the start of the buffer, which stay valid
// when it grows.
class Writer {
public:
    explicit Writer(const TiXmlElement& root)
    {
        // The records are counted first because the strings begin right behind them. A root with
        // two attributes and one bare child needs four records.
        std::size_t records = Count(root);
        // The zero fill also covers the three bytes after an attribute's type byte, which are
        // never written later.
        m_out.assign(4 + records * xmlb::kRecordSize, 0);
        std::memcpy(m_out.data(), xmlb::kMagic, 4);
        // The root takes the first record, at offset 4; DumpFile starts reading there.
        m_next = 4;
        Element(root, "");
    }
    const std::vector<char>& Bytes() const { return m_out; }

private:
    // One record for each element and each attribute. This must match the Take calls in Element
    // exactly: with too few records, Take would run into the strings.
    static std::size_t Count(const TiXmlElement& e)
    {
        std::size_t n = 1;
        for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next())
            ++n;
        for (const TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement())
            n += Count(*c);
        return n;
    }

    // Overwrites four bytes already in the buffer, lowest byte first whatever the machine's byte
    // order. Int32 is its counterpart.
    void Put(std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_out[at + std::size_t(i)] = char(value >> (8 * i));
    }

    // Appends the text with its terminator and returns its offset. Equal strings are stored again
    // each time. The buffer may move here, so no pointer into it may be held across a call.
    std::uint32_t String(const std::string& text)
    {
        std::size_t at = m_out.size();
        m_out.insert(m_out.end(), text.begin(), text.end());
        m_out.push_back('\0');
        return std::uint32_t(at);
    }

    std::size_t Take()
    {
        std::size_t at = m_next;
        m_next += xmlb::kRecordSize;
        return at;
    }

    // Writes an element and its subtree and returns the record's offset. An element record holds
    // its first child at 0, next sibling at 4, first attribute at 8 and name at 12; an attribute
    // record holds the next attribute at 0, name hash at 4, type at 8 and value at 12.
    std::size_t Element(const TiXmlElement& e, const std::string& parentSplineType)
    {
        std::size_t at = Take();
        const std::string name = e.Value();
        Put(at, std::uint32_t(xmlb::kNone));
        Put(at + 4, std::uint32_t(xmlb::kNone));
        Put(at + 8, std::uint32_t(xmlb::kNone));
        Put(at + 12, String(name));
        // link is the place that must receive the next record's offset. With attributes A and B,
        // the element's slot 8 gets A and A's slot 0 gets B; B keeps kNone and ends the chain.
        std::size_t link = at + 8;
        for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next()) {
            std::size_t rec = Take();
            Put(link, std::uint32_t(rec));
            link = rec;
            TypedValue v = Choose(name, a->Name(), parentSplineType, a->Value());
            Put(rec, std::uint32_t(xmlb::kNone));
            Put(rec + 4, HashOf(a->Name()));
            m_out[rec + 8] = char(v.type);
            Put(rec + 12, v.type == xmlb::kString ? String(v.text) : v.bits);
        }
        const char* type = e.Attribute("type");
        // Only the direct children of a Spline see its type; any other element passes on an empty
        // one.
        std::string splineType = name == "Spline" && type ? type : "";
        link = at;
        for (const TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
            // The child's whole subtree is written before its next sibling, so siblings needn't be
            // adjacent and are reached through slot 4. The child sets that slot to kNone itself,
            // and it is patched only once another sibling follows.
            std::size_t child = Element(*c, splineType);
            Put(link, std::uint32_t(child));
            link = child + 4;
        }
        return at;
    }

    std::vector<char> m_out;
    std::size_t m_next = 0;
};

int Convert(const char* in, const char* out)
{
    TextFileBuffer buffer(in);
    TiXmlDocument doc;
    // The comma expression parses only after the buffer has proved valid. A document without a
    // root element is refused as well, since the Writer needs one.
    if (!buffer.IsValid() || (doc.Parse(buffer.GetData()), doc.Error()) || !doc.RootElement()) {
        std::fprintf(stderr, "qhxmlb: can't read %s\n", in);
        return 1;
    }
    Writer writer(*doc.RootElement());
    std::ofstream file(out, std::ios::binary);
    file.write(writer.Bytes().data(), std::streamsize(writer.Bytes().size()));
    if (!file) {
        std::fprintf(stderr, "qhxmlb: can't write %s\n", out);
        return 1;
    }
    return 0;
}

// Going through unsigned char prevents sign extension of bytes from 80 up. Four FF bytes give -1.
std::int32_t Int32(const char* data, std::size_t at)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data + at);
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

// Replaces markup characters such as & and the double quote by entities, so that a value can stand
// between quotes in the dump.
std::string Escaped(const char* text)
{
    std::string out;
    TiXmlBase::EncodeString(text, &out);
    return out;
}

// The XML text of a number stored for an enumerated attribute, so that the
// dump reads back to the same number.
std::string EnumeratedText(const std::string& attr, int value)
{
    struct Named {
        const char* name;
        int value;
    };
    static const Named flags[] = {
        {"DYNAMIC", 0x10},       {"B_NORMAL", 0x100},   {"B_ACTIVE", 0x200},     {"B_PRESSED", 0x400},
        {"B_DISABLED", 0x800},   {"B_CHECKED", 0x1000}, {"B_UNCHECKED", 0x2000}, {"A_ROTATION", 0x10000},
        {"A_POSITION", 0x20000}, {"A_SCALE", 0x40000},  {"A_ONCE", 0x80000},     {"A_RESET", 0x100000},
    };
    static const Named anchors[] = {{"LEFT", 1}, {"RIGHT", 2}, {"TOP", 4}, {"BOTTOM", 8}, {"EXPAND", 0x10}};
    // The position in the list is the stored number, so the order must not change; the same holds
    // for the controls below.
    static const char* const blends[] = {"NORMAL", "ADDITIVE", "WHITECOLOR", "COLOR", "BLACKCOLOR", "ALPHAREF", "LINE"};
    static const char* const controls[] = {"", "Button", "Checkbox", "Editbox", "Progress", "Sliderhor", "Particle", "Panel"};
    // Keyed by attribute first because a name's number depends on it: TANGENT is 2 for
    // velocity_type but 16 for force_type.
    static const std::map<std::string, std::map<int, const char*>> modes = {
        {"velocity_type", {{1, "NORMAL"}, {2, "TANGENT"}, {3, "CENTER"}}},
        {"force_type", {{16, "TANGENT"}, {32, "CENTER"}}},
        {"influence_type", {{256, "LINEAR"}, {512, "SQUARE"}, {768, "SQRT"}}},
    };
    // Joins the names of the set bits with '|', in table order: a flag value of 0x300 gives
    // "B_NORMAL|B_ACTIVE".
    auto join = [value](const Named* table, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            if (value & table[i].value)
                out += (out.empty() ? "" : "|") + std::string(table[i].name);
        return out;
    };
    if (attr == "blend") {
        // A common blend packs two numbers above its low byte: the first in the top byte, the
        // second in bits 16 to 23. With 5 and 6 there the text is "COMMON_05_6".
        if ((value & 0xFF) == blend::kCommon) {
            char text[32];
            std::snprintf(text, sizeof text, "COMMON_%02u_%u", unsigned(value) >> 24, (unsigned(value) >> 16) & 0xFF);
            return text;
        }
        return value >= 0 && value < 7 ? blends[value] : "";
    }
    if (attr == "flag")
        return join(flags, std::size(flags));
    if (attr == "align")
        return join(anchors, std::size(anchors));
    if (attr == "type")
        return value > 0 && value < 8 ? controls[value] : "";
    auto mode = modes.find(attr);
    if (mode != modes.end() && mode->second.count(value))
        return mode->second.at(value);
    // Ordinary integers end up here too, since Dump passes every int whose attribute name is
    // known.
    return std::to_string(value);
}

// Prints one element and, by recursion, its subtree, following the links Writer::Element lays
// down. It checks no offset itself, so the data must have passed the check in DumpFile.
void Dump(const char* data, std::int32_t at, int depth, const std::map<std::uint32_t, std::string>& names)
{
    std::string indent(std::size_t(depth) * 2, ' ');
    std::int32_t nameLink = Int32(data, std::size_t(at) + 12);
    std::string name = nameLink == xmlb::kNone ? "unnamed" : data + nameLink;
    std::printf("%s<%s", indent.c_str(), name.c_str());
    for (std::int32_t a = Int32(data, std::size_t(at) + 8); a != xmlb::kNone; a = Int32(data, std::size_t(a))) {
        std::uint32_t hash = std::uint32_t(Int32(data, std::size_t(a) + 4));
        std::uint32_t bits = std::uint32_t(Int32(data, std::size_t(a) + 12));
        auto known = names.find(hash);
        char hashed[16];
        std::snprintf(hashed, sizeof hashed, "hash_%08X", hash);
        std::string text;
        char number[64] = {};
        switch (std::uint8_t(data[a + 8])) {
        case xmlb::kFloat: {
            float f;
            // to_chars gives the shortest text that reads back to the same float, such as 0.1
            // rather than a long run of digits.
            std::memcpy(&f, &bits, 4);
            *std::to_chars(number, number + 63, f).ptr = 0;
            text = number;
            break;
        }
        case xmlb::kInt:
            text = known != names.end() ? EnumeratedText(known->second, std::int32_t(bits))
                                        : std::to_string(std::int32_t(bits));
            break;
        case xmlb::kHex: std::snprintf(number, sizeof number, "%08X", bits); text = number; break;
        case xmlb::kBool: text = bits ? "true" : "false"; break;
        case xmlb::kString: text = data + bits; break;
        // This continue belongs to the attribute loop: an attribute of another type is left out
        // and the chain goes on.
        default: continue;
        }
        std::printf(" %s=\"%s\"", known != names.end() ? known->second.c_str() : hashed, Escaped(text.c_str()).c_str());
    }
    std::int32_t child = Int32(data, std::size_t(at));
    if (child == xmlb::kNone) {
        std::printf("/>\n");
        return;
    }
    std::printf(">\n");
    for (; child != xmlb::kNone; child = Int32(data, std::size_t(child) + 4))
        Dump(data, child, depth + 1, names);
    std::printf("%s</%s>\n", indent.c_str(), name.c_str());
}

int DumpFile(const char* in)
{
    TextFileBuffer buffer(in);
    // The reader checks every record and link first; no loaders are
    // registered here, so this is a check and nothing else.
    BinDocumentLoad check(nullptr);
    if (!buffer.IsValid() || !check.LoadBuffer(buffer.GetData(), std::size_t(buffer.GetSize()))) {
        std::fprintf(stderr, "qhxmlb: %s is not a sound binary document\n", in);
        return 1;
    }
    std::map<std::uint32_t, std::string> names;
    // emplace keeps the first entry, so if two names shared a hash, the earlier one in the table
    // would be printed.
    for (const char* n : qhxmlb::kAttributeNames)
        names.emplace(xmlb::HashName(n), n);
    Dump(buffer.GetData(), 4, 0, names);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "-d") == 0)
        return DumpFile(argv[2]);
    // A leading '-' is never taken as an input path, so a mistyped option ends in the usage text
    // and exit code 2; failed work returns 1.
    if (argc == 3 && argv[1][0] != '-')
        return Convert(argv[1], argv[2]);
    std::fprintf(stderr, "usage: qhxmlb IN.xml OUT.xmlb | qhxmlb -d IN.xmlb\n");
    return 2;
}
