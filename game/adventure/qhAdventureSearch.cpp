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
// Added to the flight time when FlyFoundObject blocks input, so that the block outlasts the
// object's arrival.
constexpr float kFoundMargin = 0.8f;

// Finds the emitter by the name FlyFoundObject gave it. A null node, or a child of another type,
// is passed over, so callers needn't check.
void StopParticle(TransformNode* node)
{
    if (auto* emitter = dynamic_cast<ParticleEmitter*>(node ? node->FindChild("particle") : nullptr))
        emitter->StopEmission();
}

} // namespace

std::string qhAdventure::GroupName(const char* nodeName) { return qhSearch::GroupName(nodeName); }

bool qhAdventure::MatchesGroupName(const std::string& group, const char* nodeName)
{
    return qhSearch::MatchesGroupName(group, nodeName);
}

bool qhAdventure::RegisterHOObject(TransformNode* node) { return m_search.AddObject(node); }

// Fills the search at random. groupCount is the total wanted, including groups registered earlier:
// with 3 present and 12 asked for, it adds up to 9. Exclusions are cleared only after both draws.
void qhAdventure::PickRandomObjects(int groupCount, int shapeCount)
{
    if (shapeCount != 0)
        m_search.DrawShapes(shapeCount);
    if (groupCount != 0) {
        const std::vector<TransformNode*> pool = m_search.GroupPool();
        const std::size_t before = m_search.Groups().size();
        while (!pool.empty() && int(m_search.Groups().size()) < groupCount) {
            bool created = false;
            // A random draw may hit a node that RegisterHOObject refuses, so it is repeated up to
            // 1001 times. After that the filling stops, and the scene may have fewer groups than
            // asked for.
            for (int attempt = 0; attempt < 1001 && !created; ++attempt)
                created = RegisterHOObject(pool[std::size_t(platform::Rand()) % pool.size()]);
            if (!created)
                break;
        }
        m_search.ShuffleFirst(before);
    }
    m_search.ClearExcluded();
}

std::vector<TransformNode*> qhAdventure::GetLabels() const { return m_search.Labels(); }

std::vector<TransformNode*> qhAdventure::GetDisplayedLabels() const { return m_search.DisplayedLabels(); }

TransformNode* qhAdventure::DisplayedLabel(int group) const { return m_search.DisplayedLabel(group); }

// Sets the listed search going and returns how much is left to find. The labels come first,
// because the group states and the loop below depend on how many are displayed.
int qhAdventure::StartHOMode(const char* labelPattern)
{
    ReleaseHeldItem(true);
    m_search.ShowLabels(labelPattern);
    ResetGroupStates();
    m_search.QueueBeyondLabels();
    for (std::size_t i = 0; i < m_search.DisplayedCount(); ++i)
        for (TransformNode* object : m_search.Groups()[i].objects)
            OnHOObjectActivated(object);
    for (TransformNode* object : m_search.ObjectsInPlay())
        if (auto* model = dynamic_cast<Model*>(object))
            model->BuildAlphaMask(model);
    m_hoMode = true;
    qhGameManager::Instance()->SwitchPanel("Inventory", "Gameplay", kSwitchTime, false);
    if (PaneObject* bar = GetBarPanel())
        for (TransformNode* label : m_search.Labels())
            if (label)
                label->AttachTo(bar, false);
    // Must come last: if nothing is left to find, this call ends the mode at once through
    // EndHOMode, which clears m_hoMode and switches the panels back.
    return UpdateItemCounters();
}

// Tag 1 marks an object in play, the only value ClickPass accepts. Groups beyond the displayed
// labels get 2 and wait until RefreshGroup brings them in.
void qhAdventure::ResetGroupStates()
{
    const std::vector<HOGroup>& groups = m_search.Groups();
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (TransformNode* object : groups[i].objects)
            object->SetTag(i < m_search.DisplayedCount() ? 1 : 2);
    for (std::size_t i = 0; i < m_search.DisplayedCount() && i < groups.size(); ++i)
        ShowHOLabel(int(i));
}

void qhAdventure::ShowHOLabel(int group)
{
    const std::vector<HOGroup>& groups = m_search.Groups();
    if (group >= 0 && std::size_t(group) < groups.size())
        platform::DebugOutput(FormatText("Search label:%i %s %i\n", group, groups[std::size_t(group)].name.c_str(),
                                         groups[std::size_t(group)].left));
    UpdateHOLabel(group);
}

// Writes the number left behind a localised text, such as "Coins (3)". At zero the label is
// emptied, and a missing text leaves just the number in brackets.
void qhAdventure::ShowCountLabel(int group, const char* textKey)
{
    if (group < 0 || std::size_t(group) >= m_search.Groups().size())
        return;
    auto* label = dynamic_cast<Model*>(DisplayedLabel(group));
    if (!label)
        return;
    const int left = m_search.Groups()[std::size_t(group)].left;
    if (left > 0) {
        const wchar_t* text = Localisation::Instance()->GetLocalisedText(textKey);
        label->SetTextWide(FormatWide(L"%ls (%i)", text ? text : L"", left));
    } else {
        label->SetTextWide(L"");
    }
}

// The number left is part of the text key, so each count can have its own wording. In chapter 2,
// scene "attic", group "cup": 3 left gives "$ID_CH2_attic_cup_3", 1 left gives "$ID_CH2_attic_cup"
// without a number, and 0 empties the label.
void qhAdventure::UpdateHOLabel(int group)
{
    if (group < 0 || std::size_t(group) >= m_search.Groups().size())
        return;
    auto* label = dynamic_cast<Model*>(DisplayedLabel(group));
    if (!label)
        return;
    const HOGroup& g = m_search.Groups()[std::size_t(group)];
    if (g.left > 1)
        label->SetText(FormatText("$ID_CH%i_%s_%s_%i", m_chapter, m_name.c_str(), g.name.c_str(), g.left));
    else if (g.left == 1)
        label->SetText(FormatText("$ID_CH%i_%s_%s", m_chapter, m_name.c_str(), g.name.c_str()));
    else
        label->SetText("");
    label->PlayAnimation("fadein", 0.15f);
}

// Locks or unlocks the whole group the node belongs to and returns its index, or -1 if it is in
// none.
int qhAdventure::SetGroupLocked(TransformNode* node, bool locked)
{
    const int index = m_search.GroupOf(node);
    if (index < 0)
        return -1;
    HOGroup& group = m_search.Group(std::size_t(index));
    group.locked = locked;
    const bool shown = std::size_t(index) < m_search.DisplayedCount();
    if (!locked) {
        for (TransformNode* object : group.objects)
            object->SetTag(shown ? 1 : 2);
        if (TransformNode* label = shown ? DisplayedLabel(index) : nullptr)
            label->SetColor(0xFFFFFFFF, 3);
    } else {
        // Bit 4 marks the lock on top of the old state: 1 becomes 5 and 2 becomes 6. ClickPass
        // wants exactly 1, so the objects can't be taken, while hints, which want a tag above 0,
        // still find them.
        for (TransformNode* object : group.objects)
            object->SetTag(object->GetTag() | 4);
        if (shown)
            RefreshGroup(index);
    }
    return index;
}

// Locks the group and notes the nodes that ShowHintAt points to while it stays locked. Nothing is
// noted when the node belongs to no group.
void qhAdventure::LockGroup(TransformNode* node, bool locked, const char* hintTarget, const char* secondHintTarget)
{
    const int index = SetGroupLocked(node, locked);
    if (index < 0)
        return;
    AddHintTarget(index, FindNode(hintTarget));
    if (secondHintTarget)
        AddHintTarget(index, FindNode(secondHintTarget));
}

// Puts a group's objects into play under its label. SetGroupLocked uses it for a displayed group,
// OnObjectCollected when the search reports that a slot needs refreshing. Locked groups get tag 5
// and a label colour of their own.
void qhAdventure::RefreshGroup(int index)
{
    if (index < 0 || std::size_t(index) >= m_search.Groups().size())
        return;
    const HOGroup& group = m_search.Groups()[std::size_t(index)];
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
    // The part after the first underscore links the pair: "Shape_lamp" belongs to the object
    // "lamp". The node must have a name, as strchr can't take null.
    const char* underscore = std::strchr(silhouette->GetName(), '_');
    const std::string name = underscore ? underscore + 1 : "";
    ShapeRecord record;
    record.name = name;
    record.object = FindNode(name.c_str());
    record.silhouette = FindNode(FormatText("Shape_%s", name.c_str()));
    // Hidden only if the search accepts the record; StartShapeMode shows the silhouettes that were
    // made active.
    if (m_search.AddShape(record))
        silhouette->SetVisible(false);
}

bool qhAdventure::ActivateShape(TransformNode* object)
{
    m_search.ActivateShape(object);
    return true;
}

// Lines the active silhouettes up in a row and makes their objects clickable.
int qhAdventure::StartShapeMode()
{
    ReleaseHeldItem(true);
    const std::vector<std::size_t>& active = m_search.ActiveShapes();
    for (std::size_t i = 0; i < active.size(); ++i) {
        const ShapeRecord& record = m_search.Shapes()[active[i]];
        if (TransformNode* silhouette = record.silhouette) {
            silhouette->SetVisible(true);
            // Each one stands 91 to the right of the one before: the third, with i at 2, lands at
            // x 357.
            silhouette->SetPosition({175.0f + 91.0f * float(i), 569.0f});
            silhouette->SetDepth(10001, true, false);
        }
        if (record.object)
            record.object->SetTag(1);
    }
    // Set before the counters are updated, because silhouettes are counted only in this mode.
    // Otherwise the count could come out as zero and end the search as it starts.
    m_shapeMode = true;
    qhGameManager::Instance()->SwitchPanel("Inventory", "Gameplay", kSwitchTime, false);
    return UpdateItemCounters();
}

// ---- taking objects ----

bool qhAdventure::ClickHOObject(TransformNode* node, const HOClick& how)
{
    // Any object that gets this far wipes out the earlier misses, so only misses in a row bring on
    // the penalty cursor.
    m_missCounter = 0.0f;
    math::vector2 target;
    // The usual end of the flight; the last object of a group gets OnGroupFinished instead,
    // further down.
    Callback onArrival = Callback::Member<&qhAdventure::CollectObject>(this);
    if (ParentIsControl(node)) {
        // A piece of a composite belongs to no group. Tag 0 keeps it from being clicked again, and
        // OnObjectCollected recognises it by its parent.
        node->SetTag(0);
    } else if (!how.silhouette) {
        const int found = m_search.GroupOf(node);
        if (found < 0) {
            // Only scene code can offer an object outside every group.
            Out_log("qhAdventure::ClickHOObject: %s is in no group", node->GetName());
            return false;
        }
        // The tag now carries the group: group 0 becomes -1, group 3 becomes -4. Being negative,
        // it rules out further clicks and hints, and OnObjectCollected gets the index back as -tag
        // - 1. The added 1 keeps group 0 apart from the tag 0 of silhouettes.
        node->SetTag(-(found + 1));
        const bool last = m_search.TakeFrom(std::size_t(found));
        ShowShadows(node, false);
        if (TransformNode* label = DisplayedLabel(found))
            target = *label->GetPosition();
        if (last)
            onArrival = Callback::Member<&qhAdventure::OnGroupFinished>(this);
    } else {
        if (const ShapeRecord* shape = m_search.ActiveShapeOf(node)) {
            // Zero means taken but in no group, which sends OnObjectCollected down the branch that
            // hides the silhouette.
            node->SetTag(0);
            if (shape->silhouette)
                target = *shape->silhouette->GetPosition();
        }
    }
    FlyFoundObject(node, target, onArrival);
    if (how.sound)
        PlaySound("finditem", -1.0f);
    return true;
}

// Shadows are tied to their object by name alone: "cup" switches every control that matches
// "shadow_cup".
void qhAdventure::ShowShadows(TransformNode* object, bool show)
{
    TransformNode* panel = GetPanel();
    if (!panel || !object)
        return;
    for (PanelControl* shadow : Collect<PanelControl>(panel, FormatText("shadow_%s", object->GetName()), true))
        shadow->SetVisible(show);
}

// Raises the object above the scene, moves it to the target and leaves the rest to onArrival. The
// emitter's name matters, since StopParticle looks for it.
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
    // Input stays blocked for the flight plus the margin: 600 at a speed of 300 gives 2 + 0.8. A
    // speed of zero counts as no flight time, which avoids a division by zero.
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

// Ends a group's last object with an eraser running over the label. OnObjectCollected is then
// reached by way of OnEraserDone; with no label to erase it is called directly.
void qhAdventure::OnGroupFinished(TransformNode* node)
{
    if (TransformNode* label = DisplayedLabel(-node->GetTag() - 1)) {
        Model* eraser = Model::Create(label);
        eraser->SetModelByName("eraser");
        eraser->SetName("eraser");
        eraser->SetDepth(20000, true, false);
        // Ties the object to its eraser, because the callback hands OnEraserDone only the eraser.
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

// Clears the label and passes the object on. Removing the pair from the list is what marks this
// eraser as done, so a later report finds no pair and stops.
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
    // The eraser is released only when its fade has ended, not here, where it is still needed for
    // the animation.
    eraser->PlayAnimationNameCb("fadeout", 0.2f, [](CallbackArg node) {
        if (auto* n = FromCallbackArg<TransformNode*>(node))
            n->Release();
    });
    // Waits 0.2, as long as the label's fade-out, before OnObjectCollected may write the next
    // group's text there. If the object is gone by now, nothing more is done.
    if (object)
        if (Animator* wait = object->PlayAnimationIdCb(-1, 0.2f, nullptr))
            wait->SetEndCallback(Callback::Member<&qhAdventure::OnObjectCollected>(this));
}

// The pieces' parents lie side by side under one control. Only when all of them are visible does
// that control get tag 1, the state of an object in play, so the finished composite can be
// clicked.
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

// The common end of every flight, which tells three cases apart: a composite's piece by its
// parent, a silhouette's object by a tag of zero or more, a listed object by a negative tag.
void qhAdventure::OnObjectCollected(TransformNode* node)
{
    if (ParentIsControl(node)) {
        TransformNode* parent = node->GetParent();
        // Must be visible before CheckCompositeComplete runs, as that check counts this parent
        // too. The counters are left alone, since a piece is no object of the search.
        parent->SetVisible(true);
        parent->PlayAnimation("fadein", 0.5f);
        CheckCompositeComplete(node);
        return;
    }
    const int state = node->GetTag();
    if (state >= 0) {
        StopParticle(node);
        node->PlayAnimation("fadeout2", 0.3f);
        for (std::size_t index : m_search.ActiveShapes())
            if (const ShapeRecord& shape = m_search.Shapes()[index]; shape.object == node && shape.silhouette)
                shape.silhouette->SetVisible(false);
    } else {
        // Undoes the coding of ClickHOObject: -4 gives group 3.
        const std::size_t i = std::size_t(-state - 1);
        if (i < m_search.Groups().size()) {
            // The refresh puts the slot's objects into play before the label is written for them.
            if (m_search.Collected(i))
                RefreshGroup(int(i));
            ShowHOLabel(int(i));
        }
    }
    UpdateItemCounters();
}

// ---- counters and the end ----

int qhAdventure::CountObjectsLeft() const { return m_search.ObjectsLeft(); }

// Adds the silhouettes still visible to the listed objects left. A silhouette is hidden on
// arrival, not on the click, so its number drops only when the flight is over. Reaching zero ends
// the search from here.
int qhAdventure::UpdateItemCounters()
{
    int left = 0;
    if (m_shapeMode)
        for (std::size_t index : m_search.ActiveShapes())
            if (TransformNode* silhouette = m_search.Shapes()[index].silhouette;
                silhouette && silhouette->IsVisible(false))
                ++left;
    left += CountObjectsLeft();
    // Must precede SetItemCounters, which prints the total.
    m_search.CountTotal();
    SetItemCounters(left);
    if (left == 0)
        EndHOMode();
    return left;
}

// The number left is shown only in the bar. The total is looked for in the bar as well, or in the
// scene's own panel when there is no bar.
void qhAdventure::SetItemCounters(int left)
{
    PaneObject* bar = GetBarPanel();
    if (bar)
        if (PanelControl* counter = Find<PanelControl>(bar, "Items_left"))
            counter->SetText(FormatText("%i", left));
    TransformNode* totalRoot = bar ? static_cast<TransformNode*>(bar) : GetPanel();
    if (PanelControl* total = Find<PanelControl>(totalRoot, "Items_total"))
        total->SetText(FormatText("%i", m_search.TotalObjects()));
}

// Ends both modes together and reverses the panel switch made at the start, so the inventory comes
// back.
void qhAdventure::EndHOMode()
{
    platform::DebugOutput(FormatText("Search done:ch%i_%s\n", m_chapter, m_name.c_str()));
    m_hoMode = false;
    m_shapeMode = false;
    qhGameManager::Instance()->SwitchPanel("Gameplay", "Inventory", kSwitchTime, false);
}

void qhAdventure::CheckCrazyCursor(bool, float)
{
    // Exactly 5 is not yet enough. Once exceeded, the count starts again from zero, so another
    // cursor needs a whole new run of misses.
    if (m_missCounter <= 5.0f)
        return;
    m_missCounter = 0.0f;
    (new CrazyCursor(this))->Start();
}
