/*
 * Start hides the system cursor, puts the "Cursor" model at the mouse's raw position and plays
 * "crazy" on it while the real mouse is restricted. The animation's end callback leads to Finish,
 * which brings the cursor and the remembered position back and releases the model.
 */
#include "game/adventure/CrazyCursor.h"

#include "engine/core/Mouse.h"
#include "engine/scene/Animator.h"
#include "engine/scene/AnimationManager.h"
#include "game/adventure/qhAdventure.h"
#include "game/adventure/qhAdventureCommon.h"

CrazyCursor::CrazyCursor(qhAdventure* scene) : m_scene(scene) {}

void CrazyCursor::Start()
{
    Mouse* mouse = Mouse::Instance();
    m_position = mouse->GetRawPosition();
    adventure::ShowSystemCursor(false);
    AttachTo(nullptr, false);
    SetModelByName("Cursor");
    SetDepth(1000000, true, true);
    SetPosition(m_position);
    math::rect nowhere;
    nowhere.min = {-1.0f, -1.0f};
    nowhere.max = {0.0f, 0.0f};
    mouse->AddAllowedRect(nowhere);
    Animator* animator = PlayAnimationNameCb("crazy", 0.0f, &CrazyCursor::OnAnimationEnd);
    // Without an animation no end callback would come to restore the cursor, so Finish runs at
    // once; it releases this object, hence the immediate return.
    if (!animator) {
        Finish();
        return;
    }
    if (m_scene)
        m_scene->BlockInputFor(GetDuration());
}

void CrazyCursor::OnAnimationEnd(CallbackArg node)
{
    if (auto* cursor = dynamic_cast<CrazyCursor*>(FromCallbackArg<TransformNode*>(node)))
        cursor->Finish();
}

void CrazyCursor::Finish()
{
    adventure::ShowSystemCursor(true);
    Mouse* mouse = Mouse::Instance();
    mouse->ClearAllowedRects();
    mouse->SetPosition(m_position);
    // Stays last, as no member may be used after it.
    Release();
}
