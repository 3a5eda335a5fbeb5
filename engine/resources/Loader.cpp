/*
 * Keeps the chain of document walks for each thread, the lookup from element names to loader
 * factories, and the parts of a document reader that do not depend on its format. A reader calls
 * BeginLoad, which tests its path against the chain; WalkRoot then holds a DocumentWalkScope that
 * stays linked into the chain until the walk returns. During the walk CreateLoader makes the
 * loaders the document owns, and Error asks the innermost scope where the trouble arose.
 */
#include "engine/resources/Loader.h"

#include "engine/core/Log.h"

#include <cctype>

namespace {

// One head per thread, so loads on different threads neither see nor refuse each other.
thread_local DocumentWalkScope* t_innermost = nullptr;

// Paths name the same file whatever their letter case and separators.
std::string CompareKey(const std::string& name)
{
    std::string key = name;
    // The cast is needed because tolower is undefined for negative char values. "Data\UI.xml"
    // becomes "data/ui.xml".
    for (char& c : key)
        c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

DocumentWalkScope::DocumentWalkScope(const std::string& name)
    : m_name(name), m_key(CompareKey(name)), m_outer(t_innermost), m_depth(t_innermost ? t_innermost->m_depth + 1 : 1)
{
    // Tested before this scope joins the chain, or it would find its own key and refuse itself.
    m_allowed = !RefusesRepeat(name);
    if (m_allowed && m_depth > kMaxNesting) {
        m_allowed = false;
        Out_log("Documents nested more than %d deep: %s refused", kMaxNesting, name.c_str());
    }
    // A refused scope is linked too, because the destructor unlinks without asking.
    t_innermost = this;
}

// Correct only when scopes end in reverse order on the thread that made them, as local variables
// do.
DocumentWalkScope::~DocumentWalkScope() { t_innermost = m_outer; }

const DocumentWalkScope* DocumentWalkScope::Current() { return t_innermost; }

bool DocumentWalkScope::RefusesRepeat(const std::string& name)
{
    // Nested documents read from memory all have an empty name and must not count as repeats; only
    // the depth limit stops them.
    if (name.empty())
        return false;
    const std::string key = CompareKey(name);
    for (const DocumentWalkScope* walk = t_innermost; walk; walk = walk->m_outer)
        if (walk->m_key == key) {
            Out_log("Document %s names %s, which is already being loaded: refused", t_innermost->m_name.c_str(),
                    name.c_str());
            return true;
        }
    return false;
}

void ILoadable::Error(const char* message)
{
    const DocumentWalkScope* walk = DocumentWalkScope::Current();
    const char* document = walk && !walk->GetName().empty() ? walk->GetName().c_str() : "(no document)";
    const char* element = walk && walk->GetElement() ? walk->GetElement() : "(none)";
    Out_log("Load error in %s, element %s: %s", document, element, message ? message : "");
}

bool IDocumentLoad::BeginLoad(const char* path)
{
    m_name = path ? path : "";
    if (!DocumentWalkScope::RefusesRepeat(m_name))
        return true;
    SetError();
    return false;
}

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
    // A vector's own destructor promises no order, so popping from the back is what deletes the
    // last created first.
    while (!m_loaders.empty())
        m_loaders.pop_back();
}

ILoadable* IDocumentLoad::CreateLoader(const char* name)
{
    LoaderFactory factory = FindLoaderFactory(name);
    ILoadable* loader = factory ? factory() : nullptr;
    // An unknown name leaves an entry with a null loader, and the walk then passes null as parent
    // to the loaders of its children.
    m_loaders.emplace_back(std::unique_ptr<ILoadable>(loader), name ? name : "");
    return loader;
}
