// Loaders of tutorial documents: "Tutorial", "State" and "Object"; a state's
// allowed mouse rectangles are the "Rect" elements of model documents.

#include "engine/core/Log.h"
#include "engine/resources/Loader.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/ModelLoad.h"
#include "engine/ui/Tutorial.h"
#include "engine/ui/UiRegistration.h"

namespace {

// A missing attribute gives -1, the same "no animation" value that the fade fields of
// TutorialObject and TutorialState start with.
int AnimationIndex(const char* name) { return name ? AnimationManager::Instance()->IndexOf(name) : -1; }
std::string Text(const char* value) { return value ? value : ""; }

// Reads one hint model and hands it to the enclosing state at the end of Load. An element without
// a name is logged and returns before that, so it never reaches the state's object list.
class ObjectLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ObjectLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        const char* name = element.Attribute("name").GetString();
        if (!name) {
            Error("invalid model name in State");
            return;
        }
        m_object.modelName = name;
        m_object.position = element.GetPoint();
        // The document gives degrees and the object keeps radians: rot 90 becomes about 1.5708.
        m_object.rotation = element.Attribute("rot").GetFloat() * 3.1415927f / 180.0f;
        m_object.fadeIn = AnimationIndex(element.Attribute("fadein").GetString());
        m_object.fadeOut = AnimationIndex(element.Attribute("fadeout").GetString());
        m_object.delayIn = element.Attribute("delayin").GetFloat();
        m_object.delayOut = element.Attribute("delayout").GetFloat();
        if (parent)
            parent->AddChild(this);
    }
    const TutorialObject& GetObject() const { return m_object; }

private:
    TutorialObject m_object;
};

// Collects one state in two stages: Load reads the element's own attributes, then AddChild gathers
// the objects and rectangles until End passes the result on.
class StateLoad : public ILoadable {
public:
    static ILoadable* Create() { return new StateLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        m_source.val = Text(element.Attribute("val").GetString());
        m_source.plus = Text(element.Attribute("plus").GetString());
        m_source.minus = Text(element.Attribute("minus").GetString());
        m_source.pause = element.Attribute("pause").GetBool();
        TutorialState& s = m_source.state;
        // The "caption" attribute is a vertical offset only; x stays 0.
        s.captionOffset = {0.0f, element.Attribute("caption").GetFloat()};
        s.textModel = Text(element.Attribute("mdl").GetString());
        s.textPosition = element.GetPoint();
        s.click = element.Attribute("click").GetBool();
        s.ok = element.Attribute("ok").GetBool();
        s.skip = element.Attribute("skip").GetBool();
        s.textFadeIn = AnimationIndex(element.Attribute("fadein").GetString());
        s.textFadeOut = AnimationIndex(element.Attribute("fadeout").GetString());
        s.textKey = Text(element.Attribute("text").GetString());
        // Kept for End. The parent copies the source when the child is added, so adding the state
        // here would lose its objects and rectangles.
        m_parent = parent;
    }
    void AddChild(ILoadable* child) override
    {
        // Children are told apart by their loader type. A RectLoad that holds no rectangle is
        // skipped, as is a child of another type.
        if (auto* object = dynamic_cast<ObjectLoad*>(child))
            m_source.state.objects.push_back(object->GetObject());
        else if (auto* rect = dynamic_cast<RectLoad*>(child); rect && rect->rect)
            m_source.state.mouseRects.push_back(*rect->rect);
    }
    void End(ILoadable*) override
    {
        if (m_parent)
            m_parent->AddChild(this);
    }
    const TutorialStateSource& GetSource() const { return m_source; }

private:
    TutorialStateSource m_source;
    ILoadable* m_parent = nullptr;
};

// Creates the tutorial as soon as its element opens, but gathers the states as copies and builds
// the steps and the transition table only in End.
class TutorialLoad : public ILoadable {
public:
    static ILoadable* Create() { return new TutorialLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        const char* name = element.Attribute("name").GetString();
        m_prefix = Text(element.Attribute("prefix").GetString());
        m_tutorial = CreateTutorial(name);
        // Create returns null for a name already taken. The child states are still gathered then,
        // but End finds no tutorial and drops them.
        if (!m_tutorial) {
            Error(FormatText("can't create tutorial:%s", name ? name : ""));
            return;
        }
        const char* panel = element.Attribute("panel").GetString();
        // A missing panel is only logged: loading goes on and SetPanelName stores null as an empty
        // name.
        if (!panel)
            Error(FormatText("panel in:%s", name ? name : ""));
        m_tutorial->SetPanelName(panel);
        m_tutorial->SetEntries(element.Attribute("animin").GetInt(), element.Attribute("animout").GetInt());
    }
    void AddChild(ILoadable* child) override
    {
        if (auto* state = dynamic_cast<StateLoad*>(child))
            m_states.push_back(state->GetSource());
    }
    // Build needs the whole list at once, so it waits until the child states have been added.
    void End(ILoadable*) override
    {
        if (m_tutorial)
            m_tutorial->Build(m_prefix, m_states);
    }
    // Registers the tutorial with the manager.
    virtual Tutorial* CreateTutorial(const char* name) { return TutorialManager::Instance()->Create(name); }

private:
    // Not owned here: the manager keeps its tutorials in unique_ptrs, and this loader must not
    // delete it.
    Tutorial* m_tutorial = nullptr;
    std::string m_prefix;
    std::vector<TutorialStateSource> m_states;
};

} // namespace

// Ties element names to factories; they must match the names in the documents exactly.
void RegisterTutorialLoaders()
{
    RegisterLoader("Tutorial", &TutorialLoad::Create);
    RegisterLoader("State", &StateLoad::Create);
    RegisterLoader("Object", &ObjectLoad::Create);
}
