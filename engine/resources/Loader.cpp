#include "engine/resources/Loader.h"

#include "engine/core/Log.h"

namespace {

thread_local int t_walks = 0;

} // namespace

DocumentWalkScope::DocumentWalkScope() : m_allowed(++t_walks <= kMaxNesting)
{
    if (!m_allowed)
        Out_log("Documents nested too deeply: a document names itself");
}

DocumentWalkScope::~DocumentWalkScope() { --t_walks; }

ElementAttribute IElementLoad::Attribute(const char* name) const { return ElementAttribute(name, *this); }

int ElementAttribute::GetInt() const
{
    int value = 0;
    m_element.GetInt(m_name, value);
    return value;
}

float ElementAttribute::GetFloat() const
{
    float value = 0.0f;
    m_element.GetFloat(m_name, value);
    return value;
}

const char* ElementAttribute::GetString() const
{
    const char* value = nullptr;
    return m_element.GetString(m_name, value);
}

std::string ElementAttribute::GetStdString() const
{
    const char* value = GetString();
    return value ? std::string(value) : std::string();
}

bool ElementAttribute::GetBool() const
{
    bool value = false;
    return m_element.GetBool(m_name, value);
}

LoaderFactory NodeRegistrator::Find(const std::string& name) const
{
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second;
}

void RegisterLoader(const char* name, LoaderFactory factory)
{
    if (name)
        NodeRegistrator::Instance()->Register(name, factory);
}

void UnregisterLoader(const char* name)
{
    if (name)
        NodeRegistrator::Instance()->Unregister(name);
}

LoaderFactory FindLoaderFactory(const char* name) { return name ? NodeRegistrator::Instance()->Find(name) : nullptr; }

IDocumentLoad::~IDocumentLoad()
{
    while (!m_loaders.empty())
        m_loaders.pop_back();
}

ILoadable* IDocumentLoad::CreateLoader(const char* name)
{
    LoaderFactory factory = FindLoaderFactory(name);
    ILoadable* loader = factory ? factory() : nullptr;
    m_loaders.emplace_back(std::unique_ptr<ILoadable>(loader), name ? name : "");
    return loader;
}
