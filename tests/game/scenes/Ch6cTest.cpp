// Chapter 6 scenes on scene panels laid out here, second half: the
// laboratory and the nested chests, the three searches, the mine, the
// entrance hall and the temple that ends the story.
#include "Ch6World.h"

#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch6/Ch6Scenes.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace script;

namespace {

const std::vector<std::string> kLabNodes = {
    "zone_valve",      "zone_prob",     "zone_alembic",  "zone_kamin",     "zone_whater",  "bg_valve",
    "bg_empt1",        "bg_green",      "bg_kolbaempt",  "bg_snt_whater",  "bg_kolba-",    "bg_ritortaful",
    "bg_ritortaempty", "bg_ritortared", "bg_ritortagreen", "bg_drova",     "bg_fire"};
const std::vector<std::string> kChestNodes = {"zone_box", "bg_close0", "bg_lock0", "bg_open0", "bg_close1", "bg_lock1",
                                              "bg_open1", "bg_close2", "bg_lock2", "bg_open2"};

struct Ch6Lab : Ch6World {
    qhAdventure* Lab() { return Open<qhAdvCh6_Lab>("Lab", kLabNodes); }
    // Offers an item to a zone once the hand has settled; true when the
    // scene used it up, false when it went back (to the bar, or refused).
    bool Use(const char* zone, const char* item)
    {
        TransformNode* held = Held(item);
        Run(0.2f);
        Click(zone, held);
        if (scene->GetHeldNode())
            scene->ReleaseHeldItem(true);
        Run(0.2f);
        return !held->IsVisible(false);
    }
    std::vector<std::string> ShownOf(const std::vector<std::string>& nodes) const
    {
        std::vector<std::string> shown;
        for (const std::string& node : nodes)
            if (node.rfind("bg_", 0) == 0 && Shown(node.c_str()))
                shown.push_back(node);
        return shown;
    }
};

TEST_F(Ch6Lab, RetortIsFilledDistilledOverTheSecondFireAndTaken)
{
    Lab();
    EXPECT_EQ(GetSceneVar("m_alembic_state"), 0); // stored empty on the first visit
    EXPECT_TRUE(Click("zone_prob")); // nothing poured yet: taken, nothing happens
    EXPECT_FALSE(Given("ch6probirka_green"));
    EXPECT_TRUE(Use("zone_prob", "ch6probirka_yellow"));
    EXPECT_EQ(GetSceneVar("m_prob_state"), 0);
    EXPECT_TRUE(Click("zone_prob"));
    EXPECT_TRUE(Given("ch6probirka_green"));
    EXPECT_EQ(GetSceneVar("m_prob_state"), 1);

    EXPECT_FALSE(Use("zone_kamin", "ch6wood")); // the retort is still empty
    EXPECT_TRUE(Use("zone_alembic", "ch6probirka_green"));
    EXPECT_EQ(GetSceneVar("m_alembic_state"), 2);
    EXPECT_TRUE(Use("zone_alembic", "ch6probirka_red"));
    EXPECT_EQ(GetSceneVar("m_alembic_state"), 3);
    EXPECT_FALSE(Use("zone_kamin", "ch6Torch")); // no wood yet
    EXPECT_TRUE(Use("zone_kamin", "ch6wood"));
    EXPECT_EQ(GetSceneVar("m_kamin_trunk"), 1);

    // The first fire is too weak: it burns out, and more wood is searched for.
    EXPECT_FALSE(Use("zone_kamin", "ch6Torch")); // back to the bar after each lighting
    EXPECT_EQ(GetSceneVar("m_kamin_fire"), 0);
    EXPECT_EQ(GetSceneVar("m_kamin_trunk"), 0);
    EXPECT_EQ(GetGlobalVar("ch6_TableHO2_unloked"), 1);
    EXPECT_EQ(GetSceneVar("m_alembic_state"), 3);
    Run(1.5f);
    EXPECT_TRUE(Told("$ID_CH6_LAB_Drova"));
    Quiet();

    EXPECT_FALSE(Use("zone_kamin", "ch6Torch")); // the second needs new wood
    EXPECT_EQ(GetSceneVar("m_kamin_fire"), 0);
    EXPECT_TRUE(Use("zone_kamin", "ch6wood2"));
    EXPECT_FALSE(Use("zone_kamin", "ch6Torch"));
    EXPECT_EQ(GetSceneVar("m_kamin_fire"), 1);
    EXPECT_EQ(GetSceneVar("m_alembic_state"), 4);
    EXPECT_GT(qhGameManager::Instance()->GetInputBlockTimer(), 2.0f);
    Settle(2.6f);
    EXPECT_TRUE(Shown("bg_ritortaempty"));
    EXPECT_EQ(scene->GetCurrentMessage(), "");

    EXPECT_TRUE(Click("zone_alembic"));
    EXPECT_TRUE(Given("ch6alembic_full"));
    EXPECT_EQ(GetSceneVar("m_alembic_state"), 5);
    EXPECT_FALSE(Use("zone_kamin", "ch6wood")); // no third fire
}

TEST_F(Ch6Lab, BottleTakesWaterAfterTheValveAndTheCrossMakesItHoly)
{
    Lab();
    EXPECT_FALSE(Use("zone_valve", "ch6bottle_empty")); // no valve yet: back to the bar
    EXPECT_LE(GetSceneVar("m_bottle_state"), -1);
    EXPECT_FALSE(Use("zone_whater", "ch6cross"));
    EXPECT_TRUE(Use("zone_valve", "ch6valve"));
    EXPECT_EQ(GetSceneVar("m_valve_on"), 1);
    EXPECT_FALSE(Use("zone_valve", "ch6valve"));
    EXPECT_TRUE(Use("zone_valve", "ch6bottle_empty"));
    EXPECT_EQ(GetSceneVar("m_bottle_state"), 0);
    EXPECT_FALSE(Click("zone_whater")); // plain water is not taken
    EXPECT_TRUE(Use("zone_whater", "ch6cross"));
    EXPECT_EQ(GetSceneVar("m_bottle_state"), 1);
    EXPECT_TRUE(Click("zone_whater"));
    EXPECT_TRUE(Given("ch6bottle_full"));
    EXPECT_EQ(GetSceneVar("m_bottle_state"), 2);
}

TEST_F(Ch6Lab, LoadShowsTheStoredStates)
{
    struct Case {
        int valve, tube, bottle, retort, wood;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {-1, -1, -1, -1, -1, {}},
        {1, 0, 0, 1, -1, {"bg_valve", "bg_green", "bg_kolbaempt", "bg_ritortared"}},
        {1, 1, 1, 2, 1, {"bg_valve", "bg_empt1", "bg_kolbaempt", "bg_snt_whater", "bg_ritortagreen", "bg_drova"}},
        {1, 1, 2, 3, -1, {"bg_valve", "bg_empt1", "bg_ritortaful"}},
        {1, 1, 2, 4, -1, {"bg_valve", "bg_empt1", "bg_ritortaempty"}},
        {1, 1, 2, 5, -1, {"bg_valve", "bg_empt1", "bg_kolba-"}},
    };
    for (const Case& c : cases) {
        SelectScene("Lab", 6);
        SetSceneVar("m_valve_on", c.valve);
        SetSceneVar("m_prob_state", c.tube);
        SetSceneVar("m_bottle_state", c.bottle);
        SetSceneVar("m_alembic_state", c.retort);
        SetSceneVar("m_kamin_trunk", c.wood);
        SetSceneVar("m_kamin_fire", 0);
        Lab();
        EXPECT_EQ(ShownOf(kLabNodes), c.shown) << c.retort;
    }
}

struct Ch6Chests : Ch6Lab {
    void SetUp() override
    {
        Ch6Lab::SetUp();
        ParticleManager::Destroy();
        ParticleTemplate fire;
        fire.SetDefaults();
        fire.limit = 10;
        fire.intensity = 10.0f;
        fire.lifetime = 0.5f;
        for (const char* effect : {"lock_fire", "lock_smokie"})
            ParticleManager::Instance()->AddTemplate(effect, fire);
    }
    void TearDown() override
    {
        Ch6Lab::TearDown();
        ParticleManager::Destroy();
    }
    qhAdvCh6_TubeLeft* Chests() { return Open<qhAdvCh6_TubeLeft>("TubeLeft", kChestNodes); }
    // Frames with the particle effects running as well.
    void RunEffects(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            GameFrame(0.05f);
            ParticleManager::Instance()->Update(0.05f);
        }
    }
};

TEST_F(Ch6Chests, EachLockOpensWithItsItemAndTheInnermostChestHoldsTheCross)
{
    qhAdvCh6_TubeLeft* tube = Chests();
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(Clue(3), ClueActive);
    EXPECT_EQ(tube->GetCurrentChest(), 2);
    EXPECT_EQ(ShownOf(kChestNodes), (std::vector<std::string>{"bg_close2", "bg_lock2"}));
    EXPECT_FALSE(Click("zone_box")); // the remark, and the click goes on
    EXPECT_TRUE(Remarked("$ID_CH6_TubeL_BeforeRead"));
    EXPECT_FALSE(Use("zone_box", "ch6Torch")); // not this lock's item

    struct Step {
        const char* item;
        int chest, clueDone;
        const char* openedBy;
    };
    for (Step s : {Step{"ch6alembic_full", 2, 3, "bg_open2"}, Step{"ch6Torch", 1, 4, "bg_open1"},
                   Step{"ch6Tuningfork", 0, 5, "bg_open0"}}) {
        ASSERT_EQ(tube->GetCurrentChest(), s.chest) << s.item;
        EXPECT_TRUE(Use("zone_box", s.item)) << s.item; // used up, the click not taken
        EXPECT_EQ(GetSceneVar(("m_lock_opened" + std::to_string(s.chest)).c_str()), 1);
        RunEffects(1.6f); // past the scene's block
        EXPECT_TRUE(Shown(s.openedBy)) << s.item;
        EXPECT_EQ(Clue(s.clueDone), ClueActiveDone) << s.item;
        if (s.chest > 0) {
            EXPECT_TRUE(Click("zone_box")); // the next chest comes out
            EXPECT_EQ(tube->GetCurrentChest(), s.chest - 1);
        }
    }
    EXPECT_TRUE(Click("zone_box"));
    EXPECT_TRUE(Given("ch6cross"));
    EXPECT_EQ(GetSceneVar("m_cross_taken"), 1);
    Quiet();
    EXPECT_FALSE(Click("zone_box")); // emptied: only the remark
    EXPECT_TRUE(Remarked("$ID_CH6_TubeL_3Lock"));

    Chests();
    EXPECT_EQ(ShownOf(kChestNodes), std::vector<std::string>{"bg_open0"});
}

TEST_F(Ch6Chests, LegendIsToldOnceAndAnOpenedLockShowsTheNextChestOnReturn)
{
    SetGlobalVar("ch6_legend_read", 1);
    Chests();
    EXPECT_TRUE(Told("$ID_CH6_TubeL_1Chest_0"));
    EXPECT_EQ(GetSceneVar("m_legend_read"), 1);
    EXPECT_TRUE(Use("zone_box", "ch6alembic_full"));

    // Left before the swap click: the middle chest waits, closed.
    qhAdvCh6_TubeLeft* tube = Chests();
    EXPECT_NE(tube->GetCurrentMessage(), "$ID_CH6_TubeL_1Chest_0");
    EXPECT_EQ(tube->GetCurrentChest(), 1);
    EXPECT_EQ(ShownOf(kChestNodes), (std::vector<std::string>{"bg_close1", "bg_lock1"}));
}

TEST_F(Ch6Chests, BurningLockEffectsBelongToTheSceneAndStopWithTheFire)
{
    SelectScene("TubeLeft", 6);
    SetSceneVar("m_lock_opened2", 1);
    qhAdvCh6_TubeLeft* tube = Chests();
    ASSERT_EQ(tube->GetCurrentChest(), 1);
    EXPECT_TRUE(Use("zone_box", "ch6Torch"));
    ASSERT_NE(tube->GetFireEmitter(), nullptr);
    ASSERT_NE(tube->GetSmokeEmitter(), nullptr);
    EXPECT_TRUE(tube->GetFireEmitter()->IsDescendantOf(tube->GetPanel()));
    EXPECT_TRUE(tube->GetSmokeEmitter()->IsDescendantOf(tube->GetPanel()));
    RunEffects(1.0f);
    EXPECT_EQ(tube->GetFireEmitter(), nullptr);
    EXPECT_EQ(tube->GetSmokeEmitter(), nullptr);
    EXPECT_TRUE(Shown("bg_open1"));
    RunEffects(1.0f); // both die out
    EXPECT_EQ(ParticleManager::Instance()->GetLiveCount(), 0);

    // Left while the lock burns: the effects end with the scene, and the
    // fire's end finds nothing to open.
    SelectScene("TubeLeft", 6);
    SetSceneVar("m_lock_opened1", -1);
    tube = Chests();
    EXPECT_TRUE(Use("zone_box", "ch6Torch"));
    EXPECT_GT(ParticleManager::Instance()->GetLiveCount(), 0);
    Open("Library", {"zone_book"});
    RunEffects(2.0f);
    EXPECT_EQ(ParticleManager::Instance()->GetLiveCount(), 0);
}

TEST_F(Ch6Chests, TimedCallsOfALeftSceneDoNothing)
{
    // The acid lock's chest, the fire burning out in the laboratory and the
    // game's end each come a moment after their click.
    Chests();
    EXPECT_TRUE(Use("zone_box", "ch6alembic_full"));
    Open("Library", {"zone_book"});
    Run(1.5f);
    EXPECT_EQ(Clue(3), ClueActive);

    SelectScene("Lab", 6);
    SetSceneVar("m_alembic_state", 3);
    SetSceneVar("m_kamin_trunk", 1);
    Lab();
    EXPECT_FALSE(Use("zone_kamin", "ch6Torch"));
    Open("Library", {"zone_book"});
    Run(2.0f);
    EXPECT_EQ(scene->GetCurrentMessage(), "");
}

} // namespace
