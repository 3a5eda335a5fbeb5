/*
 * Reads a binary document by walking its linked records in place, without building a tree of its
 * own. Load hands the file's bytes to LoadBuffer, which checks the header and starts the walk at
 * the root through a BinTree. Enter must accept an element before its name, links or view are
 * used, because the element getters follow offsets with no checks of their own. Those getters look
 * an attribute up by hash and convert its typed value on each call. Views and stored strings point
 * into the buffer, so it has to stay alive while they are used.
 */
#include "engine/resources/BinaryDocument.h"

#include "engine/core/Log.h"
#include "engine/resources/AttributeParsers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace xmlb {

std::uint32_t HashName(const char* name)
{
    // The mixing step runs for the terminating NUL too, so the test for the end comes after it.
    // Bytes are taken unsigned, which keeps the hash of characters above 127 the same whether char
    // is signed or not. Null hashes like "".
    std::uint32_t h = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name ? name : "");
    for (;; ++p) {
        h += *p;
        h -= (h << 13) | (h >> 19);
        if (*p == 0)
            return h;
    }
}

} // namespace xmlb

namespace {

std::int32_t ReadInt32(const char* data, std::size_t at)
{
    // Built byte by byte, lowest first, so neither the alignment of the offset nor the machine's
    // byte order matters: FF FF FF FF gives -1, the "none" link. The caller makes sure that four
    // bytes are there.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data + at);
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

// The shared buffer of the number-to-text conversions; the next one
// overwrites it.
char g_text[64];

// The walk's view of the records; checks each element and its attribute
// chain against the buffer before anything reads them.
class BinTree {
public:
    using Node = std::int64_t; // record offset, -1 for none

    BinTree(IDocumentLoad& document, const char* data, std::size_t size)
        : m_document(document), m_data(data), m_size(size), m_visited(size, false)
    {
    }

    bool Enter(Node node, int depth)
    {
        // The record is taken before any field is read, since the reads below rely on its 16 bytes
        // lying in the buffer. Child and sibling links are not looked at here; each is checked
        // when it is itself entered.
        if (!TakeRecord(node)) {
            Out_log("Binary document: bad or repeated element record at %lld", static_cast<long long>(node));
            return false;
        }
        std::int32_t name = ReadInt32(m_data, std::size_t(node) + 12);
        if (name != xmlb::kNone && !IsString(name)) {
            Out_log("Binary document: bad element name at %lld", static_cast<long long>(node));
            return false;
        }
        for (std::int32_t attr = ReadInt32(m_data, std::size_t(node) + 8); attr != xmlb::kNone;
             attr = ReadInt32(m_data, std::size_t(attr))) {
            if (!TakeRecord(attr)) {
                Out_log("Binary document: bad or repeated attribute record at %d", attr);
                return false;
            }
            // Only a string's value is an offset and needs checking; the other types hold the
            // value itself.
            if (std::uint8_t(m_data[attr + 8]) == xmlb::kString && !IsString(ReadInt32(m_data, std::size_t(attr) + 12))) {
                Out_log("Binary document: bad string at attribute %d", attr);
                return false;
            }
        }
        return true;
    }

    const char* Name(Node node) const
    {
        std::int32_t name = ReadInt32(m_data, std::size_t(node) + 12);
        return name == xmlb::kNone ? "" : m_data + name;
    }
    Node FirstChild(Node node) const { return ReadInt32(m_data, std::size_t(node)); }
    Node NextSibling(Node node) const { return ReadInt32(m_data, std::size_t(node) + 4); }
    bool IsNull(Node node) const { return node == xmlb::kNone; }
    BinElementLoad MakeView(Node node) const { return BinElementLoad(m_document, m_data, m_size, std::size_t(node)); }

private:
    bool TakeRecord(Node at)
    {
        // The order matters: the range tests keep the subtraction from wrapping and the index
        // inside m_visited. With 36 bytes, offset 20 passes (16 left) and 21 fails (15 left).
        // Refusing an offset taken before, as element or attribute, makes a looping chain end.
        if (at < 0 || std::size_t(at) > m_size || m_size - std::size_t(at) < xmlb::kRecordSize ||
            m_visited[std::size_t(at)])
            return false;
        m_visited[std::size_t(at)] = true;
        return true;
    }

    bool IsString(std::int32_t at) const
    {
        // The NUL must lie inside the buffer, so later string calls cannot run past its end.
        return at >= 0 && std::size_t(at) < m_size && std::memchr(m_data + at, 0, m_size - std::size_t(at));
    }

    IDocumentLoad& m_document;
    const char* m_data;
    std::size_t m_size;
    std::vector<bool> m_visited;
};

} // namespace

bool BinDocumentLoad::Load(const char* path)
{
    if (!BeginLoad(path))
        return false;
    Out_log("Loading bin:%s...", path ? path : "");
    m_file = std::make_unique<TextFileBuffer>(path);
    if (!m_file->IsValid())
        return false;
    // The size leaves out the "\n" and NUL that TextFileBuffer adds, so a string must end within
    // the file's own bytes.
    return LoadBuffer(m_file->GetData(), std::size_t(m_file->GetSize()));
}

bool BinDocumentLoad::LoadBuffer(const char* data, std::size_t size)
{
    // The least is 20 bytes: 4 of magic and the 16 of the root record.
    if (!data || size < sizeof(xmlb::kMagic) + xmlb::kRecordSize) {
        Out_log("Binary document: shorter than its header");
        return false;
    }
    if (std::memcmp(data, xmlb::kMagic, sizeof(xmlb::kMagic)) != 0)
        return false;
    BinTree tree(*this, data, size);
    WalkRoot(tree, BinTree::Node(sizeof(xmlb::kMagic)));
    return !HasError();
}

BinElementLoad::Value BinElementLoad::Find(const char* name) const
{
    std::uint32_t hash = xmlb::HashName(name);
    for (std::int32_t attr = ReadInt32(m_data, m_record + 8); attr != xmlb::kNone;
         attr = ReadInt32(m_data, std::size_t(attr))) {
        // The first match in the chain wins when a name is repeated. The bits are returned raw;
        // for a string they are an offset into m_data.
        if (std::uint32_t(ReadInt32(m_data, std::size_t(attr) + 4)) == hash)
            return Value{std::uint8_t(m_data[attr + 8]), std::uint32_t(ReadInt32(m_data, std::size_t(attr) + 12))};
    }
    return Value{};
}

namespace {

float AsFloat(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

int BinElementLoad::ToInt(const Value& value) const
{
    switch (value.type) {
    case xmlb::kFloat: {
        float f = AsFloat(value.bits);
        if (std::isnan(f))
            return 0;
        // Converting a float outside int's range is undefined, so both ends are clamped first. The
        // constant rounds to 2147483648.0f as a float, and the next float below it, 2147483520,
        // still fits. Inside the range the fraction is dropped: -3.7 gives -3.
        if (f >= 2147483647.0f)
            return 2147483647;
        if (f <= -2147483648.0f)
            return -2147483647 - 1;
        return int(f);
    }
    case xmlb::kInt:
    case xmlb::kHex: return int(value.bits);
    case xmlb::kBool: return value.bits != 0 ? 1 : 0;
    case xmlb::kString: return TextToInt(m_data + value.bits);
    default: return 0;
    }
}

int BinElementLoad::IntOf(const char* name, int absent) const
{
    Value value = Find(name);
    // The absent value stands only for a missing attribute or type byte 0; an unknown type goes
    // through ToInt and gives 0.
    return value.type == xmlb::kAbsent ? absent : ToInt(value);
}

// These expect the file to hold modes and flags as numbers already; text is read by TextToInt, not
// by the name parsers. A missing color is -1, as with ParseHexColor, so it differs from black, 0.
int BinElementLoad::GetBlend() const { return IntOf("blend", 0); }
int BinElementLoad::GetFlags() const { return IntOf("flag", 0); }
int BinElementLoad::GetColor() const { return IntOf("color", -1); }
int BinElementLoad::GetType() const { return IntOf("type", 0); }
int BinElementLoad::GetAlign() const { return IntOf("align", 0); }
int BinElementLoad::GetHex(const char* name) const { return IntOf(name, 0); }

math::vector2 BinElementLoad::GetPoint() const
{
    math::vector2 point;
    // GetFloat writes its output in every case, so a missing coordinate becomes 0.
    GetFloat("x", point.x);
    GetFloat("y", point.y);
    return point;
}

int BinElementLoad::GetParticleMode(int mask) const
{
    const char* name = ParticleModeAttribute(mask);
    return name ? IntOf(name, 0) : 0;
}

void BinElementLoad::GetInt(const char* name, int& out) const { out = IntOf(name, 0); }

void BinElementLoad::GetFloat(const char* name, float& out) const
{
    Value value = Find(name);
    switch (value.type) {
    case xmlb::kFloat: out = AsFloat(value.bits); break;
    case xmlb::kInt: out = float(std::int32_t(value.bits)); break;
    // Hex is unsigned where an int is signed: the bits FFFFFFFF give about 4294967296 here but -1
    // as an int.
    case xmlb::kHex: out = float(value.bits); break;
    case xmlb::kBool: out = value.bits != 0 ? 1.0f : 0.0f; break;
    case xmlb::kString: out = float(TextToDouble(m_data + value.bits)); break;
    default: out = 0.0f; break;
    }
}

bool BinElementLoad::GetBool(const char* name, bool& out) const
{
    Value value = Find(name);
    switch (value.type) {
    case xmlb::kFloat: out = AsFloat(value.bits) != 0.0f || std::isnan(AsFloat(value.bits)); break;
    case xmlb::kInt:
    case xmlb::kHex:
    case xmlb::kBool: out = value.bits != 0; break;
    // The comparison is exact, so "True" gives false. The returned value equals out and does not
    // tell a missing attribute from a false one.
    case xmlb::kString: out = std::strcmp(m_data + value.bits, "true") == 0; break;
    default: out = false; break;
    }
    return out;
}

const char* BinElementLoad::GetString(const char* name, const char*& out) const
{
    Value value = Find(name);
    out = nullptr;
    switch (value.type) {
    case xmlb::kFloat: {
        // Ignores the locale, so the point stays a point: 1.5 gives "1.500000". The longest float
        // needs 47 characters, well within the buffer, and the byte held back takes the NUL that
        // to_chars does not write. The text lasts only until the next number is converted.
        auto result = std::to_chars(g_text, g_text + sizeof g_text - 1, double(AsFloat(value.bits)),
                                    std::chars_format::fixed, 6);
        *result.ptr = '\0';
        out = g_text;
        break;
    }
    case xmlb::kInt: std::snprintf(g_text, sizeof g_text, "%i", int(value.bits)); out = g_text; break;
    case xmlb::kHex: std::snprintf(g_text, sizeof g_text, "%X", value.bits); out = g_text; break;
    case xmlb::kBool: out = value.bits != 0 ? "true" : "false"; break;
    case xmlb::kString: out = m_data + value.bits; break;
    default: break;
    }
    return out;
}

IDocumentLoad* CreateBinDocumentLoad(const char* filter) { return new BinDocumentLoad(filter); }
