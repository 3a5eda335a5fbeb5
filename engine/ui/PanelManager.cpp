#include "engine/ui/PanelManager.h"

#include "engine/audio/MusicManager.h"
#include "engine/core/Log.h"
#include "engine/core/SignalManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TraceScope.h"
#include "engine/ui/CustomData.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/LogoObject.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelControlEditBox.h"
#include "engine/ui/PanelControlProgress.h"
#include "engine/ui/PanelControlSliderHor.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>

PanelControl*& HotButton()
{
    static PanelControl* hot = nullptr;
    return hot;
}

std::vector<std::string>& PanelMusicStack()
{
    static std::vector<std::string> stack;
    return stack;
}

math::rect& ControlRectAccumulator()
{
    static math::rect accumulator;
    return accumulator;
}

namespace {

bool NameMatches(const char* pattern, const char* name)
{
    WildcardMatch match;
    match.SetPattern(pattern);
    return match.Match(name);
}

std::string PlayingMusic()
{
    return MusicManager::Exists() ? MusicManager::Instance()->GetPlayingName() : std::string();
}

void EmitPanelCreated(PaneObject* pane)
{
    if (SignalManager::Exists())
        GetSignal(SignalPanelCreated)->EmitObject(ToCallbackArg(pane));
}

} // namespace

PanelManager::PanelManager() { TraceScope trace("PanelManager::PanelManager"); }

PanelManager::~PanelManager()
{
    TraceScope trace("PanelManager::~PanelManager");
    ReleaseAll();
}

void PanelManager::ReleaseAll()
{
    std::vector<ref<PaneObject>> live(m_live.begin(), m_live.end());
    for (auto& pane : live)
        if (PaneObject* p = pane.Get())
            p->Release();
    m_live.clear();
    m_open.clear();
    m_closing.clear();
    HotButton() = nullptr;
}

void PanelManager::AddDescriptor(std::unique_ptr<PanelDesc> desc) { m_descriptors.push_back(std::move(desc)); }

const PanelDesc* PanelManager::FindDescriptor(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& desc : m_descriptors)
        if (desc->name == name)
            return desc.get();
    return nullptr;
}

const Style* PanelManager::FindStyle(const char* name) const
{
    if (!name)
        return nullptr;
    auto found = m_styles.find(name);
    return found == m_styles.end() ? nullptr : found->second.get();
}

Style* PanelManager::AddStyle(const char* name)
{
    if (!name || m_styles.count(name))
        return nullptr;
    return (m_styles[name] = std::make_unique<Style>()).get();
}

PaneObject* PanelManager::CreatePane(const PanelDesc* desc, CustomData* level)
{
    HotButton() = nullptr;
    PaneObject* pane = PaneObject::Create(nullptr);
    pane->SetName(desc->name.c_str());
    pane->SetCustomData(level);
    BuildPanel(pane, desc);
    AddOpenPanel(pane);
    return pane;
}

PaneObject* PanelManager::AddPanel(const char* name, CustomData* level)
{
    TraceScope trace("PanelManager::AddPanel");
    if (name)
        for (const auto& live : m_live)
            if (PaneObject* pane = live.Get())
                if (!pane->IsClosing() && pane->GetName() && std::strcmp(pane->GetName(), name) == 0)
                    return pane;
    return BuildPanelFromDescriptor(name, level);
}

PaneObject* PanelManager::BuildPanelFromDescriptor(const char* name, CustomData* level)
{
    const PanelDesc* desc = FindDescriptor(name);
    if (!desc)
        return nullptr;
    PaneObject* pane = CreatePane(desc, level);
    ref<PaneObject> self(pane);
    if (desc->modal)
        for (const auto& live : m_live)
            if (PaneObject* other = live.Get())
                other->AddModalBlocker(pane);
    m_live.emplace_back(pane);
    ArrangeOpening(pane, false);
    if (desc->hasMusic) {
        std::string playing = PlayingMusic();
        PanelMusicStack().push_back(playing);
        if (SafeStrCmp(desc->music.c_str(), playing.c_str()) != 0)
            PlayMusic(desc->music.c_str(), -1.0f);
    }
    ResetControls(nullptr);
    if (!self.IsValid())
        return nullptr;
    EmitPanelCreated(pane);
    return self.Get();
}

PaneObject* PanelManager::NewPanel(const char* name, CustomData* level)
{
    platform::DebugOutput(FormatText("New%s\n", name ? name : ""));
    std::vector<ref<PaneObject>> live(m_live.begin(), m_live.end());
    for (auto& pane : live)
        if (PaneObject* p = pane.Get())
            if (p->IsClosing() && NameMatches(name, p->GetName()))
                p->Release();
    TraceScope trace("PanelManager::NewPanel");
    const PanelDesc* desc = FindDescriptor(name);
    if (!desc)
        return nullptr;
    PaneObject* pane = CreatePane(desc, level);
    ref<PaneObject> self(pane);
    live.assign(m_live.begin(), m_live.end());
    for (auto& other : live)
        if (PaneObject* p = other.Get())
            p->Close(true, false);
    m_live.emplace_back(pane);
    ArrangeOpening(pane, true);
    if (desc->hasMusic && SafeStrCmp(desc->music.c_str(), PlayingMusic().c_str()) != 0)
        PlayMusic(desc->music.c_str(), -1.0f);
    if (!self.IsValid())
        return nullptr;
    EmitPanelCreated(pane);
    return self.Get();
}

PaneObject* PanelManager::FindPanel(const char* pattern) const
{
    for (const auto& live : m_live)
        if (PaneObject* pane = live.Get())
            if (!pane->IsClosing() && NameMatches(pattern, pane->GetName()))
                return pane;
    return nullptr;
}

std::vector<PaneObject*> PanelManager::FindPanels(const char* pattern) const
{
    std::vector<PaneObject*> found;
    for (const auto& live : m_live)
        if (PaneObject* pane = live.Get())
            if (NameMatches(pattern, pane->GetName()))
                found.push_back(pane);
    return found;
}

std::vector<ref<PaneObject>> PanelManager::FindPanelRefs(const char* pattern) const
{
    std::vector<PaneObject*> panes = FindPanels(pattern);
    return {panes.begin(), panes.end()};
}

void PanelManager::ShowLogo(const char* name, float total, float hold)
{
    if (total < 0.0f && hold < 0.0f) {
        NewPanel(name, nullptr);
        return;
    }
    LogoObject* logo = LogoObject::Create(name, total, hold);
    m_live.emplace_back(logo);
}

void PanelManager::Update()
{
    TraceScope trace("PanelManager::Update");
    std::vector<ref<PaneObject>> live(m_live.begin(), m_live.end());
    for (auto& pane : live)
        if (PaneObject* p = pane.Get())
            p->FrameUpdate();
    EraseDead();
}

void PanelManager::EraseDead()
{
    m_live.erase(std::remove_if(m_live.begin(), m_live.end(), [](const ref<PaneObject>& r) { return !r.IsValid(); }),
                 m_live.end());
}

bool PanelManager::BuildPanel(PaneObject* pane, const PanelDesc* desc)
{
    pane->SetName(desc->name.c_str());
    pane->SetDescriptor(desc);
    pane->SetPosition(desc->position);
    pane->SetExposure(desc->exposure);
    pane->SetLayer(desc->layer, true);
    ControlRectAccumulator().Reset();
    BuildControls(desc->firstControl.get(), pane, desc->fadeable);
    pane->SetControlRect(ControlRectAccumulator());
    return true;
}

bool PanelManager::BuildControls(const CONTROL_DESCRIPTOR* d, TransformNode* parent, bool fadeable)
{
    if (!d)
        return false;
    if (d->type == ControlParticle) {
        // An emitter, not a control: its children go under the renderer root.
        ParticleManager* particles = ParticleManager::Instance();
        if (!particles->CreateEmitter(parent, d->modelName.c_str(), d->position.x, d->position.y))
            return false;
        BuildControls(d->next.get(), parent, fadeable);
        BuildControls(d->firstChild.get(), nullptr, fadeable);
        return true;
    }
    PanelControl* control = nullptr;
    switch (d->type) {
    case ControlPlain: control = PanelControl::Create(parent, d); break;
    case ControlButton: control = PanelControlButton::Create(parent, d); break;
    case ControlCheckBox: control = PanelControlCheckBox::Create(parent, d); break;
    case ControlEditBox: control = PanelControlEditBox::Create(parent, d); break;
    case ControlProgress: control = PanelControlProgress::Create(parent, d); break;
    case ControlSliderHor: control = PanelControlSliderHor::Create(parent, d); break;
    default: break;
    }
    if (!control)
        return false;
    control->SetFadeable(fadeable);
    control->Setup();
    BuildControls(d->next.get(), parent, fadeable);
    BuildControls(d->firstChild.get(), control, fadeable);
    if (d->animation != -1 && HasAnimationManager()) {
        AnimationManager* animations = AnimationManager::Instance();
        float duration = d->time;
        if (duration == 0.0f)
            if (Animation* animation = animations->GetAnimation(d->animation))
                duration = animation->GetDuration();
        control->SetDuration(duration);
        control->SetTime(0.0f);
        animations->PlayById(d->animation, control, nullptr);
        if (d->offset == 0.0f && d->delay != 0.0f)
            control->SetTime(-d->delay);
        else if (d->offset != 0.0f)
            control->SetProgress(d->offset);
    }
    return true;
}

void PanelManager::ResetControls(PaneObject* pane)
{
    auto resetPane = [](PaneObject* p) {
        for (TransformNode* child = p->GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* control = dynamic_cast<PanelControl*>(child))
                control->Reset();
    };
    if (pane) {
        resetPane(pane);
        return;
    }
    std::vector<ref<PaneObject>> live(m_live.begin(), m_live.end());
    for (auto& r : live)
        if (PaneObject* p = r.Get())
            if (!p->IsClosing())
                resetPane(p);
}

void PanelManager::OnPanelClosing(PaneObject* pane)
{
    const PanelDesc* desc = pane->GetDescriptor();
    if (!desc || !desc->modal)
        return;
    if (desc->hasMusic && !PanelMusicStack().empty()) {
        std::string back = PanelMusicStack().back();
        if (SafeStrCmp(back.c_str(), PlayingMusic().c_str()) != 0)
            PlayMusic(back.c_str(), -1.0f);
        PanelMusicStack().pop_back();
    }
    for (const auto& live : m_live)
        if (PaneObject* other = live.Get())
            if (other != pane)
                other->RemoveModalBlocker(pane);
}

void PanelManager::AddOpenPanel(PaneObject* pane) { m_open.emplace_back(pane); }

void PanelManager::MoveToClosing(PaneObject* pane)
{
    m_open.remove_if([pane](const ref<PaneObject>& r) { return r.Get() == pane || !r.IsValid(); });
    m_closing.emplace_back(pane);
}

void PanelManager::RemoveClosingPanel(PaneObject* pane)
{
    m_closing.remove_if([pane](const ref<PaneObject>& r) { return r.Get() == pane; });
}

namespace {

void SetFullscreenBoxesBelow(TransformNode* node, bool checked)
{
    for (TransformNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto* box = dynamic_cast<PanelControlCheckBox*>(child))
            if (SafeStrCmp(box->GetName(), "fullscreen") == 0)
                box->SetChecked(checked);
        SetFullscreenBoxesBelow(child, checked);
    }
}

} // namespace

void PanelManager::SetFullscreenCheckBoxes(bool checked)
{
    for (auto& r : m_live)
        if (PaneObject* pane = r.Get())
            SetFullscreenBoxesBelow(pane, checked);
}
