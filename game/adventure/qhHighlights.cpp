/*
 * Keeps a list of highlight records for scene nodes and makes or ends the sparkle or ring of each.
 * Add stores a record and passes it straight to Show; Hide ends the effect but leaves the record,
 * so ShowAll, Refresh and Force can bring it back, while Remove drops it. The shown flag makes a
 * repeated Show or Hide do nothing. A record turned away on difficulty 2 keeps shown false, so it
 * can still appear later.
 */
#include "game/adventure/qhHighlights.h"

#include "engine/core/StringUtils.h"
#include "engine/scene/Model.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhAdventureCommon.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevel.h"

using namespace adventure;

namespace {

constexpr const char* kModelHighlight = "highlightMain_selectMain_select1";
constexpr const char* kModelHighlightAnim = "highlightmain_select_anim";

std::string HighlightVar(const TransformNode* node)
{
    // A node named door gives door_highlight, which serves both as the scene variable and as the
    // name of the ring or sparkle.
    return std::string(node && node->GetName() ? node->GetName() : "") + "_highlight";
}

const char* EffectOf(HighlightLevel level)
{
    switch (level) {
    case HighlightLevel::Strong:
        return "Strong_Highlight_object";
    case HighlightLevel::Middle:
        return "Middle_Highlight_object";
    case HighlightLevel::Plain:
        break;
    }
    return "Highlight_object";
}

} // namespace

bool CompareHighlightRecords(const HighlightRecord& a, const HighlightRecord& b)
{
    return a.level != b.level ? a.level < b.level : a.id < b.id;
}

qhHighlights::~qhHighlights()
{
    for (HighlightRecord& record : m_records) {
        if (ParticleEmitter* emitter = record.emitter.Get())
            emitter->StopEmission();
        if (Model* model = record.modelNode.Get())
            model->Release();
    }
}

void qhHighlights::Add(TransformNode* node, HighlightLevel level, const HighlightOptions& options)
{
    if (!node || (options.unlessUsed && GetSceneVar(HighlightVar(node).c_str()) > 0))
        return;
    // Only Plain without the sparkle option becomes a ring; Strong and Middle are sparkles
    // whatever that option says.
    const bool ring = level == HighlightLevel::Plain && !options.sparkle;
    HighlightRecord record;
    record.node = node;
    record.effect = ring ? kModelHighlight : EffectOf(level);
    record.model = ring;
    // The plain sparkle always follows its zone.
    record.attach = !ring && (options.attached || level == HighlightLevel::Plain);
    record.forced = options.forced;
    record.id = ++m_nextId;
    record.level = int(level);
    m_records.push_back(record);
    m_records.sort(CompareHighlightRecords);
    // The sort can put the new record anywhere: a Strong one with id 2 lands before a Plain one
    // with id 1. So it is looked up by id, not taken from the back.
    for (HighlightRecord& r : m_records)
        if (r.id == m_nextId)
            Show(r);
}

void qhHighlights::Show(HighlightRecord& record)
{
    if (record.shown)
        return;
    if (!record.forced && qhGameManager::Instance()->GetDifficulty() == 2)
        return;
    record.shown = true;
    const math::vector2 p = NamedPoint(record.node, "Highlight");
    const std::string name = HighlightVar(record.node);
    if (record.model) {
        Model* model = Model::Create(nullptr);
        model->SetModelByName(record.effect.c_str());
        // The named point is an offset from the node: a node at (100, 50) and a point of (10, -5)
        // put the ring at (110, 45). It is placed once here and not moved again by this class.
        const math::vector2 world = record.node->GetWorldPosition();
        model->SetPosition({world.x + p.x, world.y + p.y});
        // A random start time keeps rings that appear together from running in step.
        if (model->PlayAnimation(kModelHighlightAnim, 0.0f))
            model->SetTime(RandomFraction(1000));
        model->SetName(name.c_str());
        record.modelNode = model;
        return;
    }
    if (ParticleEmitter* previous = record.emitter.Get())
        previous->StopEmission();
    record.emitter = nullptr;
    if (!ParticleManager::Exists())
        return;
    ParticleEmitter* emitter = ParticleManager::Instance()->CreateEmitter(m_scene.GetPanel(), record.effect.c_str(), p.x, p.y);
    if (!emitter)
        return;
    if (record.attach) {
        emitter->SetZone(dynamic_cast<Model*>(record.node));
    } else {
        const math::vector2 world = record.node->GetWorldPosition();
        emitter->SetWorldPosition({world.x + p.x, world.y + p.y});
    }
    emitter->NotifySprite();
    emitter->SetName(name.c_str());
    record.emitter = emitter;
}

void qhHighlights::Hide(HighlightRecord& record)
{
    if (!record.shown)
        return;
    record.shown = false;
    if (ParticleEmitter* emitter = record.emitter.Get())
        emitter->StopEmission();
    record.emitter = nullptr;
    if (Model* model = record.modelNode.Get())
        model->Release();
    record.modelNode = nullptr;
}

void qhHighlights::ShowAll(bool show)
{
    for (HighlightRecord& record : m_records) {
        if (show)
            Show(record);
        else
            Hide(record);
    }
}

void qhHighlights::Refresh()
{
    // On difficulty 2 everything is hidden first, and the call below then brings back only the
    // forced records. On other difficulties that call just adds those not yet shown.
    if (qhGameManager::Instance()->GetDifficulty() == 2)
        ShowAll(false);
    ShowAll(true);
}

void qhHighlights::Force(const char* nodeName)
{
    for (HighlightRecord& record : m_records)
        if (record.node && SafeStrCmp(record.node->GetName(), nodeName) == 0) {
            record.forced = true;
            Show(record);
        }
}

void qhHighlights::Remove(TransformNode* node, bool markUsed)
{
    // The use is recorded even if the node has no record here, so a later Add with unlessUsed
    // skips it.
    if (markUsed)
        SetSceneVar(HighlightVar(node).c_str(), 1);
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (it->node == node) {
            // Hide needs the record, so it comes before the erase; the erase ends the iterator, so
            // the loop must stop there.
            Hide(*it);
            m_records.erase(it);
            return;
        }
}
