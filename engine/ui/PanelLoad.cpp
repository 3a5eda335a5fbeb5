// Loaders of panel documents: "Panels", "Panel", "Transitions", "FadeIn",
// "FadeOut", "PanelControl", "Action", "Shortcut", "Text", "Styles",
// "Style", the four state styles and the transition rules.

#include "engine/core/IApplication.h"
#include "engine/core/IFunctors.h"
#include "engine/core/Log.h"
#include "engine/resources/AttributeParsers.h"
#include "engine/resources/Loader.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PanelDesc.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiRegistration.h"

#include <cstring>

std::uint8_t ParseShortcutKey(const char* value)
{
    if (!value || !*value)
        return 0;
    if (std::strcmp(value, "ESC") == 0)
        return 27;
    if (std::strcmp(value, "ENTER") == 0)
        return 13;
    return std::uint8_t(value[0]);
}

namespace {

int AnimationIndex(const char* name)
{
    return name ? AnimationManager::Instance()->IndexOf(name) : -1;
}

std::string Text(const char* value) { return value ? value : ""; }

class PanelsLoad : public ILoadable {
public:
    static ILoadable* Create() { return new PanelsLoad(); }
    void Load(ILoadable*, IElementLoad&) override {}
};

class PanelLoad : public ILoadable {
public:
    static ILoadable* Create() { return new PanelLoad(); }

    void Load(ILoadable* parent, IElementLoad& element) override
    {
        const char* name = element.Attribute("name").GetString();
        if (!dynamic_cast<PanelsLoad*>(parent)) {
            // Outside "Panels" a panel only names the start panel.
            if (IApplication* app = IApplication::GetInstance())
                app->SetStartPanelName(name);
            return;
        }
        auto desc = std::make_unique<PanelDesc>();
        desc->name = Text(name);
        desc->layer = element.Attribute("layer").GetInt();
        if (IFunctors* functors = IFunctors::Get()) {
            desc->createFunc = functors->GetPanelCreateFuncID(element.Attribute("createFunc").GetString());
            desc->destroyFunc = functors->GetPanelDestroyFuncID(element.Attribute("destroyFunc").GetString());
            desc->animCompleteFunc = functors->GetPanelAnimCompleteFuncID(element.Attribute("animFunc").GetString());
        }
        desc->fadeable = element.Attribute("fadeable").GetBool();
        desc->modal = element.Attribute("modal").GetBool();
        desc->moveable = element.Attribute("moveable").GetBool();
        desc->dynamic = element.Attribute("dynamic").GetBool();
        const float exposure = element.Attribute("exposure").GetFloat();
        desc->exposure = exposure == 0.0f ? -1.0f : exposure;
        if (const char* music = element.Attribute("music").GetString()) {
            desc->music = music;
            desc->hasMusic = true;
        }
        desc->position = element.GetPoint();
        m_desc = desc.get();
        AddDescriptor(std::move(desc));
    }

    // Appends the descriptor to the manager's list.
    virtual void AddDescriptor(std::unique_ptr<PanelDesc> desc)
    {
        PanelManager::Instance()->AddDescriptor(std::move(desc));
    }

    PanelDesc* GetDesc() const { return m_desc; }

private:
    PanelDesc* m_desc = nullptr;
};

class FadeInLoad : public ILoadable {
public:
    static ILoadable* Create() { return new FadeInLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        if (const char* pattern = element.Attribute("panel").GetString()) {
            m_entry.pattern = pattern;
            m_entry.hasPattern = true;
        }
        m_entry.animation = AnimationIndex(element.Attribute("name").GetString());
        m_entry.duration = element.Attribute("duration").GetInt();
        m_entry.delay = element.Attribute("delay").GetFloat();
        m_entry.enable = element.Attribute("enable").GetFloat();
        if (parent)
            parent->AddChild(this);
    }
    const PanelLinkDesc& GetEntry() const { return m_entry; }

private:
    PanelLinkDesc m_entry;
};

class FadeOutLoad : public FadeInLoad {
public:
    static ILoadable* Create() { return new FadeOutLoad(); }
};

class TransitionsLoad : public ILoadable {
public:
    static ILoadable* Create() { return new TransitionsLoad(); }
    void Load(ILoadable* parent, IElementLoad&) override { m_panel = dynamic_cast<PanelLoad*>(parent); }
    void AddChild(ILoadable* child) override
    {
        if (auto* out = dynamic_cast<FadeOutLoad*>(child))
            m_fadeOut.push_back(out->GetEntry());
        else if (auto* in = dynamic_cast<FadeInLoad*>(child))
            m_fadeIn.push_back(in->GetEntry());
    }
    void End(ILoadable*) override
    {
        PanelDesc* desc = m_panel ? m_panel->GetDesc() : nullptr;
        if (!desc)
            return;
        if (!m_fadeIn.empty())
            desc->fadeIn = m_fadeIn;
        if (!m_fadeOut.empty())
            desc->fadeOut = m_fadeOut;
    }

private:
    PanelLoad* m_panel = nullptr;
    std::vector<PanelLinkDesc> m_fadeIn;
    std::vector<PanelLinkDesc> m_fadeOut;
};

class ActionLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ActionLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        const char* name = element.Attribute("name").GetString();
        IFunctors* functors = IFunctors::Get();
        m_action.id = name && functors ? functors->GetActionFuncID(name) : -1;
        const char* param = element.Attribute("param").GetString();
        m_action.hasParam = param && *param;
        m_action.param = Text(param);
        if (parent)
            parent->AddChild(this);
    }
    const BUTTON_DESCRIPTOR::Action& GetAction() const { return m_action; }

private:
    BUTTON_DESCRIPTOR::Action m_action;
};

class ShortcutLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ShortcutLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        m_key = ParseShortcutKey(element.Attribute("val").GetString());
        if (parent && m_key)
            parent->AddChild(this);
    }
    std::uint8_t GetKey() const { return m_key; }

private:
    std::uint8_t m_key = 0;
};

class TextLoad : public ILoadable {
public:
    static ILoadable* Create() { return new TextLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        m_text = std::make_unique<TextDesc>();
        if (const char* text = element.Attribute("text").GetString()) {
            m_text->text = text;
            m_text->hasText = true;
        }
        m_text->font = Text(element.Attribute("font").GetString());
        m_text->color = element.GetColor();
        m_text->align = element.GetAlign();
        m_text->pixels = element.Attribute("pixels").GetBool();
        m_text->offset = element.GetPoint();
        m_text->flags = element.GetFlags();
        if (parent)
            parent->AddChild(this);
    }
    std::unique_ptr<TextDesc> TakeText() { return std::move(m_text); }

private:
    std::unique_ptr<TextDesc> m_text;
};

class PanelControlLoad : public ILoadable {
public:
    static ILoadable* Create() { return new PanelControlLoad(); }

    void Load(ILoadable* parent, IElementLoad& element) override
    {
        const int type = element.GetType();
        switch (type) {
        case ControlButton:
        case ControlCheckBox: {
            auto button = std::make_unique<BUTTON_DESCRIPTOR>();
            button->silence = element.Attribute("silence").GetBool();
            button->press = element.Attribute("press").GetBool();
            if (const char* style = element.Attribute("style").GetString()) {
                button->style = PanelManager::Instance()->FindStyle(style);
                if (!button->style)
                    Error(FormatText("can't find style:%s", style));
            }
            m_desc = std::move(button);
            break;
        }
        case ControlEditBox: {
            auto editor = std::make_unique<EDITOR_DESCRIPTOR>();
            editor->okButton = Text(element.Attribute("ok_btn").GetString());
            editor->cancelButton = Text(element.Attribute("cancel_btn").GetString());
            const int maxLength = element.Attribute("maxlen").GetInt();
            if (maxLength > 0)
                editor->maxLength = maxLength;
            const char* cursor = element.Attribute("cursor").GetString();
            if (cursor && *cursor)
                editor->cursor = cursor[0];
            m_desc = std::move(editor);
            break;
        }
        case ControlSliderHor: {
            auto slider = std::make_unique<SLIDER_DESCRIPTOR>();
            slider->trackOffset = element.Attribute("offset").GetInt();
            m_desc = std::move(slider);
            break;
        }
        default: m_desc = std::make_unique<CONTROL_DESCRIPTOR>(); break;
        }
        CONTROL_DESCRIPTOR& d = *m_desc;
        d.type = type;
        d.absolute = !element.Attribute("relative").GetBool();
        d.showChilds = element.Attribute("showchilds").GetBool();
        d.hide = element.Attribute("hide").GetBool();
        d.position = element.GetPoint();
        const char* sx = element.Attribute("sx").GetString();
        const char* sy = element.Attribute("sy").GetString();
        d.scale = {sx ? float(TextToDouble(sx)) : 1.0f, sy ? float(TextToDouble(sy)) : 1.0f};
        d.rotation = element.Attribute("rot").GetFloat() * 3.1415927f / 180.0f;
        d.modelName = Text(element.Attribute("mdl_idx").GetString());
        if (const char* name = element.Attribute("name").GetString()) {
            d.name = name;
            d.hasName = true;
        }
        d.animation = AnimationIndex(element.Attribute("animation").GetString());
        d.time = element.Attribute("time").GetFloat();
        d.offset = element.Attribute("offset").GetFloat();
        d.delay = element.Attribute("delay").GetFloat();
        d.flags = element.GetFlags();
        d.tag = element.Attribute("data").GetInt();
        d.sort = element.Attribute("sort").GetInt();
        m_parent = parent;
    }

    void AddChild(ILoadable* child) override
    {
        if (auto* control = dynamic_cast<PanelControlLoad*>(child)) {
            control->m_desc->next = std::move(m_desc->firstChild);
            m_desc->firstChild = std::move(control->m_desc);
            return;
        }
        if (auto* text = dynamic_cast<TextLoad*>(child)) {
            m_desc->text = text->TakeText();
            return;
        }
        // Actions and shortcuts belong to buttons and check boxes only.
        auto* button = dynamic_cast<BUTTON_DESCRIPTOR*>(m_desc.get());
        if (!button)
            return;
        if (auto* action = dynamic_cast<ActionLoad*>(child)) {
            if (action->GetAction().id != -1)
                button->actions.push_back(action->GetAction());
        } else if (auto* shortcut = dynamic_cast<ShortcutLoad*>(child)) {
            button->shortcuts.push_back(shortcut->GetKey());
        }
    }

    void End(ILoadable*) override
    {
        if (auto* button = dynamic_cast<BUTTON_DESCRIPTOR*>(m_desc.get()))
            MoveClosingActionsLast(*button);
        // The descriptor goes to its parent once its own children are in.
        if (auto* control = dynamic_cast<PanelControlLoad*>(m_parent)) {
            control->AddChild(this);
        } else if (auto* panel = dynamic_cast<PanelLoad*>(m_parent)) {
            if (PanelDesc* desc = panel->GetDesc()) {
                m_desc->next = std::move(desc->firstControl);
                desc->firstControl = std::move(m_desc);
            }
        }
    }

private:
    // "close" and "tut_close" run last: one "tut_close", then one "close".
    static void MoveClosingActionsLast(BUTTON_DESCRIPTOR& button)
    {
        const int close = IFunctors::ActionClose;
        const int tutClose = IFunctors::ActionTutClose;
        std::vector<BUTTON_DESCRIPTOR::Action> kept;
        bool any = false;
        for (const auto& action : button.actions) {
            if (action.id == close || action.id == tutClose)
                any = true;
            else
                kept.push_back(action);
        }
        if (any) {
            kept.push_back({tutClose, "", false});
            kept.push_back({close, "", false});
        }
        button.actions = std::move(kept);
    }

    std::unique_ptr<CONTROL_DESCRIPTOR> m_desc;
    ILoadable* m_parent = nullptr;
};

class StylesLoad : public ILoadable {
public:
    static ILoadable* Create() { return new StylesLoad(); }
    void Load(ILoadable*, IElementLoad&) override {}
};

class StyleLoad : public ILoadable {
public:
    static ILoadable* Create() { return new StyleLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        const char* name = element.Attribute("name").GetString();
        m_style = PanelManager::Instance()->AddStyle(name);
        if (!m_style)
            Error(FormatText("can't add style:%s", name ? name : ""));
    }
    // The style the state styles go into; null when its name was taken.
    virtual Style* GetStyle() const { return m_style; }

private:
    Style* m_style = nullptr;
};

class NormalLoad : public ILoadable {
public:
    static ILoadable* Create() { return new NormalLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        auto* style = dynamic_cast<StyleLoad*>(parent);
        if (!style || !style->GetStyle())
            return;
        auto state = std::make_unique<StateStyle>();
        state->font = Text(element.Attribute("name").GetString());
        const float scale = element.Attribute("scale").GetFloat();
        state->scale = scale == 0.0f ? 1.0f : scale;
        state->offset = element.GetPoint();
        state->color = element.GetColor();
        style->GetStyle()->states[std::size_t(Index())] = std::move(state);
    }
    // Which of the four states this element fills.
    virtual int Index() const { return Style::Normal; }
};

class ActiveLoad : public NormalLoad {
public:
    static ILoadable* Create() { return new ActiveLoad(); }
    int Index() const override { return Style::Active; }
};

class PressedLoad : public NormalLoad {
public:
    static ILoadable* Create() { return new PressedLoad(); }
    int Index() const override { return Style::Pressed; }
};

class DisabledLoad : public NormalLoad {
public:
    static ILoadable* Create() { return new DisabledLoad(); }
    int Index() const override { return Style::Disabled; }
};

class AnimStatesLoad : public ILoadable {
public:
    static ILoadable* Create() { return new AnimStatesLoad(); }
    void Load(ILoadable*, IElementLoad&) override {}
};

class AnimStateLoad : public ILoadable {
public:
    static ILoadable* Create() { return new AnimStateLoad(); }
    void Load(ILoadable*, IElementLoad&) override { PanelManager::Instance()->BeginRule(); }
    void End(ILoadable*) override { PanelManager::Instance()->EndRule(); }
};

class OpenStateLoad : public ILoadable {
public:
    static ILoadable* Create() { return new OpenStateLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        if (dynamic_cast<AnimStateLoad*>(parent))
            PanelManager::Instance()->AddRuleOpenState(element.Attribute("panel").GetString(),
                                                       element.Attribute("anim").GetInt());
    }
};

class CloseStateLoad : public ILoadable {
public:
    static ILoadable* Create() { return new CloseStateLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        if (dynamic_cast<AnimStateLoad*>(parent))
            PanelManager::Instance()->AddRuleCloseState(element.Attribute("panel").GetString(),
                                                        element.Attribute("anim").GetInt());
    }
};

class AbsentStateLoad : public ILoadable {
public:
    static ILoadable* Create() { return new AbsentStateLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override
    {
        if (dynamic_cast<AnimStateLoad*>(parent))
            PanelManager::Instance()->AddRuleAbsentState(element.Attribute("panel").GetString());
    }
};

} // namespace

void RegisterPanelLoaders()
{
    RegisterLoader("Panels", &PanelsLoad::Create);
    RegisterLoader("Panel", &PanelLoad::Create);
    RegisterLoader("Transitions", &TransitionsLoad::Create);
    RegisterLoader("PanelControl", &PanelControlLoad::Create);
    RegisterLoader("FadeIn", &FadeInLoad::Create);
    RegisterLoader("FadeOut", &FadeOutLoad::Create);
    RegisterLoader("Action", &ActionLoad::Create);
    RegisterLoader("Shortcut", &ShortcutLoad::Create);
    RegisterLoader("Text", &TextLoad::Create);
    RegisterLoader("Styles", &StylesLoad::Create);
    RegisterLoader("Style", &StyleLoad::Create);
    RegisterLoader("Normal", &NormalLoad::Create);
    RegisterLoader("Active", &ActiveLoad::Create);
    RegisterLoader("Pressed", &PressedLoad::Create);
    RegisterLoader("Disabled", &DisabledLoad::Create);
    RegisterLoader("AnimStates", &AnimStatesLoad::Create);
    RegisterLoader("AnimState", &AnimStateLoad::Create);
    RegisterLoader("CloseState", &CloseStateLoad::Create);
    RegisterLoader("OpenState", &OpenStateLoad::Create);
    RegisterLoader("AbsentState", &AbsentStateLoad::Create);
}
