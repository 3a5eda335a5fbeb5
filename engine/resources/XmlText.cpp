/*
 * Measures an XML text before TinyXML is allowed to recurse into it. Both entry points make a
 * zero-padded copy and run a Scanner over it. Document steps through the top-level nodes, Parse
 * picks the function for each kind, and Element and Value call each other through Parse for nested
 * content. A position is handed from function to function, while depth, element count and the
 * bound flag collect in the caller's XmlTextShape. A malformed text merely ends the scan; a passed
 * bound clears withinBounds, and that alone makes ParseXmlText refuse before parsing.
 */
#include "engine/resources/XmlText.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <tinyxml.h>

namespace {

// Zero bytes after the text: the longest UTF-8 sequence TinyXML steps over
// in one go, and some to spare.
constexpr std::size_t kPadding = 8;

// Unknown and Legacy both step byte by byte; they differ in that a declaration can still settle
// Unknown.
enum class Encoding { Unknown, Utf8, Legacy };

// None means that no '<' follows, which ends the document level. Unknown takes in "<!DOCTYPE", a
// "<?" other than "<?xml", and a stray end tag.
enum class Node { None, Declaration, Comment, CData, Unknown, Element };

// Follows TinyXML's parser step by step without building anything: every
// function answers where TinyXML's matching function goes on, null where it
// stops. Recursion follows the element nesting and ends at the depth bound.
class Scanner {
public:
    explicit Scanner(XmlTextShape& shape) : m_shape(shape), m_condense(TiXmlBase::IsWhiteSpaceCondensed()) {}

    void Document(const char* p)
    {
        if (!p || !*p)
            return;
        // This must come before SkipWhite, which steps over the byte order mark only in UTF-8
        // mode.
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        if (u[0] == 0xef && u[1] == 0xbb && u[2] == 0xbf)
            m_encoding = Encoding::Utf8;
        p = SkipWhite(p);
        while (p && *p && m_shape.withinBounds) {
            const Node kind = Identify(p);
            if (kind == Node::None)
                break;
            std::string declared;
            p = Parse(kind, p, 1, &declared);
            // The first declaration decides, unless a byte order mark already did. No encoding or
            // an empty one counts as UTF-8, "utf-8" matches whatever its case, and "ISO-8859-1"
            // gives Legacy.
            if (m_encoding == Encoding::Unknown && kind == Node::Declaration)
                m_encoding = declared.empty() || StartsWithNoCase(declared, "UTF-8") || StartsWithNoCase(declared, "UTF8")
                    ? Encoding::Utf8
                    : Encoding::Legacy;
            p = SkipWhite(p);
        }
    }

private:
    static bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }
    // Bytes from 127 up count as letters, so names with multi-byte UTF-8 characters are accepted.
    static bool Alpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
    static bool AlphaNum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }

    // True when text begins with the whole tag: "utf-8x" matches "UTF-8", "UTF" does not.
    static bool StartsWithNoCase(const std::string& text, const char* tag)
    {
        std::size_t i = 0;
        for (; i < text.size() && tag[i]; ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(tag[i])))
                return false;
        return tag[i] == 0;
    }

    // The length comes from the lead byte alone; following bytes are not checked. Bytes that
    // cannot lead a sequence count as one character.
    int SequenceLength(unsigned char c) const
    {
        if (m_encoding != Encoding::Utf8)
            return 1;
        if (c >= 0xc2 && c <= 0xdf)
            return 2;
        if (c >= 0xe0 && c <= 0xef)
            return 3;
        if (c >= 0xf0 && c <= 0xf4)
            return 4;
        return 1;
    }

    int Lower(unsigned char c) const
    {
        if (m_encoding == Encoding::Utf8)
            return c < 128 ? std::tolower(c) : c;
        return std::tolower(c);
    }

    // A prefix test: what follows the tag in the text does not matter. At the end of the text it
    // is false for any tag.
    bool Equal(const char* p, const char* tag, bool ignoreCase = false) const
    {
        if (!p || !*p)
            return false;
        if (ignoreCase) {
            while (*p && *tag && Lower(static_cast<unsigned char>(*p)) == Lower(static_cast<unsigned char>(*tag))) {
                ++p;
                ++tag;
            }
        } else {
            while (*p && *tag && *p == *tag) {
                ++p;
                ++tag;
            }
        }
        return *tag == 0;
    }

    // Null when there is nothing to read at the start, but a pointer to the zero byte when white
    // space runs to the end; callers therefore test both p and *p.
    const char* SkipWhite(const char* p) const
    {
        if (!p || !*p)
            return nullptr;
        if (m_encoding == Encoding::Utf8) {
            while (*p) {
                const auto* u = reinterpret_cast<const unsigned char*>(p);
                // Besides the byte order mark, the encoded forms of U+FFFE and U+FFFF are skipped
                // like white space.
                if (u[0] == 0xef && ((u[1] == 0xbb && u[2] == 0xbf) || (u[1] == 0xbf && (u[2] == 0xbe || u[2] == 0xbf)))) {
                    p += 3;
                    continue;
                }
                if (!Space(*p))
                    break;
                ++p;
            }
        } else {
            while (*p && Space(*p))
                ++p;
        }
        return p;
    }

    // One character of text; an entity decodes to one byte here, enough for
    // the only value whose content matters (the declared encoding).
    const char* Char(const char* p, std::string* out) const
    {
        const int length = SequenceLength(static_cast<unsigned char>(*p));
        if (length == 1) {
            if (*p == '&')
                return Entity(p, out);
            if (out)
                *out += *p;
            return p + 1;
        }
        for (int i = 0; p[i] && i < length; ++i)
            if (out)
                *out += p[i];
        // The step is the full length even when the text ends inside the sequence. With 0xf0 as
        // the last byte, p + 4 lies three bytes behind the first zero, still inside the padding.
        return p + length;
    }

    // Expects p at '&'. Null stops the scan: a numeric entity without ';' or with a wrong digit
    // does that, whereas an unknown name such as "&foo;" is read as plain characters.
    const char* Entity(const char* p, std::string* out) const
    {
        if (p[1] == '#' && p[2]) {
            const bool hex = p[2] == 'x';
            if (hex && !p[3])
                return nullptr;
            const char* q = std::strchr(p + (hex ? 3 : 2), ';');
            if (!q)
                return nullptr;
            const char* end = q;
            unsigned long code = 0;
            unsigned long mult = 1;
            // Digits are taken from the ';' backwards, the multiplier growing with each: "&#x41;"
            // gives 1 * 1 + 4 * 16 = 65, the letter A.
            for (--q; *q != (hex ? 'x' : '#'); --q) {
                int digit;
                if (*q >= '0' && *q <= '9')
                    digit = *q - '0';
                else if (hex && *q >= 'a' && *q <= 'f')
                    digit = *q - 'a' + 10;
                else if (hex && *q >= 'A' && *q <= 'F')
                    digit = *q - 'A' + 10;
                else
                    return nullptr;
                code += mult * unsigned(digit);
                mult *= hex ? 16 : 10;
            }
            if (out)
                *out += char(code);
            return end + 1;
        }
        static const struct {
            const char* text;
            char value;
        } named[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& entity : named) {
            const std::size_t length = std::strlen(entity.text);
            if (std::strncmp(entity.text, p, length) == 0) {
                if (out)
                    *out += entity.value;
                return p + length;
            }
        }
        if (out)
            *out += *p;
        return p + 1;
    }

    // Reads up to endTag and returns the position behind it. Null also when the text ends right
    // behind endTag, so a closing quote as the very last byte stops the scan. With trim and
    // condensing on, " a  b " becomes "a b": a blank is written only once another character
    // follows.
    const char* ReadText(const char* p, std::string* out, bool trim, const char* endTag) const
    {
        if (out)
            out->clear();
        if (!trim || !m_condense) {
            while (p && *p && !Equal(p, endTag))
                p = Char(p, out);
        } else {
            bool white = false;
            p = SkipWhite(p);
            while (p && *p && !Equal(p, endTag)) {
                if (Space(*p)) {
                    white = true;
                    ++p;
                } else {
                    if (white && out)
                        *out += ' ';
                    white = false;
                    p = Char(p, out);
                }
            }
        }
        // A nonzero byte here means that the loop stopped on endTag, so its length can be added.
        if (p && *p)
            p += std::strlen(endTag);
        return p && *p ? p : nullptr;
    }

    const char* Name(const char* p, std::string* out) const
    {
        if (!p || !*p || !(Alpha(static_cast<unsigned char>(*p)) || *p == '_'))
            return nullptr;
        const char* start = p;
        while (*p && (AlphaNum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '-' || *p == '.' || *p == ':'))
            ++p;
        if (out)
            out->assign(start, std::size_t(p - start));
        return p;
    }

    // Entities are decoded in quoted values but not in bare ones. A bare value ends before white
    // space, '/' or '>', which is left for Element to read; a quote inside it is an error.
    const char* Attribute(const char* p, std::string* name, std::string* value) const
    {
        p = SkipWhite(p);
        if (!p || !*p)
            return nullptr;
        p = Name(p, name);
        if (!p || !*p)
            return nullptr;
        p = SkipWhite(p);
        if (!p || !*p || *p != '=')
            return nullptr;
        p = SkipWhite(p + 1);
        if (!p || !*p)
            return nullptr;
        if (*p == '\'')
            return ReadText(p + 1, value, false, "'");
        if (*p == '"')
            return ReadText(p + 1, value, false, "\"");
        if (value)
            value->clear();
        while (*p && !Space(*p) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"')
                return nullptr;
            if (value)
                *value += *p;
            ++p;
        }
        return p;
    }

    Node Identify(const char* p) const
    {
        p = SkipWhite(p);
        if (!p || *p != '<')
            return Node::None;
        // The order matters: "<!--" and "<![CDATA[" also begin with "<!" and must be tested first.
        if (Equal(p, "<?xml", true))
            return Node::Declaration;
        if (Equal(p, "<!--"))
            return Node::Comment;
        if (Equal(p, "<![CDATA["))
            return Node::CData;
        if (Equal(p, "<!"))
            return Node::Unknown;
        if (Alpha(static_cast<unsigned char>(p[1])) || p[1] == '_')
            return Node::Element;
        return Node::Unknown;
    }

    // Elements alone need the depth, as no other kind nests. Value passes null for declared, so a
    // declaration inside an element cannot change the encoding.
    const char* Parse(Node kind, const char* p, int depth, std::string* declared)
    {
        switch (kind) {
        case Node::Declaration: return Declaration(p, declared);
        case Node::Comment: return Comment(p);
        case Node::CData: return CData(p);
        case Node::Unknown: return Unknown(p);
        case Node::Element: return Element(p, depth);
        case Node::None: break;
        }
        return nullptr;
    }

    const char* Declaration(const char* p, std::string* declared) const
    {
        p = SkipWhite(p);
        if (!p || !Equal(p, "<?xml", true))
            return nullptr;
        p += 5;
        while (p && *p) {
            if (*p == '>')
                return p + 1;
            p = SkipWhite(p);
            std::string value;
            if (Equal(p, "version", true) || Equal(p, "standalone", true)) {
                p = Attribute(p, nullptr, nullptr);
            } else if (Equal(p, "encoding", true)) {
                p = Attribute(p, nullptr, &value);
                if (declared)
                    *declared = value;
            } else {
                // Skips any other word, including the '?' of "?>"; the '>' is left for the next
                // round, which returns.
                while (p && *p && *p != '>' && !Space(*p))
                    ++p;
            }
        }
        return nullptr;
    }

    // An unclosed comment gives the end of the text, not null; the callers' loops stop there just
    // the same.
    const char* Comment(const char* p) const
    {
        p = SkipWhite(p);
        if (!Equal(p, "<!--"))
            return nullptr;
        p += 4;
        while (*p && !Equal(p, "-->"))
            ++p;
        return *p ? p + 3 : p;
    }

    const char* CData(const char* p) const
    {
        if (!Equal(p, "<![CDATA["))
            return nullptr;
        p += 9;
        while (*p && !Equal(p, "]]>"))
            ++p;
        // p already stands on "]]>" or at the end; the call steps over the terminator and gives
        // null when nothing follows it.
        return ReadText(p, nullptr, false, "]]>");
    }

    // Ends at the first '>', without pairing it with any '<' in between.
    const char* Unknown(const char* p) const
    {
        p = SkipWhite(p);
        if (!p || *p != '<')
            return nullptr;
        for (++p; *p && *p != '>'; ++p) {
        }
        return *p == '>' ? p + 1 : p;
    }

    const char* Text(const char* p) const
    {
        p = ReadText(p, nullptr, true, "<");
        // ReadText has consumed the '<'; one step back lets Value see it as the start of the next
        // node.
        return p && *p ? p - 1 : nullptr;
    }

    const char* Element(const char* p, int depth)
    {
        // Both bounds are inclusive: depth 513 passes and 514 is refused. The test stands before
        // any descent, so the scanner's own recursion is held to the same limit.
        if (++m_shape.elements > XmlTextShape::kMaxElements || depth > XmlTextShape::kMaxDepth) {
            m_shape.withinBounds = false;
            return nullptr;
        }
        if (depth > m_shape.depth)
            m_shape.depth = depth;
        p = SkipWhite(p);
        if (!p || *p != '<')
            return nullptr;
        std::string name;
        p = Name(SkipWhite(p + 1), &name);
        if (!p || !*p)
            return nullptr;
        std::unordered_set<std::string> attributes;
        while (p && *p) {
            p = SkipWhite(p);
            if (!p || !*p)
                return nullptr;
            if (*p == '/')
                return p[1] == '>' ? p + 2 : nullptr;
            if (*p == '>') {
                p = Value(p + 1, depth);
                if (!p || !*p)
                    return nullptr;
                const std::string endTag = "</" + name;
                // Equal compares a prefix, so for the element "a" the text "</ab>" passes here;
                // the test for '>' after optional white space then rejects it.
                if (!Equal(p, endTag.c_str()))
                    return nullptr;
                p = SkipWhite(p + endTag.size());
                return p && *p == '>' ? p + 1 : nullptr;
            }
            std::string attribute;
            p = Attribute(p, &attribute, nullptr);
            // A repeated name ends the scan but leaves withinBounds set, so the text still goes to
            // TinyXML, which gives the verdict.
            if (!p || !*p || !attributes.insert(attribute).second)
                return nullptr;
            if (attributes.size() > std::size_t(XmlTextShape::kMaxAttributes)) {
                m_shape.withinBounds = false;
                return nullptr;
            }
        }
        return p;
    }

    // Reads the content of an element and returns at "</" without consuming it, because Element
    // must match the name. A null from a child ends the loop, since SkipWhite passes null on, and
    // so unwinds all open elements.
    const char* Value(const char* p, int depth)
    {
        const char* withWhite = p;
        p = SkipWhite(p);
        while (p && *p) {
            if (*p != '<') {
                // Without condensing, text starts at the white space before it, which withWhite
                // still points to.
                p = Text(m_condense ? p : withWhite);
            } else {
                if (Equal(p, "</"))
                    return p;
                p = Parse(Identify(p), p, depth + 1, nullptr);
            }
            if (!m_shape.withinBounds)
                return nullptr;
            withWhite = p;
            p = SkipWhite(p);
        }
        return p;
    }

    XmlTextShape& m_shape;
    Encoding m_encoding = Encoding::Unknown;
    const bool m_condense;
};

// For size 0 the text may be null: nothing is copied and the result is padding alone.
std::vector<char> PaddedCopy(const char* text, std::size_t size)
{
    std::vector<char> copy(size + kPadding, '\0');
    if (size > 0)
        std::memcpy(copy.data(), text, size);
    return copy;
}

} // namespace

XmlTextShape ScanXmlText(const char* text, std::size_t size)
{
    const std::vector<char> copy = PaddedCopy(text, size);
    XmlTextShape shape;
    Scanner(shape).Document(copy.data());
    return shape;
}

// The scan and TinyXML must read the same padded bytes, or the measured shape would not hold for
// the parse.
bool ParseXmlText(TiXmlDocument& document, const char* text, std::size_t size, const char* source)
{
    const std::vector<char> copy = PaddedCopy(text, size);
    XmlTextShape shape;
    Scanner(shape).Document(copy.data());
    if (!shape.withinBounds) {
        Out_log("Document nested too deeply or too large:%s", source ? source : "");
        return false;
    }
    document.Parse(copy.data());
    return !document.Error();
}
