/*
 * Runs the number lock of the locker. Load takes the code from the chapter's global and restores
 * the wheels, each click on a wheel advances it by one, and a match sets "ch3_code_solved" and
 * fades the lock out. The end of the fade closes the zoom panel. Leave stores the wheel positions,
 * so they are the same at the next visit.
 */
#include "game/scenes/ch3/qhAdvCh3_LockersZoom.h"

#include "engine/core/Log.h"
#include "engine/scene/Model.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

#include <cstdlib>
#include <cstring>

using namespace script;

void qhAdvCh3_LockersZoom::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_code = GlobalValue("ch3_code");
    m_unlocked = GlobalSet("ch3_unlock_code");
    for (int n = 1; n <= kWheels; ++n) {
        const int stored = SceneValue(FormatText("vint%i", n));
        // A stored value is reduced to one digit, and a negative one means nothing was stored, so
        // the wheel starts at random.
        m_digits[n - 1] = stored >= 0 ? stored % 10 : platform::Rand() % 10;
        m_digitModels[n - 1] = dynamic_cast<Model*>(FindNode(FormatText("bg_digits_%i", n)));
        // The sprite animation is stopped because its frames serve as digits: ShowDigit picks
        // frame 7 to show a 7.
        if (m_digitModels[n - 1])
            m_digitModels[n - 1]->SetSpriteAnimsRunning(false);
        ShowDigit(n - 1);
        m_rings[n - 1] = FindNode(FormatText("bg_movie_ring_%i", n));
        if (m_rings[n - 1])
            m_rings[n - 1]->SetVisible(false);
    }
    SetStage(0);
}

void qhAdvCh3_LockersZoom::Leave()
{
    // Keeps this scene's own record selected until the function ends, so the wheels are written
    // there and not to another scene.
    const SceneRecordScope own(GetName(), GetChapter());
    qhAdventure::Leave();
    for (int n = 1; n <= kWheels; ++n)
        SetScene(FormatText("vint%i", n), m_digits[n - 1]);
}

// The wheel index counts from 0, while node names and stored keys count from 1.
void qhAdvCh3_LockersZoom::ShowDigit(int wheel)
{
    if (Model* model = m_digitModels[wheel])
        if (auto* anim = dynamic_cast<SpriteAnim*>(model->GetSprite(0)))
            anim->SetFrame(std::uint32_t(m_digits[wheel]));
}

// The end of the lock's fade: the zoom closes and the locker room resumes.
void qhAdvCh3_LockersZoom::OnLockOpened(CallbackArg node)
{
    if (auto* lock = FromCallbackArg<TransformNode*>(node))
        lock->SetVisible(false);
    if (PaneObject* zoom = PanelManager::Instance()->FindPanel("Minigame"))
        zoom->Close(true, true);
}

bool qhAdvCh3_LockersZoom::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (held || !NameHas(zone, "zone_dg_"))
        return qhAdventure::OnZoneClick(zone, held);
    if (!m_unlocked) {
        ShowMessage("$ID_CH3_Lock_locked");
        return true;
    }
    // The number after the prefix picks the wheel: "zone_dg_3" gives 3 and so index 2. A name
    // without a number gives 0 and is dropped by the range check.
    const int n = std::atoi(std::strstr(zone->GetName(), "zone_dg_") + std::strlen("zone_dg_"));
    if (n < 1 || n > kWheels)
        return true;
    // Wraps from 9 back to 0.
    m_digits[n - 1] = (m_digits[n - 1] + 1) % 10;
    ShowDigit(n - 1);
    if (m_rings[n - 1])
        m_rings[n - 1]->PlayAnimation("hide", 0.1f);
    Sound("ch3_ring");
    // The first wheel is the thousands: 4, 3, 4, 5 makes 4345. The sum stays within 0 to 9999, so
    // a negative code cannot match.
    if (m_digits[0] * 1000 + m_digits[1] * 100 + m_digits[2] * 10 + m_digits[3] == m_code) {
        Sound("ch3_lock_off");
        if (TransformNode* lock = FindNode("bg_Layer 15"))
            lock->PlayAnimationNameCb("fadeout", 0.5f, &qhAdvCh3_LockersZoom::OnLockOpened);
        // Set now, while the fade is still running, so the flag is ready when the closing zoom
        // hands back to the locker room.
        SetGlobal("ch3_code_solved", 1);
    }
    return true;
}
