#pragma once
// Documents as XML text, parsed with TinyXML.

#include "engine/resources/Loader.h"

class TiXmlElement;

class XMLDocumentLoad : public IDocumentLoad {
public:
    explicit XMLDocumentLoad(const char* filter) : IDocumentLoad(filter) {}
    bool Load(const char* path) override;
};

// One element during the walk; texts it hands out live as long as the
// parsed document, that is during XMLDocumentLoad::Load only.
class XMLElementLoad : public IElementLoad {
public:
    XMLElementLoad(IDocumentLoad& document, const TiXmlElement& element) : IElementLoad(document), m_element(element) {}

    int GetBlend() const override;
    int GetFlags() const override;
    int GetColor() const override;
    int GetType() const override;
    int GetAlign() const override;
    ElementPoint GetPoint() const override;
    int GetParticleMode(int mask) const override;
    int GetHex(const char* name) const override;
    bool GetBool(const char* name, bool& out) const override;
    const char* GetString(const char* name, const char*& out) const override;
    void GetFloat(const char* name, float& out) const override;
    void GetInt(const char* name, int& out) const override;

private:
    const char* Text(const char* name) const;

    const TiXmlElement& m_element;
};

// A new XML reader; filter (null for none) keeps only elements of that name.
IDocumentLoad* CreateXMLDocumentLoad(const char* filter);
