/*
 * Connects the two safe dials to the scene. Load gives m_safe its two target numbers, OnZoneClick
 * passes empty-handed clicks to it before handling the picture zones, and Update waits for it to
 * report the safe open, then records the result and returns to the office.
 */
#include "game/scenes/ch4/qhAdvCh4_Seif.h"

#include "engine/scene/Model.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kSafeClue = 3;

void SetTextBlend(qhAdventure& scene, const char* name)
{
    // A missing node or a node without a text sprite is skipped.
    if (PanelControl* node = scene.FindNode(name))
        if (SpriteText* sprite = node->GetTextSprite())
            sprite->SetBlendMode(qhAdvCh4_Seif::kHintBlendMode);
}

} // namespace

void qhAdvCh4_Seif::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(kSafeClue);
    m_safe.Load(*this, 2, GlobalValue("ch4_birds"), true);
    for (const char* part : {"bg_BottomMultiply", "bg_BottomRuchka", "bg_BottomShadow"})
        Show(*this, part, true);
    SetTextBlend(*this, "bg_Dogs");
    SetTextBlend(*this, "bg_Birds");
}

bool qhAdvCh4_Seif::Update(float dt)
{
    // The flags must be set before the office starts, because its Load reads them to end the
    // chapter. Returning false skips the base update once the scene change was requested.
    if (m_safe.Update(*this, dt)) {
        SetGlobal("ch4_seif_open", 1);
        Sound("ch4_open_seif");
        SetGlobal("ch4_complete", 1);
        qhGameManager::Instance()->StartAdventure("Office", GetChapter(), true);
        return false;
    }
    return qhAdventure::Update(dt);
}

bool qhAdvCh4_Seif::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (m_safe.OnZoneClick(*this, zone ? zone->GetName() : nullptr, held))
            return true;
        if (Named(zone, "zone_Dogs")) {
            ShowRemark("$ID_CH4_SEIF_DOGS", 2, true);
            return true;
        }
        if (Named(zone, "zone_Birds")) {
            ShowRemark("$ID_CH4_SEIF_BIRDS", 2, true);
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
