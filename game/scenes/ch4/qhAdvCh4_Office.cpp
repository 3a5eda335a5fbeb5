/*
 * Leads the player from the scrapes and the stuck locker to the oil and then to the safe. Two
 * scene flags remember which hints were seen and steer the highlights, the oil changes what a
 * click on the locker does, and moving the locker swaps its zone for the exit to the safe. Load
 * also draws the bird count that the painting and the safe share.
 */
#include "game/scenes/ch4/qhAdvCh4_Office.h"

#include "engine/scene/TransformNode.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

using namespace script;

namespace {

constexpr int kLockerClue = 1;
constexpr int kScrapesClue = 2;
constexpr float kMoveTime = 2.0f;

} // namespace

void qhAdvCh4_Office::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    ClueActivated(kLockerClue);
    // The safe scene sets this flag just before it starts the office, so the chapter end is
    // scheduled one second after this load.
    if (GlobalSet("ch4_complete"))
        qhGameManager::Instance()->AddDelayedCall(1.0f, 0, &qhAdvCh4_Office::OnChapterEnd);
    m_lockerMoved = SceneSet("m_locker_moved");
    m_oilPoured = SceneSet("m_oil_on");
    m_needMove = SceneSet("m_need_move");
    m_needOil = SceneSet("m_need_oil");
    m_safeVisited = SceneSet("m_seif_visited");
    m_safeOpen = GlobalSet("ch4_seif_open");
    if (!m_lockerMoved) {
        if (TransformNode* locker = FindNode("bg_Locker"))
            locker->SetPosition({101.0f, 295.0f});
        BlockInputFor(1.5f);
    }
    Show(*this, "zone_locker", !m_lockerMoved);
    Show(*this, "zone_goto_Seif", m_lockerMoved);
    Show(*this, "bg_oilspot", m_oilPoured);
    // A negative value means that no count was drawn yet. The draw gives 4 to 8, for example a
    // remainder of 3 gives 7, and must stay fixed afterwards because the safe takes it as a target
    // number.
    if (GlobalValue("ch4_birds") < 0)
        SetGlobal("ch4_birds", platform::Rand() % 5 + 4);
    // At first only the scrapes are highlighted. After a look at them m_needMove is set and the
    // locker is highlighted instead; once the locker proved stuck, m_needOil brings the scrapes
    // back until the oil is poured.
    if ((!m_needMove || m_needOil) && !m_oilPoured)
        Highlight(*this, "zone_scrapes", HighlightLevel::Middle);
    if ((m_needMove || m_oilPoured) && !m_lockerMoved)
        Highlight(*this, "zone_locker", HighlightLevel::Plain);
    if (m_lockerMoved && !m_safeOpen)
        Highlight(*this, "zone_goto_Seif", HighlightLevel::Plain);
    if (m_safeVisited && !m_safeOpen)
        Highlight(*this, "zone_gomini_Painting", HighlightLevel::Plain);
}

void qhAdvCh4_Office::OnChapterEnd(CallbackArg)
{
    qhGameManager::Instance()->StartMovie("Main_death certificate", 4, true, true);
    if (qhUnique* player = GetPlayerData())
        player->SetResumeScene("Koridor1", 3);
}

bool qhAdvCh4_Office::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (Named(zone, "zone_locker") && !m_lockerMoved && !m_oilPoured) {
            if (!m_needOil) {
                m_needMove = true;
                m_needOil = true;
                Unhighlight(*this, "zone_locker", false);
                Highlight(*this, "zone_scrapes", HighlightLevel::Middle);
                SetScene("m_need_oil", 1);
                SetScene("m_need_move", 1);
            }
            ShowRemark("$ID_CH4_OFFICE_CB", 2, true);
            NeedItem("ch4OilCan");
            return true;
        }
        // Reached only with the oil poured, as the branch above returns for a dry floor.
        if (Named(zone, "zone_locker") && !m_lockerMoved) {
            ClueDone(kLockerClue);
            Unhighlight(*this, "zone_scrapes", false);
            Unhighlight(*this, "zone_locker", false);
            if (TransformNode* locker = FindNode("bg_Locker"))
                locker->MoveToTime({214.0f, 285.0f}, kMoveTime);
            // The zones are swapped at once, so the block keeps the player from using the new exit
            // during the two-second slide.
            BlockInputFor(kMoveTime);
            m_lockerMoved = true;
            SetScene("m_locker_moved", 1);
            Show(*this, "zone_locker", false);
            Show(*this, "zone_goto_Seif", true);
            Highlight(*this, "zone_goto_Seif", HighlightLevel::Plain);
            Sound("ch4_move");
            return true;
        }
        if (Named(zone, "zone_scrapes") && !m_lockerMoved && !m_oilPoured) {
            ClueActivated(kScrapesClue);
            if (!m_needMove) {
                m_needMove = true;
                Unhighlight(*this, "zone_scrapes", false);
                Highlight(*this, "zone_locker", HighlightLevel::Plain);
                SetScene("m_need_move", 1);
            }
            ShowRemark("$ID_CH4_OFFICE_SCRATCH", 3, true);
            return true;
        }
        // Only notes the visit; the base class call at the end handles the exit, and the next load
        // uses the flag to highlight the painting.
        if (Named(zone, "zone_goto_Seif"))
            SetScene("m_seif_visited", 1);
    } else if (Named(zone, "zone_scrapes") && Named(held, "ch4OilCan") && !m_oilPoured) {
        ClueDone(kScrapesClue);
        Unhighlight(*this, "zone_scrapes", false);
        m_oilPoured = true;
        SetScene("m_oil_on", 1);
        ShowAnimated(*this, "bg_oilspot", "fadein", 1.0f);
        ReleaseHeldItem(false);
        Sound("ch4_oil");
    }
    return qhAdventure::OnZoneClick(zone, held);
}
