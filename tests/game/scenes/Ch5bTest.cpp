// Chapter 5's searches and its end: the storage room's two searches, the
// table search, and the office with the curator's scare and the four lamps.
#include "tests/game/scenes/Ch5World.h"

#include "engine/scene/Model.h"
#include "engine/scene/TransformNode.h"
#include "game/adventure/qhAdventure.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch5/Ch5Scenes.h"

#include <string>
#include <vector>

using namespace script;

namespace {

using Ch5b = Ch5World;

// Plays the storage room, table and office scripts on bare lists of node names, through opened
// scenes, clicked zones and hand-ended searches. A test then reads back scene variables, node
// visibility, clues and the items in the bar. Opening the same scene a second time is the check
// that progress was stored and not just left on the live nodes. Global variables link the scenes,
// so the order of the Open calls matters: the Hall has to be opened before the table search, and
// the Office before the second storage search.
const std::vector<std::string> kStorage = {
    "cavalierhorse", "spear",       "idol",        "light bulbs_1", "light bulbs_2", "light bulbs_3",
    "light bulbs_4", "bg_cavalier", "bg_horse",    "bg_stone",      "zone_horse",    "zone_knight",
    "zone_stone",    "label_ho1_0", "label_ho1_1", "label_ho1_2",   "label_ho2_0"};

// The nodes are the same in both visits, so only the global variable set in between can start the
// search.
TEST_F(Ch5b, StorageFirstSearchWaitsForTheCorridor)
{
    Open("Storage", kStorage);
    EXPECT_EQ(scene->GetStage(), 0);
    EXPECT_FALSE(scene->IsHOMode());
    // The script reads this exact key, spelling included; another spelling would leave the search
    // shut.
    SetGlobalVar("ch1_StorageHO1_unloked", 1);
    Open("Storage", kStorage);
    EXPECT_TRUE(scene->IsHOMode());
    // All four bulb nodes are laid out, yet no group exists for them: a node alone does not make a
    // search object, the script has to register it.
    EXPECT_EQ(Group("light bulbs"), nullptr); // kept for the second search
}

// The knight goes back on his horse, the stone slides off the idol; both
// stay solved on the next visit, and the search gives the spear for the
// stand.
TEST_F(Ch5b, StorageKnightAndStoneUnlockTheirObjectsForGood)
{
    // Set before Open, because the scene decides while loading whether a search starts.
    SetGlobalVar("ch1_StorageHO1_unloked", 1);
    auto* storage = Open<qhAdvCh5_StorageHO>("Storage", kStorage);
    ASSERT_NE(storage, nullptr);
    ASSERT_TRUE(storage->IsHOMode());
    ASSERT_NE(Group("cavalierhorse"), nullptr);
    ASSERT_NE(Group("idol"), nullptr);
    // Locked and hidden go together here: an object that waits for its small puzzle is registered
    // in the search but can't be seen yet.
    EXPECT_TRUE(Group("cavalierhorse")->locked);
    EXPECT_TRUE(Group("idol")->locked);
    EXPECT_FALSE(Shown("cavalierhorse"));
    EXPECT_TRUE(Shown("zone_horse"));
    EXPECT_TRUE(Shown("zone_stone"));

    // With an empty hand the horse only gives its remark; nothing is solved by this click.
    EXPECT_TRUE(Click("zone_horse"));
    EXPECT_TRUE(Said("$ID_CH5_Storage_horse_click"));
    // The knight is not an inventory item: his zone puts the scene's own node "bg_cavalier" into
    // the hand, and that same node is then used on the horse.
    EXPECT_TRUE(Click("zone_knight"));
    TransformNode* knight = scene->GetHeldNode();
    ASSERT_NE(knight, nullptr);
    EXPECT_STREQ(knight->GetName(), "bg_cavalier");
    EXPECT_TRUE(Click("zone_horse", knight));
    // The scene variable is what the next visit restores from, while the group's lock and the
    // nodes are the live side of the same step. Both have to change in one click.
    EXPECT_EQ(GetSceneVar("m_knight_on"), 1);
    EXPECT_FALSE(Group("cavalierhorse")->locked);
    EXPECT_TRUE(Shown("cavalierhorse"));
    EXPECT_FALSE(Shown("bg_horse"));
    EXPECT_FALSE(Shown("zone_horse"));

    // The stone needs nothing in the hand, one click is enough.
    EXPECT_TRUE(Click("zone_stone"));
    EXPECT_EQ(GetSceneVar("m_stone_opened"), 1);
    EXPECT_FALSE(Group("idol")->locked);
    EXPECT_FALSE(Shown("zone_stone"));

    // No click follows this Open, so all that is checked below comes from the two stored
    // variables.
    Open("Storage", kStorage);
    EXPECT_FALSE(Group("cavalierhorse")->locked);
    EXPECT_FALSE(Group("idol")->locked);
    EXPECT_FALSE(Shown("zone_horse"));
    // No time runs after the reopening, so the stone has to be placed at the end of its slide by
    // the load itself, not by a slide played again.
    EXPECT_EQ(Node("bg_stone")->GetPosition()->x, 362.0f);
    EXPECT_EQ(Node("bg_stone")->GetPosition()->y, 58.0f);

    // Ends the search directly instead of clicking every object; the rewards and the way out hang
    // on this end.
    scene->EndHOMode();
    EXPECT_EQ(GetGlobalVar("ch1_StorageHO1_finished"), 1);
    EXPECT_EQ(scene->GetStage(), 1);
    EXPECT_EQ(scene->GetPendingScene(), "Corridor");
    // Items adds up the collected counts, so a spear given twice would read 2 and fail.
    EXPECT_EQ(Items("ch5spear"), 1);
}

// The stage steps through its values here: 1 once the first search is done, 2 when the office has
// opened the second, 3 when that one is done too.
TEST_F(Ch5b, StorageSecondSearchGivesTheLampsOnceTheOfficeIsSeen)
{
    SetGlobalVar("ch1_StorageHO1_unloked", 1);
    Open("Storage", kStorage);
    // The first search has to be finished first; without it the room would not reach stage 1.
    scene->EndHOMode();
    Open("Storage", kStorage); // the first search done, the office not seen
    EXPECT_EQ(scene->GetStage(), 1);
    EXPECT_FALSE(scene->IsHOMode());

    // Loading the office is enough to unlock the second search, no click is needed. A single node
    // is laid out, so the load also has to cope with the others being absent.
    Open("Office", {"zone_scary"});
    EXPECT_EQ(GetGlobalVar("ch1_StorageHO2_unloked"), 1);
    Open("Storage", kStorage);
    EXPECT_EQ(scene->GetStage(), 2);
    EXPECT_TRUE(scene->IsHOMode());
    // The one bulb registered by name brings the room's other bulbs along.
    ASSERT_NE(Group("light bulbs"), nullptr);
    // The four are "light bulbs_1" to "light bulbs_4" of the node list.
    EXPECT_EQ(Group("light bulbs")->objects.size(), 4u);
    EXPECT_TRUE(Remarked("$ID_CH5_StorageHO_SHint"));
    scene->EndHOMode();
    EXPECT_EQ(GetGlobalVar("ch1_StorageHO2_finished"), 1);
    EXPECT_EQ(scene->GetStage(), 3);
    EXPECT_EQ(scene->GetPendingScene(), "Corridor");
    // One search gives four separate items, and the office later takes them one by one.
    for (const char* lamp : {"ch5lamp1", "ch5lamp2", "ch5lamp3", "ch5lamp4"})
        EXPECT_EQ(Items(lamp), 1) << lamp;

    // With both searches finished, a further visit must not start one again, or the lamps could be
    // given twice.
    Open("Storage", kStorage);
    EXPECT_FALSE(scene->IsHOMode());
}

// Paintbrush, hourglass and cup are the objects looked at here; the "bg_" nodes are pictures that
// change and the "zone_" nodes take the clicks.
const std::vector<std::string> kTable = {"paintbrush", "hourglass",     "cup",          "bg_key",
                                         "bg_TableOPEN", "bg_TableOPEN_Foreground", "bg_ComputerON",
                                         "bg_ScreenON",  "zone_comp",   "zone_key",     "zone_box",
                                         "label_0",      "label_1",     "label_2"};

// Two objects start locked, each behind its own step: the cup behind the drawer and its key, the
// hourglass behind the computer.
TEST_F(Ch5b, TableDrawerOpensWithItsKeyAndTheComputerShowsTheHourglass)
{
    // Opened before the Hall was ever loaded, the table offers no search. The Hall's load is what
    // unlocks it.
    Open("TableHO", kTable);
    EXPECT_FALSE(scene->IsHOMode());
    Open("Hall", {"zone_goto_TableHO"});
    auto* table = Open<qhAdvCh5_TableHO>("TableHO", kTable);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->IsHOMode());
    ASSERT_NE(Group("cup"), nullptr);
    ASSERT_NE(Group("hourglass"), nullptr);
    EXPECT_TRUE(Group("cup")->locked);
    EXPECT_TRUE(Group("hourglass")->locked);
    EXPECT_FALSE(Shown("cup"));
    EXPECT_FALSE(Shown("hourglass"));

    // An empty hand on the drawer gives the remark that it is locked and leaves the cup as it was.
    EXPECT_TRUE(Click("zone_box"));
    EXPECT_TRUE(Said("$ID_CH5_TableHO_boxlocked"));
    // The key is a node of this scene taken into the hand, like the knight in the storage room, so
    // it has to be passed on to the next click.
    EXPECT_TRUE(Click("zone_key"));
    TransformNode* key = scene->GetHeldNode();
    ASSERT_NE(key, nullptr);
    // The drawer opened uses the click: no miss in the search.
    EXPECT_TRUE(Click("zone_box", key));
    EXPECT_EQ(scene->GetMissCounter(), 0.0f);
    EXPECT_EQ(GetSceneVar("m_table_opened"), 1);
    EXPECT_FALSE(Group("cup")->locked);
    EXPECT_TRUE(Shown("cup"));
    EXPECT_TRUE(Shown("bg_TableOPEN"));
    EXPECT_FALSE(Shown("zone_box"));

    // The computer takes a plain click and does not depend on the drawer.
    EXPECT_TRUE(Click("zone_comp"));
    EXPECT_EQ(GetSceneVar("m_comp_on"), 1);
    EXPECT_FALSE(Group("hourglass")->locked);
    EXPECT_TRUE(Shown("hourglass"));
    EXPECT_TRUE(Shown("bg_ScreenON"));

    // Both steps have to survive the reopening, and the key must not lie there again once the
    // drawer is open.
    Open("TableHO", kTable);
    EXPECT_FALSE(Group("cup")->locked);
    EXPECT_FALSE(Group("hourglass")->locked);
    EXPECT_TRUE(Shown("bg_ComputerON"));
    EXPECT_FALSE(Shown("bg_key"));

    // The end of the search hands over the brush and sets two global variables, which outlive this
    // scene.
    scene->EndHOMode();
    EXPECT_EQ(Items("ch5brush"), 1);
    EXPECT_EQ(GetGlobalVar("ch5_TableHO1_finished"), 1);
    EXPECT_EQ(GetGlobalVar("ch5_brush_finded"), 1);
    EXPECT_EQ(scene->GetPendingScene(), "Hall");
    Open("Hall", {"zone_goto_TableHO"});
    // The Hall now hides the way to the finished search, so the player can't enter it again.
    EXPECT_FALSE(Shown("zone_goto_TableHO"));
}

// The last two names belong to none of the four lamps and serve the test of zones that light
// nothing. "bg_lamp0_overlay" and "bg_Lamp0" differ in case and are separate nodes.
const std::vector<std::string> kOffice = {
    "zone_scary",  "bg_2_staying.png", "bg_shadow",  "zone_books",        "zone_books2",       "zone_lamp0",
    "zone_lamp1",  "zone_lamp2",       "zone_lamp3", "bg_lamp0_overlay",  "bg_lamp1_overlay",  "bg_lamp2_overlay",
    "bg_lamp3_overlay", "bg_Lamp0",    "bg_Lamp1",   "bg_Lamp2",          "bg_Lamp3",          "zone_lamp4",
    "zone_lamp"};

// The scare, run on its timers and fades.
qhAdvCh5_Office* Scare(Ch5b& world)
{
    // Returns null when the office can't be opened, so callers assert on the result. The checks
    // inside are EXPECT because the ASSERT macros need a function that returns void.
    auto* office = world.Open<qhAdvCh5_Office>("Office", kOffice);
    if (!office)
        return nullptr;
    EXPECT_TRUE(world.Click("zone_scary"));
    EXPECT_TRUE(office->IsInputBlocked());
    // Long enough for the whole chain of timers and fades that the click starts.
    world.Run(5.5f);
    EXPECT_NE(office->GetWhiteScreen(), nullptr);
    // The white screen is still there after the run, so the helper frees it. Deleting a null
    // pointer does nothing, so a failed check above can't crash here.
    delete office->GetWhiteScreen();
    return office;
}

TEST_F(Ch5b, OfficeLampsBurnUntilTheScarePutsThemOut)
{
    // Before the scare the lamps burn, so their zones are hidden: there is nothing to relight.
    Open("Office", kOffice);
    for (int i = 0; i < 4; ++i) {
        const std::string lamp = std::to_string(i);
        EXPECT_TRUE(Shown(("bg_Lamp" + lamp).c_str())) << i;
        EXPECT_FALSE(Shown(("zone_lamp" + lamp).c_str())) << i;
    }
    EXPECT_TRUE(Shown("zone_scary"));
    EXPECT_FALSE(Shown("zone_books"));
    EXPECT_FALSE(Shown("zone_books2"));
    // The top byte of the colour is its alpha. The shadow is kept out of sight by alpha 0, not by
    // hiding the node; after the scare 0xFFFFFFFF makes it fully opaque.
    EXPECT_EQ(Node("bg_shadow")->GetColor() >> 24, 0u);
    EXPECT_FALSE(Click("zone_scary", Held("ch5lamp1"))); // only an empty hand starts it
    // At most 0 stands for not yet happened, whether the variable was never written or holds 0.
    EXPECT_LE(GetSceneVar("m_scary_off"), 0);
    // The lamp has to leave the hand, since the scare starts from an empty one.
    scene->ReleaseHeldItem(true);

    ASSERT_NE(Scare(*this), nullptr);
    EXPECT_EQ(GetSceneVar("m_scary_off"), 1);
    EXPECT_TRUE(Said("$ID_SCARY_CH5_OFFICE"));
    EXPECT_EQ(Clue(9), ClueActive);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetSceneVar(("m_lamp_on" + std::to_string(i)).c_str()), 0) << i;

    // The live scene changed during the scare; this visit shows that the load builds the same dark
    // office from the stored variables.
    Open("Office", kOffice);
    for (int i = 0; i < 4; ++i) {
        const std::string lamp = std::to_string(i);
        EXPECT_FALSE(Shown(("bg_Lamp" + lamp).c_str())) << i;
        EXPECT_TRUE(Shown(("zone_lamp" + lamp).c_str())) << i;
    }
    EXPECT_FALSE(Shown("zone_scary"));
    EXPECT_FALSE(Shown("bg_2_staying.png"));
    EXPECT_TRUE(Shown("zone_books"));
    EXPECT_EQ(Node("bg_shadow")->GetColor(), 0xFFFFFFFFu);
}

TEST_F(Ch5b, OfficeFourLampsLightTheBooksThatEndTheChapter)
{
    // The lamps can only be relit after the scare has put them out, so each of the rows below
    // needs this first.
    ASSERT_NE(Scare(*this), nullptr);
    EXPECT_TRUE(Said("$ID_SCARY_CH5_OFFICE"));
    struct Case {
        const char* zone;
        const char* held; // nullptr: the hand is empty
        bool lit;         // the lamp of the zone burns afterwards
        const char* says;
    };
    // The rows run in order on one scene and build on each other. Any of the four lamps fits any
    // zone: "ch5lamp3" burns in zone 0, and "ch5lamp2", refused there, burns later in zone 2. The
    // fourth lit lamp brings the closing remark.
    const Case cases[] = {
        {"zone_lamp0", nullptr, false, "$ID_CH5_Office_lamp"},
        {"zone_books", nullptr, false, "$ID_CH5_Office_books"},
        {"zone_lamp0", "ch5axe", false, nullptr}, // not a lamp: the base's
        {"zone_lamp0", "ch5lamp3", true, nullptr},
        {"zone_lamp0", "ch5lamp2", true, nullptr}, // burns already: the base's
        {"zone_lamp1", "ch5lamp1", true, nullptr},
        {"zone_lamp2", "ch5lamp2", true, nullptr},
        {"zone_lamp3", "ch5lamp4", true, "$ID_CH5_Office_Lamps_on"},
    };
    for (const Case& c : cases) {
        Click(c.zone, c.held ? Held(c.held) : nullptr);
        // "zone_lamp" has 9 characters, so "zone_lamp0" + 9 is "0" and the name becomes
        // "m_lamp_on0". For "zone_books" it gives a useless "m_lamp_ons", which the prefix check
        // below keeps from being read. A zone name in the table must have at least 9 characters.
        const std::string var = std::string("m_lamp_on") + (c.zone + std::string("zone_lamp").size());
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with "zone_lamp".
        if (std::string(c.zone).rfind("zone_lamp", 0) == 0) {
            EXPECT_EQ(GetSceneVar(var.c_str()), c.lit ? 1 : 0) << c.zone << " " << (c.held ? c.held : "");
        }
        if (c.says) {
            EXPECT_TRUE(Said(c.says)) << c.says;
        }
        // A lamp that was put in place has left the hand, a refused item is still there and would
        // get into the next row.
        if (scene->GetHeldNode())
            scene->ReleaseHeldItem(true);
        Run(1.0f);
    }
    // The fourth lamp brings up the second books zone at once, without a new visit.
    EXPECT_TRUE(Shown("zone_books2"));
    EXPECT_TRUE(Highlighted("zone_books"));
    EXPECT_EQ(Clue(9), ClueActiveDone);

    // On a new visit with all four lamps lit, only the second books zone is left and the shadow is
    // transparent again.
    Open("Office", kOffice);
    EXPECT_FALSE(Shown("zone_books"));
    EXPECT_TRUE(Shown("zone_books2"));
    EXPECT_EQ(Node("bg_shadow")->GetColor() >> 24, 0u);
    EXPECT_TRUE(Click("zone_books2"));
    // The resume point is written before the chapter is left, and it names a scene of chapter 2,
    // not of this one.
    EXPECT_EQ(GetPlayerData()->GetResumeScene(), "Gate");
    EXPECT_EQ(GetPlayerData()->GetResumeChapter(), 2);
    EXPECT_EQ(Switch(), "Main_M2_Museum_Departing");
}

// Lamps are numbered 0 to 3 by the digit their zone's name ends with; a
// zone with another ending lights nothing.
TEST_F(Ch5b, OfficeLampZoneOutsideTheFourLightsNothing)
{
    ASSERT_NE(Scare(*this), nullptr);
    // One name ends with a digit outside 0 to 3, the other with no digit at all.
    for (const char* zone : {"zone_lamp4", "zone_lamp"}) {
        Click(zone, Held("ch5lamp1"));
        if (scene->GetHeldNode())
            scene->ReleaseHeldItem(true);
        Run(1.0f);
    }
    // A lamp lit by mistake would have stored 0 or 1 under index 4; -1 or less shows that nothing
    // was written.
    EXPECT_LE(GetSceneVar("m_lamp_on4"), -1);
    Open("Office", kOffice);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetSceneVar(("m_lamp_on" + std::to_string(i)).c_str()), 0) << i;
    EXPECT_TRUE(Shown("zone_books"));
    EXPECT_FALSE(Shown("zone_books2"));
    struct Case {
        const char* name;
        int lamp;
    };
    // The helper is also asked directly, with names a click can't deliver: a non-digit ending, an
    // empty name and null. All of them give -1, while 0 and 3 are the valid ends of the range.
    for (Case c : {Case{"zone_lamp0", 0}, Case{"zone_lamp3", 3}, Case{"zone_lamp4", -1}, Case{"zone_lamp", -1},
                   Case{"zone_lamp-", -1}, Case{"", -1}, Case{nullptr, -1}})
        EXPECT_EQ(qhAdvCh5_Office::LampIndex(c.name), c.lamp) << (c.name ? c.name : "null");
}

// The scare's last fades outlast its input block: the player may leave the
// office before they end. The timers die with the scene, and the fades find
// the scene gone: the white screen still goes, the lamps and the stored
// state are left for the next visit, which offers the scare again.
TEST_F(Ch5b, OfficeScareOutlivedByItsFadesLeavesTheNextVisitWhole)
{
    auto* office = Open<qhAdvCh5_Office>("Office", kOffice);
    ASSERT_NE(office, nullptr);
    EXPECT_TRUE(Click("zone_scary"));
    // The five seconds that follow cover the time at which the flash would have come, so a timer
    // that outlived its scene would fire in this run.
    Leave(); // before the flash: its timer goes with the scene
    Run(5.0f);

    office = Open<qhAdvCh5_Office>("Office", kOffice);
    ASSERT_NE(office, nullptr);
    EXPECT_TRUE(Click("zone_scary"));
    // The flash is started by hand, so the test holds the white screen at a known moment. The
    // pointer is fetched before Leave, since the office can't be asked afterwards.
    office->StartWhiteFlash(0);
    Model* white = office->GetWhiteScreen();
    ASSERT_NE(white, nullptr);
    Leave();
    // The two fade ends are called as the fades would call them, with the white screen as their
    // only link. They must not reach for the office that is gone.
    qhAdvCh5_Office::OnWhiteShown(ToCallbackArg<TransformNode*>(white));
    qhAdvCh5_Office::EndCuratorScene(ToCallbackArg<TransformNode*>(white));
    EXPECT_FALSE(white->IsVisible(false));
    delete white;

    Open("Office", kOffice);
    // The scare was cut short, so nothing may be stored: a half-stored one would leave the lamps
    // dark with no scare to see.
    EXPECT_LE(GetSceneVar("m_scary_off"), 0);
    EXPECT_TRUE(Shown("zone_scary"));
    EXPECT_TRUE(Shown("bg_Lamp0"));
}

} // namespace
