/*
 * Plays the curator's scare, then lets the player replace the lamps and read the books. A click on
 * zone_scary opens the cabinet panel and schedules two calls; the later one creates the white
 * screen, whose fades run OnWhiteShown and then EndCuratorScene, which puts the lamps out and
 * saves the scare as over. From then on m_lit, m_litCount and the saved lamp variables must agree,
 * since they decide which lamps can be replaced and when the departure movie may start.
 */
#include "game/scenes/ch5/qhAdvCh5_Office.h"

#include "engine/core/Log.h"
#include "engine/scene/Model.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

using namespace script;

namespace {

constexpr int kCuratorClue = 9;
constexpr float kScareBlock = 4.5f;
constexpr const char* kCabinetPanel = "Main_cabinet";

std::string LampName(const char* pattern, int lamp) { return FormatText(pattern, lamp); }

// Null when the top adventure is another scene, by which the static fade callbacks notice that the
// office is gone.
qhAdvCh5_Office* CurrentOffice() { return dynamic_cast<qhAdvCh5_Office*>(GetTopAdventure()); }

void PlayOnPanel(qhAdventure& scene, const char* animation)
{
    if (PaneObject* panel = scene.GetPanel())
        panel->PlayAnimation(animation, -1.0f);
}

} // namespace

int qhAdvCh5_Office::LampIndex(const char* name)
{
    // Only the last character counts: zone_lamp2 gives 2, and so does zone_books2, so callers must
    // check the kind of zone as well. A name ending in 7, an empty name and null give -1.
    const std::size_t length = name ? std::strlen(name) : 0;
    if (length == 0)
        return -1;
    const int digit = name[length - 1] - '0';
    return digit >= 0 && digit < kLampCount ? digit : -1;
}

void qhAdvCh5_Office::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    SetGlobal("ch1_StorageHO2_unloked", 1);
    m_scareOver = SceneSet("m_scary_off");
    m_litCount = 0;
    for (int i = 0; i < kLampCount; ++i) {
        // An absent variable counts as lit: the lamps burn before the scare.
        m_lit[i] = SceneValue(LampName("m_lamp_on%i", i).c_str()) != 0;
        if (m_lit[i])
            ++m_litCount;
        SetLamp(i, m_lit[i], false);
        Show(*this, LampName("zone_lamp%i", i).c_str(), !m_lit[i] && m_scareOver);
    }
    if (TransformNode* shadow = FindNode("bg_shadow")) {
        // Each dark lamp adds 64 to the alpha: two give 128, and four give 256, capped at 255.
        // Without the cap, 256 shifted by 24 would leave the 32 bits and make the shadow fully
        // transparent.
        const int alpha = std::min(255, (kLampCount - m_litCount) * 64);
        shadow->SetColor(std::uint32_t(alpha) << 24 | 0xFFFFFFu, 3);
    }
    Show(*this, "bg_2_staying.png", !m_scareOver);
    Show(*this, "zone_scary", !m_scareOver);
    // After the scare one of the two book zones is shown: the first answers with a remark while
    // lamps are missing, the second starts the movie.
    Show(*this, "zone_books", m_scareOver && m_litCount < kLampCount);
    Show(*this, "zone_books2", m_scareOver && m_litCount == kLampCount);
}

void qhAdvCh5_Office::SetLamp(int lamp, bool on, bool store)
{
    const std::string overlay = LampName("bg_lamp%i_overlay", lamp);
    const std::string bulb = LampName("bg_Lamp%i", lamp);
    // Load has already read the state and only needs the nodes set, without saving or animation.
    if (!store) {
        Show(*this, overlay.c_str(), on);
        Show(*this, bulb.c_str(), on);
        return;
    }
    m_lit[lamp] = on;
    SetScene(LampName("m_lamp_on%i", lamp).c_str(), on ? 1 : 0);
    // Shown whichever way the lamp changes; when a lamp is lit, OnZoneClick hides its zone again.
    Show(*this, LampName("zone_lamp%i", lamp).c_str(), true);
    for (const std::string& node : {overlay, bulb}) {
        if (on)
            ShowAnimated(*this, node.c_str(), "fadein", 1.0f);
        else
            Animate(*this, node.c_str(), "blinkmain_blink_anim", 0.2f + 0.1f * float(lamp));
    }
}

bool qhAdvCh5_Office::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    const int lamp = LampIndex(zone ? zone->GetName() : nullptr);
    if (held) {
        // NameHas accepts the numbered names, so any new lamp fits any dark socket. The index is
        // tested before it is used on m_lit, because LampIndex can return -1.
        if (NameHas(zone, "zone_lamp") && NameHas(held, "ch5lamp") && m_scareOver && lamp >= 0 && !m_lit[lamp]) {
            SetLamp(lamp, true, true);
            zone->SetVisible(false);
            ReleaseHeldItem(false);
            // Counted before use: the first new lamp plays MusOffice_fadeout1 and the fourth
            // MusOffice_fadeout4, and the completion tests see the new total.
            ++m_litCount;
            Animate(*this, "bg_shadow", LampName("MusOffice_fadeout%i", m_litCount).c_str(), 1.0f);
            Show(*this, "zone_books", m_litCount == kLampCount);
            Sound("ch2_lamp");
            if (m_litCount == kLampCount) {
                Show(*this, "zone_books2", true);
                ClueDone(kCuratorClue);
                ShowMessage("$ID_CH5_Office_Lamps_on");
                ForcedMiddleHighlight(*this, "zone_books");
            }
            return true;
        }
        return qhAdventure::OnZoneClick(zone, held);
    }
    if (Named(zone, "zone_scary") && !m_scareOver) {
        StartCuratorScene();
        // The block of 4.5 seconds reaches just past the white flash, which is due at 4.4.
        qhGameManager::Instance()->BlockInput(kScareBlock);
        BlockInputFor(kScareBlock);
        zone->SetVisible(false);
        qhGameManager::Instance()->StopMusic();
        Sound("curator_music_cut");
        return true;
    }
    if (NameHas(zone, "zone_lamp") && m_scareOver && m_litCount < kLampCount) {
        ShowRemark("$ID_CH5_Office_lamp", 2, true);
        return true;
    }
    if (Named(zone, "zone_books") && m_scareOver && m_litCount < kLampCount) {
        ShowRemark("$ID_CH5_Office_books", 2, true);
        return true;
    }
    if (Named(zone, "zone_books2") && m_scareOver && m_litCount == kLampCount) {
        qhGameManager::Instance()->StartMovie("Main_M2_Museum_Departing", GetChapter(), true, true);
        if (qhUnique* player = GetPlayerData())
            player->SetResumeScene("Gate", 2);
        return true;
    }
    return qhAdventure::OnZoneClick(zone, held);
}

void qhAdvCh5_Office::StartCuratorScene()
{
    Show(*this, "bg_2_staying.png", false);
    // No pointer to the panel is kept; OnWhiteShown finds it by the same name to close it.
    PanelManager::Instance()->AddPanel(kCabinetPanel, nullptr);
    PlayOnPanel(*this, "MuseumOffice_anim");
    qhGameManager* game = qhGameManager::Instance();
    // Both delays count from this moment, so the sound at 3.0 seconds comes before the flash
    // although it is added second.
    game->AddDelayedCall(4.4f, 0, Callback::Member<&qhAdvCh5_Office::StartWhiteFlash>(this));
    game->AddDelayedCall(3.0f, 0, Callback::Member<&qhAdvCh5_Office::PlayScripSound>(this));
}

void qhAdvCh5_Office::PlayScripSound(CallbackArg) { Sound("Scrip1"); }

void qhAdvCh5_Office::StartWhiteFlash(CallbackArg)
{
    Model* white = Model::Create(nullptr);
    white->SetModelByName("White_screen");
    m_whiteScreen = white;
    white->PlayAnimationNameCb("fadein", 0.2f, &qhAdvCh5_Office::OnWhiteShown);
    ClueActivated(kCuratorClue);
}

// The fades outlast the scare's input block: the player may have left the
// office meanwhile. The white screen still fades out and the cabinet still
// closes, but a scene that is gone is not touched.
void qhAdvCh5_Office::OnWhiteShown(CallbackArg whiteScreen)
{
    if (auto* white = FromCallbackArg<TransformNode*>(whiteScreen))
        white->PlayAnimationNameCb("fadeout", 0.2f, &qhAdvCh5_Office::EndCuratorScene);
    if (PaneObject* cabinet = PanelManager::Instance()->FindPanel(kCabinetPanel))
        cabinet->Close(true, true);
    qhAdvCh5_Office* office = CurrentOffice();
    // The player may have left and come back, so the office on top can be another object. Its
    // white screen then differs from the one passed in, and it must not play the end of this
    // scare.
    if (office && office->GetWhiteScreen() == FromCallbackArg<TransformNode*>(whiteScreen))
        PlayOnPanel(*office, "MuseumOffice_anim2");
}

void qhAdvCh5_Office::EndCuratorScene(CallbackArg whiteScreen)
{
    if (auto* white = FromCallbackArg<TransformNode*>(whiteScreen))
        white->SetVisible(false);
    // If the office is gone, the lamps stay lit and m_scary_off is not saved, so the scare waits
    // again on the next visit.
    qhAdvCh5_Office* office = CurrentOffice();
    if (office && office->GetWhiteScreen() == FromCallbackArg<TransformNode*>(whiteScreen))
        office->PutLampsOut();
}

void qhAdvCh5_Office::PutLampsOut()
{
    Animate(*this, "bg_shadow", "fadein", 0.5f);
    Sound("ch5_lamp_off");
    PaneObject* panel = GetPanel();
    for (int i = 0; i < kLampCount; ++i) {
        m_lit[i] = false;
        // Stores an explicit 0 for the lamp; Load takes an absent variable as lit, so without it
        // the lamps would burn again on return.
        SetLamp(i, false, true);
        auto* bulb = dynamic_cast<Model*>(FindNode(LampName("bg_Lamp%i", i).c_str()));
        // Only the sparkles need the bulb and the panel; the lamp is already dark and saved when
        // this skips them.
        if (!bulb || !panel)
            continue;
        PositionTableRef points;
        bulb->GetPositions(points);
        const math::vector2 point = points.GetPoint("Particle");
        // The Particle point is relative to the bulb, so the bulb's own position is added to place
        // the emitter on the panel.
        const float x = bulb->GetPosition()->x + point.x;
        const float y = bulb->GetPosition()->y + point.y;
        if (ParticleEmitter* sparkles = ParticleManager::Instance()->CreateEmitter(panel, "sparkles2", x, y)) {
            sparkles->NotifySprite();
            sparkles->AttachTo(panel, true);
        }
    }
    // Opens the lamp zones and the books to clicks, with the count at zero to match the cleared
    // m_lit.
    m_scareOver = true;
    m_litCount = 0;
    SetScene("m_scary_off", 1);
    ShowMessage("$ID_SCARY_CH5_OFFICE");
}
