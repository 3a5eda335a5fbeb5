#pragma once
// The loader scheme of every document: each element name is bound to a
// factory of loader objects; a document reader walks its element tree and
// hands each element to a fresh loader of its kind, with the loader of the
// enclosing element as parent.

#include "engine/core/math/Vector.h"
#include "engine/core/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IDocumentLoad;
class IElementLoad;

// Root of loaders and of the context objects a caller hands to a document.
class IData {
public:
    virtual ~IData() = default;
};

class ILoadable : public IData {
public:
    // parent: the loader of the enclosing element, null when it has none.
    // element: a view that exists only during this call.
    virtual void Load(ILoadable* parent, IElementLoad& element) = 0;
    // After every child element has been walked.
    virtual void End(ILoadable* parent) {}
    // Called by a child loader that wants to be collected.
    virtual void AddChild(ILoadable* child) {}
    // A report with an already formatted message: logged with the name of
    // the document being walked and of the element whose loader runs.
    void Error(const char* message);
};

class ElementAttribute;

// One element as a loader sees it: twelve getters, each answering the
// absent value given beside it when the attribute is missing.
class IElementLoad {
public:
    explicit IElementLoad(IDocumentLoad& document) : m_document(document) {}
    virtual ~IElementLoad() = default;

    IDocumentLoad& GetDocument() const { return m_document; }

    virtual int GetBlend() const = 0;                 // "blend", 0
    virtual int GetFlags() const = 0;                 // "flag", 0
    virtual int GetColor() const = 0;                 // "color" as ARGB, -1
    virtual int GetType() const = 0;                  // "type" as control type, 0
    virtual int GetAlign() const = 0;                 // "align" as anchors, 0
    virtual math::vector2 GetPoint() const = 0;        // "x", "y", (0, 0)
    virtual int GetParticleMode(int mask) const = 0;  // by mask 15, 240, 3840; 0
    virtual int GetHex(const char* name) const = 0;   // 0
    virtual bool GetBool(const char* name, bool& out) const = 0;                      // false
    virtual const char* GetString(const char* name, const char*& out) const = 0;     // null
    virtual void GetFloat(const char* name, float& out) const = 0;                    // 0
    virtual void GetInt(const char* name, int& out) const = 0;                        // 0

    ElementAttribute Attribute(const char* name) const;

private:
    IDocumentLoad& m_document;
};

// An attribute of one element, read in one expression.
class ElementAttribute {
public:
    ElementAttribute(const char* name, const IElementLoad& element) : m_name(name), m_element(element) {}

    int GetInt() const;
    int GetInt2() const { return GetInt(); }
    float GetFloat() const;
    const char* GetString() const;
    std::string GetStdString() const;
    bool GetBool() const;

private:
    const char* m_name;
    const IElementLoad& m_element;
};

using LoaderFactory = ILoadable* (*)();

// Element name (case-sensitive) -> loader factory.
class NodeRegistrator : public Singleton<NodeRegistrator> {
public:
    void Register(const std::string& name, LoaderFactory factory) { m_factories[name] = factory; }
    void Unregister(const std::string& name) { m_factories.erase(name); }
    LoaderFactory Find(const std::string& name) const;

private:
    std::map<std::string, LoaderFactory> m_factories;
};

// The last registration of a name wins.
void RegisterLoader(const char* name, LoaderFactory factory);
void UnregisterLoader(const char* name);
LoaderFactory FindLoaderFactory(const char* name);

// One walk of a document while it lasts. Loaders may read documents of
// their own (a document naming a document), so walks nest and form a chain
// per thread. A document already in the chain is refused at once (a
// document that names itself, directly or through others), and the chain
// is at most kMaxNesting deep.
class DocumentWalkScope {
public:
    static constexpr int kMaxNesting = 32;

    // name: the document's path, empty for a document read from memory.
    explicit DocumentWalkScope(const std::string& name);
    ~DocumentWalkScope();
    DocumentWalkScope(const DocumentWalkScope&) = delete;
    DocumentWalkScope& operator=(const DocumentWalkScope&) = delete;

    // False (with a log line) when this walk is one too deep or its
    // document is already being walked.
    bool Allowed() const { return m_allowed; }
    // The element whose loader runs now (a name that lives as long as the walk).
    void SetElement(const char* name) { m_element = name; }
    const char* GetElement() const { return m_element; }
    const std::string& GetName() const { return m_name; }

    // The innermost walk of this thread, or null.
    static const DocumentWalkScope* Current();
    // True, with a log line naming the document that asks and the one
    // asked for, when a document of that name is being walked.
    static bool RefusesRepeat(const std::string& name);

private:
    std::string m_name;
    std::string m_key; // the name compared: lower case, '/' separators
    const char* m_element = nullptr;
    DocumentWalkScope* m_outer;
    int m_depth;
    bool m_allowed;
};

// One document reader. It owns every loader it creates and deletes them,
// last created first, when it is deleted.
class IDocumentLoad {
public:
    // Elements deeper than this stop a load with an error.
    static constexpr int kMaxDepth = 512;

    explicit IDocumentLoad(const char* filter) : m_filter(filter ? filter : "") {}
    virtual ~IDocumentLoad();
    IDocumentLoad(const IDocumentLoad&) = delete;
    IDocumentLoad& operator=(const IDocumentLoad&) = delete;

    virtual bool Load(const char* path) = 0;

    // A loader for the element name, or null; the document keeps it.
    ILoadable* CreateLoader(const char* name);
    void SetContext(IData* data) { m_context = data; }
    IData* GetContext() const { return m_context; }
    // Whether the walk met damaged data.
    bool HasError() const { return m_error; }
    // The path given to Load, empty before it.
    const std::string& GetName() const { return m_name; }

protected:
    // The walk shared by the readers. Tree gives:
    //   using Node = ...;           a handle of one element
    //   bool Enter(Node, int depth)  checks the element; false stops with an error
    //   const char* Name(Node)
    //   Node FirstChild(Node), Node NextSibling(Node), bool IsNull(Node)
    //   View MakeView(Node)         an IElementLoad of the element
    template <class Tree>
    void WalkRoot(Tree& tree, typename Tree::Node root);
    void SetError() { m_error = true; }
    // Every reader's first step: keeps the path; false (with an error)
    // when that document is already being walked on this thread.
    bool BeginLoad(const char* path);
    bool PassesFilter(const char* name) const { return m_filter.empty() || m_filter == name; }

private:
    template <class Tree>
    void WalkChildren(Tree& tree, typename Tree::Node element, ILoadable* parent, int depth,
                      DocumentWalkScope& scope);

    std::string m_filter;
    std::string m_name;
    std::vector<std::pair<std::unique_ptr<ILoadable>, std::string>> m_loaders;
    IData* m_context = nullptr;
    bool m_error = false;
};

template <class Tree>
void IDocumentLoad::WalkRoot(Tree& tree, typename Tree::Node root)
{
    DocumentWalkScope scope(m_name);
    if (!scope.Allowed() || !tree.Enter(root, 0)) {
        SetError();
        return;
    }
    ILoadable* loader = nullptr;
    if (PassesFilter(tree.Name(root))) {
        loader = CreateLoader(tree.Name(root));
        if (loader) {
            scope.SetElement(tree.Name(root));
            auto view = tree.MakeView(root);
            loader->Load(nullptr, view);
        }
    }
    WalkChildren(tree, root, loader, 1, scope);
    if (loader && !m_error) {
        scope.SetElement(tree.Name(root));
        loader->End(nullptr);
    }
}

template <class Tree>
void IDocumentLoad::WalkChildren(Tree& tree, typename Tree::Node element, ILoadable* parent, int depth,
                                 DocumentWalkScope& scope)
{
    for (auto child = tree.FirstChild(element); !tree.IsNull(child); child = tree.NextSibling(child)) {
        if (depth > kMaxDepth || !tree.Enter(child, depth)) {
            SetError();
            return;
        }
        const char* name = tree.Name(child);
        if (!PassesFilter(name))
            continue;
        ILoadable* loader = CreateLoader(name);
        if (loader) {
            scope.SetElement(name);
            auto view = tree.MakeView(child);
            loader->Load(parent, view);
        }
        if (m_error)
            return;
        WalkChildren(tree, child, loader, depth + 1, scope);
        if (m_error)
            return;
        if (loader) {
            scope.SetElement(name);
            loader->End(parent);
        }
    }
}
