/*
 * Reads an XML file into memory, has it checked and parsed into a TinyXML tree, and hands the root
 * to the walk inherited from IDocumentLoad. The walk moves through the tree by way of XmlTree,
 * which wraps a node in an XMLElementLoad view. A view keeps no values: each getter looks its
 * attribute up again and passes the text to a shared parser.
 */
#include "engine/resources/XmlDocument.h"

#include "engine/core/Log.h"
#include "engine/resources/AttributeParsers.h"
#include "engine/resources/File.h"
#include "engine/resources/XmlText.h"

#include <tinyxml.h>

namespace {

// The adapter between the walk and TinyXML; a null pointer stands for "no such child or sibling",
// and Enter turns no element away.
struct XmlTree {
    using Node = const TiXmlElement*;
    IDocumentLoad& document;

    bool Enter(Node, int) const { return true; }
    const char* Name(Node node) const { return node->Value(); }
    Node FirstChild(Node node) const { return node->FirstChildElement(); }
    Node NextSibling(Node node) const { return node->NextSiblingElement(); }
    bool IsNull(Node node) const { return node == nullptr; }
    XMLElementLoad MakeView(Node node) const { return XMLElementLoad(document, *node); }
};

} // namespace

bool XMLDocumentLoad::Load(const char* path)
{
    if (!BeginLoad(path))
        return false;
    Out_log("Loading:%s...", path ? path : "");
    TextFileBuffer buffer(path);
    if (!buffer.IsValid())
        return false;
    TiXmlDocument document;
    // A parse error drops the file whole: elements read before the error are not walked.
    if (!ParseXmlText(document, buffer.GetData(), std::size_t(buffer.GetSize()), path))
        return false;
    const TiXmlElement* root = document.RootElement();
    // A text holding just a declaration or comments parses without error but has no root.
    if (!root) {
        Out_log("Document without a root element:%s", path);
        return false;
    }
    XmlTree tree{*this};
    WalkRoot(tree, root);
    return !HasError();
}

// Null for an absent attribute, so the parsers called below must accept null.
const char* XMLElementLoad::Text(const char* name) const { return name ? m_element.Attribute(name) : nullptr; }

int XMLElementLoad::GetBlend() const { return ParseBlendMode(Text("blend")); }
int XMLElementLoad::GetFlags() const { return ParseFlags(Text("flag")); }
int XMLElementLoad::GetColor() const { return ParseHexColor(Text("color")); }
int XMLElementLoad::GetType() const { return ParseControlType(Text("type")); }
int XMLElementLoad::GetAlign() const { return ParseAlign(Text("align")); }

math::vector2 XMLElementLoad::GetPoint() const
{
    math::vector2 point;
    GetFloat("x", point.x);
    GetFloat("y", point.y);
    return point;
}

// A mask without an attribute name gives 0 and no lookup.
int XMLElementLoad::GetParticleMode(int mask) const
{
    const char* name = ParticleModeAttribute(mask);
    return name ? ParseParticleMode(mask, Text(name)) : 0;
}

int XMLElementLoad::GetHex(const char* name) const { return ParseHex(Text(name)); }

// Returns the parsed value itself, so false does not tell an absent attribute from one that says
// false.
bool XMLElementLoad::GetBool(const char* name, bool& out) const
{
    out = ParseBool(Text(name));
    return out;
}

const char* XMLElementLoad::GetString(const char* name, const char*& out) const
{
    out = Text(name);
    return out;
}

void XMLElementLoad::GetFloat(const char* name, float& out) const { ParseFloat(Text(name), out); }

void XMLElementLoad::GetInt(const char* name, int& out) const { ParseInteger(Text(name), out); }

IDocumentLoad* CreateXMLDocumentLoad(const char* filter) { return new XMLDocumentLoad(filter); }
