// The hidden-object search of an adventure scene: listed groups on labels,
// silhouettes, found objects flying to the bar, and the penalty cursor.
#include "game/adventure/qhAdventure.h"

#include "engine/app/Application.h"
#include "platform/System.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/Localisation.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/CrazyCursor.h"
#include "game/adventure/qhAdventureCommon.h"
#include "game/flow/qhGameManager.h"

#include "platform/Rand.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace adventure;

namespace {

constexpr float kSwitchTime = 0.5f;
constexpr float kFoundMargin = 0.8f;

void StopParticle(TransformNode* node)
{
    if (auto* emitter = dynamic_cast<ParticleEmitter*>(node ? node->FindChild("particle") : nullptr))
        emitter->StopEmission();
}

bool Contains(const std::vector<TransformNode*>& list, const TransformNode* node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

} // namespace

std::string qhAdventure::GroupName(const char* nodeName)
{
    if (!nodeName)
        return {};
    const char* underscore = std::strchr(nodeName, '_');
    if (!underscore || underscore == nodeName)
        return nodeName;
    return std::string(nodeName, underscore);
}

bool qhAdventure::MatchesGroupName(const std::string& group, const char* nodeName)
{
    return nodeName && GroupName(nodeName) == group;
}

bool qhAdventure::RegisterHOObject(TransformNode* node)
{
    for (HOGroup& group : m_groups) {
        if (!MatchesGroupName(group.name, node->GetName()))
            continue;
        if (Contains(group.objects, node))
            return false;
        group.objects.push_back(node);
        m_objectsInPlay.push_back(node);
        ++group.active;
        group.left = group.active;
        return false;
    }
    HOGroup group;
    group.name = GroupName(node->GetName());
    for (TransformNode* candidate : m_candidates)
        if (MatchesGroupName(group.name, candidate->GetName()) && candidate->GetTag() != 0) {
            group.objects.push_back(candidate);
            m_objectsInPlay.push_back(candidate);
        }
    group.left = group.active = int(group.objects.size());
    m_groups.push_back(std::move(group));
    return true;
}

void qhAdventure::PickRandomObjects(int groupCount, int shapeCount)
{
    if (shapeCount != 0) {
        std::vector<std::size_t> remaining;
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            const bool active = std::find(m_activeShapes.begin(), m_activeShapes.end(), i) != m_activeShapes.end();
            const bool grouped = std::any_of(m_groups.begin(), m_groups.end(), [&](const HOGroup& g) {
                return MatchesGroupName(g.name, m_shapes[i].object ? m_shapes[i].object->GetName() : nullptr);
            });
            if (!active && !grouped)
                remaining.push_back(i);
        }
        for (std::size_t index : m_activeShapes)
            if (TransformNode* object = m_shapes[index].object)
                object->SetTag(2);
        while (int(m_activeShapes.size()) < shapeCount && !remaining.empty()) {
            const std::size_t pick = std::size_t(platform::Rand()) % remaining.size();
            m_activeShapes.push_back(remaining[pick]);
            if (TransformNode* object = m_shapes[remaining[pick]].object)
                object->SetTag(2);
            remaining.erase(remaining.begin() + std::ptrdiff_t(pick));
        }
    }
    if (groupCount != 0) {
        std::vector<TransformNode*> pool;
        for (TransformNode* candidate : m_candidates) {
            const int state = candidate->GetTag();
            const std::string group = GroupName(candidate->GetName());
            if (state != 0 && state != 2 &&
                std::find(m_excludedGroups.begin(), m_excludedGroups.end(), group) == m_excludedGroups.end())
                pool.push_back(candidate);
        }
        const std::size_t before = m_groups.size();
        while (!pool.empty() && int(m_groups.size()) < groupCount) {
            bool created = false;
            for (int attempt = 0; attempt < 1001 && !created; ++attempt)
                created = RegisterHOObject(pool[std::size_t(platform::Rand()) % pool.size()]);
            if (!created)
                break;
        }
        for (std::size_t i = 0; i < before; ++i)
            std::swap(m_groups[i], m_groups[std::size_t(platform::Rand()) % m_groups.size()]);
    }
    m_excludedGroups.clear();
}

namespace {

std::vector<TransformNode*> Live(const std::vector<ref<TransformNode>>& nodes)
{
    std::vector<TransformNode*> out;
    out.reserve(nodes.size());
    for (const ref<TransformNode>& node : nodes)
        out.push_back(node.Get());
    return out;
}

} // namespace

std::vector<TransformNode*> qhAdventure::GetLabels() const { return Live(m_labels); }

std::vector<TransformNode*> qhAdventure::GetDisplayedLabels() const { return Live(m_displayedLabels); }

TransformNode* qhAdventure::DisplayedLabel(int group) const
{
    return group >= 0 && std::size_t(group) < m_displayedLabels.size() ? m_displayedLabels[std::size_t(group)].Get()
                                                                         : nullptr;
}

int qhAdventure::StartHOMode(const char* labelPattern)
{
    ReleaseHeldItem(true);
    if (m_displayedLabels.empty()) {
        WildcardMatch matcher;
        matcher.SetPattern(labelPattern ? labelPattern : "");
        for (TransformNode* label : Live(m_labels))
            if (label && matcher.Match(label->GetName())) {
                m_displayedLabels.emplace_back(label);
                label->SetVisible(true);
            }
    }
    while (m_displayedLabels.size() > m_groups.size()) {
        const std::size_t pick = std::size_t(platform::Rand()) % m_displayedLabels.size();
        if (TransformNode* label = m_displayedLabels[pick].Get())
            label->SetVisible(false);
        m_displayedLabels.erase(m_displayedLabels.begin() + std::ptrdiff_t(pick));
    }
    ResetGroupStates();
    m_queuedGroups = int(m_groups.size() - m_displayedLabels.size());
    for (std::size_t i = 0; i < m_displayedLabels.size(); ++i)
        for (TransformNode* object : m_groups[i].objects)
            OnHOObjectActivated(object);
    for (TransformNode* object : m_objectsInPlay)
        if (auto* model = dynamic_cast<Model*>(object))
            model->BuildAlphaMask(model);
    m_hoMode = true;
    qhGameManager::Instance()->SwitchPanel("Inventory", "Gameplay", kSwitchTime, false);
    if (PaneObject* bar = GetBarPanel())
        for (TransformNode* label : Live(m_labels))
            if (label)
                label->AttachTo(bar, false);
    return UpdateItemCounters();
}

void qhAdventure::ResetGroupStates()
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        for (TransformNode* object : m_groups[i].objects)
            object->SetTag(i < m_displayedLabels.size() ? 1 : 2);
    for (std::size_t i = 0; i < m_displayedLabels.size() && i < m_groups.size(); ++i)
        ShowHOLabel(int(i));
}

void qhAdventure::ShowHOLabel(int group)
{
    if (group >= 0 && std::size_t(group) < m_groups.size())
        platform::DebugOutput(FormatText("Search label:%i %s %i\n", group, m_groups[std::size_t(group)].name.c_str(),
                                         m_groups[std::size_t(group)].left));
    UpdateHOLabel(group);
}

void qhAdventure::ShowCountLabel(int group, const char* textKey)
{
    if (group < 0 || std::size_t(group) >= m_groups.size())
        return;
    auto* label = dynamic_cast<Model*>(DisplayedLabel(group));
    if (!label)
        return;
    const int left = m_groups[std::size_t(group)].left;
    if (left > 0) {
        const wchar_t* text = Localisation::Instance()->GetLocalisedText(textKey);
        label->SetTextWide(FormatWide(L"%ls (%i)", text ? text : L"", left));
    } else {
        label->SetTextWide(L"");
    }
}

void qhAdventure::UpdateHOLabel(int group)
{
    if (group < 0 || std::size_t(group) >= m_groups.size())
        return;
    auto* label = dynamic_cast<Model*>(DisplayedLabel(group));
    if (!label)
        return;
    const HOGroup& g = m_groups[std::size_t(group)];
    if (g.left > 1)
        label->SetText(FormatText("$ID_CH%i_%s_%s_%i", m_chapter, m_name.c_str(), g.name.c_str(), g.left));
    else if (g.left == 1)
        label->SetText(FormatText("$ID_CH%i_%s_%s", m_chapter, m_name.c_str(), g.name.c_str()));
    else
        label->SetText("");
    label->PlayAnimation("fadein", 0.15f);
}

int qhAdventure::SetGroupLocked(TransformNode* node, bool locked)
{
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        HOGroup& group = m_groups[i];
        if (!MatchesGroupName(group.name, node ? node->GetName() : nullptr))
            continue;
        group.locked = locked;
        const bool shown = i < m_displayedLabels.size();
        if (!locked) {
            for (TransformNode* object : group.objects)
                object->SetTag(shown ? 1 : 2);
            if (TransformNode* label = shown ? DisplayedLabel(int(i)) : nullptr)
                label->SetColor(0xFFFFFFFF, 3);
        } else {
            for (TransformNode* object : group.objects)
                object->SetTag(object->GetTag() | 4);
            if (shown)
                RefreshGroup(int(i));
        }
        return int(i);
    }
    return -1;
}

void qhAdventure::LockGroup(TransformNode* node, bool locked, const char* hintTarget, const char* secondHintTarget)
{
    const int index = SetGroupLocked(node, locked);
    if (index < 0)
        return;
    HOGroup& group = m_groups[std::size_t(index)];
    group.hintTargets.push_back(FindNode(hintTarget));
    if (secondHintTarget)
        group.hintTargets.push_back(FindNode(secondHintTarget));
}

void qhAdventure::RefreshGroup(int index)
{
    if (index < 0 || std::size_t(index) >= m_groups.size())
        return;
    HOGroup& group = m_groups[std::size_t(index)];
    for (TransformNode* object : group.objects) {
        object->SetTag(group.locked ? 5 : 1);
        OnHOObjectActivated(object);
    }
    if (TransformNode* label = DisplayedLabel(index))
        label->SetColor(group.locked ? 0xFFFFAA00 : 0xFFFFFFFF, 3);
}

// ---- silhouettes ----

void qhAdventure::RegisterShape(TransformNode* silhouette)
{
    const char* underscore = std::strchr(silhouette->GetName(), '_');
    const std::string name = underscore ? underscore + 1 : "";
    for (const ShapeRecord& record : m_shapes)
        if (record.name == name)
            return;
    ShapeRecord record;
    record.object = FindNode(name.c_str());
    record.silhouette = FindNode(FormatText("Shape_%s", name.c_str()));
    record.name = name;
    m_shapes.push_back(record);
    silhouette->SetVisible(false);
}

bool qhAdventure::ActivateShape(TransformNode* object)
{
    for (std::size_t i = 0; i < m_shapes.size(); ++i)
        if (m_shapes[i].object == object)
            m_activeShapes.push_back(i);
    return true;
}

int qhAdventure::StartShapeMode()
{
    ReleaseHeldItem(true);
    for (std::size_t i = 0; i < m_activeShapes.size(); ++i) {
        const ShapeRecord& record = m_shapes[m_activeShapes[i]];
        if (TransformNode* silhouette = record.silhouette) {
            silhouette->SetVisible(true);
            silhouette->SetPosition({175.0f + 91.0f * float(i), 569.0f});
            silhouette->SetDepth(10001, true, false);
        }
        if (record.object)
            record.object->SetTag(1);
    }
    m_shapeMode = true;
    qhGameManager::Instance()->SwitchPanel("Inventory", "Gameplay", kSwitchTime, false);
    return UpdateItemCounters();
}

// ---- taking objects ----

bool qhAdventure::ClickHOObject(TransformNode* node, bool silhouette, bool sound)
{
    m_missCounter = 0.0f;
    math::vector2 target;
    Callback onArrival = Callback::Member<&qhAdventure::CollectObject>(this);
    if (ParentIsControl(node)) {
        node->SetTag(0);
    } else if (!silhouette) {
        std::size_t i = 0;
        while (i < m_groups.size() && !MatchesGroupName(m_groups[i].name, node->GetName()))
            ++i;
        if (i == m_groups.size()) {
            // Only scene code can offer an object outside every group.
            Out_log("qhAdventure::ClickHOObject: %s is in no group", node->GetName());
            return false;
        }
        node->SetTag(-int(i + 1));
        HOGroup& group = m_groups[i];
        --group.active;
        ShowShadows(node, false);
        if (TransformNode* label = DisplayedLabel(int(i)))
            target = *label->GetPosition();
        if (group.active == 0)
            onArrival = Callback::Member<&qhAdventure::OnGroupFinished>(this);
    } else {
        for (std::size_t index : m_activeShapes)
            if (m_shapes[index].object == node) {
                node->SetTag(0);
                if (m_shapes[index].silhouette)
                    target = *m_shapes[index].silhouette->GetPosition();
                break;
            }
    }
    FlyFoundObject(node, target, onArrival);
    if (sound)
        PlaySound("finditem", -1.0f);
    return true;
}

void qhAdventure::ShowShadows(TransformNode* object, bool show)
{
    TransformNode* panel = GetPanel();
    if (!panel || !object)
        return;
    for (PanelControl* shadow : Collect<PanelControl>(panel, FormatText("shadow_%s", object->GetName()), true))
        shadow->SetVisible(show);
}

void qhAdventure::FlyFoundObject(TransformNode* node, const math::vector2& target, const Callback& onArrival)
{
    node->SetDepth(12000, true, true);
    const float speed = node->ClampMoveTime(target, 200.0f, 0.5f, 1.0f);
    const math::vector2 from = *node->GetPosition();
    const float distance = math::vector2(target.x - from.x, target.y - from.y).Length();
    Animator* animator = AnimationManager::Instance()->CreateAnimator(node);
    animator->SetEndCallback(onArrival);
    node->StartMove(animator, target, speed, -1.0f);
    animator->AddByName("fd_fly");
    qhGameManager::Instance()->BlockInput((speed > 0.0f ? distance / speed : 0.0f) + kFoundMargin);
    if (ParticleManager::Exists())
        if (ParticleEmitter* emitter = ParticleManager::Instance()->CreateEmitter(node, "HO_find_item", 0.0f, 0.0f)) {
            emitter->SetName("particle");
            emitter->SetZone(dynamic_cast<Model*>(node));
        }
}

void qhAdventure::CollectObject(TransformNode* node)
{
    StopParticle(node);
    node->PlayAnimation("fadeout2", 0.3f);
    OnObjectCollected(node);
}

void qhAdventure::OnGroupFinished(TransformNode* node)
{
    if (TransformNode* label = DisplayedLabel(-node->GetTag() - 1)) {
        Model* eraser = Model::Create(label);
        eraser->SetModelByName("eraser");
        eraser->SetName("eraser");
        eraser->SetDepth(20000, true, false);
        m_erasedObjects.emplace_back(eraser, node);
        auto* anim = dynamic_cast<SpriteAnim*>(eraser->GetSprite(0));
        if (anim) {
            // It loops; the end of its first run finishes the group.
            anim->SetPlayOnce(false);
            static_cast<Callback&>(*anim) = Callback::Member<&qhAdventure::OnEraserDone>(this);
            anim->SetCallbackEachRun(true);
        } else if (Animator* wait = eraser->PlayAnimationIdCb(-1, 0.3f, nullptr)) {
            // An eraser without frames ends once the object has faded.
            wait->SetEndCallback(Callback::Member<&qhAdventure::OnEraserDone>(this));
        }
        StopParticle(node);
        node->PlayAnimation("fadeout2", 0.3f);
    } else {
        StopParticle(node);
        node->PlayAnimation("fadeout2", 0.3f);
        OnObjectCollected(node);
    }
}

void qhAdventure::OnEraserDone(TransformNode* eraser)
{
    TransformNode* object = nullptr;
    bool running = false;
    for (auto it = m_erasedObjects.begin(); it != m_erasedObjects.end(); ++it)
        if (it->first.Get() == eraser) {
            object = it->second.Get();
            m_erasedObjects.erase(it);
            running = true;
            break;
        }
    // A looping eraser reports every run; only the first one counts.
    if (!running || !eraser)
        return;
    if (TransformNode* label = eraser->GetParent())
        label->PlayAnimation("fadeout", 0.2f);
    eraser->PlayAnimationNameCb("fadeout", 0.2f, [](CallbackArg node) {
        if (auto* n = FromCallbackArg<TransformNode*>(node))
            n->Release();
    });
    if (object)
        if (Animator* wait = object->PlayAnimationIdCb(-1, 0.2f, nullptr))
            wait->SetEndCallback(Callback::Member<&qhAdventure::OnObjectCollected>(this));
}

void qhAdventure::CheckCompositeComplete(TransformNode* piece)
{
    TransformNode* parent = piece->GetParent();
    TransformNode* grandparent = parent ? parent->GetParent() : nullptr;
    if (!dynamic_cast<PanelControl*>(grandparent))
        return;
    for (TransformNode* child = grandparent->GetFirstChild(); child; child = child->GetNextSibling())
        if (!child->IsVisible(false))
            return;
    grandparent->SetTag(1);
}

void qhAdventure::OnObjectCollected(TransformNode* node)
{
    if (ParentIsControl(node)) {
        TransformNode* parent = node->GetParent();
        parent->SetVisible(true);
        parent->PlayAnimation("fadein", 0.5f);
        CheckCompositeComplete(node);
        return;
    }
    const int state = node->GetTag();
    if (state >= 0) {
        StopParticle(node);
        node->PlayAnimation("fadeout2", 0.3f);
        for (std::size_t index : m_activeShapes)
            if (m_shapes[index].object == node && m_shapes[index].silhouette)
                m_shapes[index].silhouette->SetVisible(false);
    } else {
        const std::size_t i = std::size_t(-state - 1);
        if (i < m_groups.size()) {
            if (--m_groups[i].left == 0 && m_queuedGroups > 0) {
                const std::size_t newcomer = m_groups.size() - std::size_t(m_queuedGroups);
                std::swap(m_groups[i], m_groups[newcomer]);
                --m_queuedGroups;
                RefreshGroup(int(i));
            }
            ShowHOLabel(int(i));
        }
    }
    UpdateItemCounters();
}

// ---- counters and the end ----

int qhAdventure::CountObjectsLeft() const
{
    int left = 0;
    for (const HOGroup& group : m_groups)
        left += group.left;
    return left;
}

int qhAdventure::UpdateItemCounters()
{
    int left = 0;
    if (m_shapeMode)
        for (std::size_t index : m_activeShapes)
            if (TransformNode* silhouette = m_shapes[index].silhouette; silhouette && silhouette->IsVisible(false))
                ++left;
    left += CountObjectsLeft();
    m_totalObjects = int(m_activeShapes.size());
    for (const HOGroup& group : m_groups)
        m_totalObjects += int(group.objects.size());
    SetItemCounters(left);
    if (left == 0)
        EndHOMode();
    return left;
}

void qhAdventure::SetItemCounters(int left)
{
    PaneObject* bar = GetBarPanel();
    if (bar)
        if (PanelControl* counter = Find<PanelControl>(bar, "Items_left"))
            counter->SetText(FormatText("%i", left));
    TransformNode* totalRoot = bar ? static_cast<TransformNode*>(bar) : GetPanel();
    if (PanelControl* total = Find<PanelControl>(totalRoot, "Items_total"))
        total->SetText(FormatText("%i", m_totalObjects));
}

void qhAdventure::EndHOMode()
{
    platform::DebugOutput(FormatText("Search done:ch%i_%s\n", m_chapter, m_name.c_str()));
    m_hoMode = false;
    m_shapeMode = false;
    qhGameManager::Instance()->SwitchPanel("Gameplay", "Inventory", kSwitchTime, false);
}

void qhAdventure::CheckCrazyCursor(bool, float)
{
    if (m_missCounter <= 5.0f)
        return;
    m_missCounter = 0.0f;
    (new CrazyCursor(this))->Start();
}
