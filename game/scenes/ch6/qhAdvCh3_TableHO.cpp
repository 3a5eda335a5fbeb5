/*
 * Runs two searches over one table, the first with three puzzles that hold back objects. Load
 * restores the saved puzzle state, moves the stage (0 to 3) and locks what is still unsolved.
 * Activating a locked object makes OnHOObjectActivated show its zones and set a flag; OnZoneClick
 * then sends the click to OnEmptyHand, which picks up tools or shows a message, or to OnHeldItem,
 * which applies the tool, saves the result and unlocks the group. A click neither handles goes to
 * the base class. EndHOMode pays out by stage.
 */
#include "game/scenes/ch6/qhAdvCh3_TableHO.h"

#include "engine/core/Log.h"
#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

#include <algorithm>

using namespace script;

namespace {

constexpr int kFirstSearch = 0;
constexpr int kFirstFinished = 1;
constexpr int kLogSearch = 2;
// After the log search the stage moves past it: left at 2, every later visit
// would build the search again and its end give "ch6wood" once more.
constexpr int kLogsFinished = 3;
constexpr const char* kHiddenFeather = "bg_feather_hidden";
constexpr const char* kFeatherZones[qhAdvCh3_TableHO::kFeathers] = {"zone_feather0", "zone_feather1", "zone_feather2"};

void HideAll(qhAdventure& scene, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        Show(scene, name, false);
}

} // namespace

bool qhAdvCh3_TableHO::AllFeathersAdded() const
{
    return std::all_of(std::begin(m_featherAdded), std::end(m_featherAdded), [](bool added) { return added; });
}

void qhAdvCh3_TableHO::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    const bool firstOpen = GlobalSet("ch6_TableHO1_unloked");
    const bool secondOpen = GlobalSet("ch6_TableHO2_unloked");
    m_skullCracked = SceneSet("m_skull_cracked");
    m_candleLit = SceneSet("m_candle_on");
    for (int feather = 0; feather < kFeathers; ++feather) {
        // Each feather has two nodes, bg_feather_hiddenN to pick up and bg_feather_N for the one
        // already added; the saved flag shows just one of them.
        m_featherAdded[feather] = SceneSet(FormatText("m_feather_added%i", feather));
        Show(*this, FormatText("bg_feather_hidden%i", feather), !m_featherAdded[feather]);
        Show(*this, FormatText("bg_feather_%i", feather), m_featherAdded[feather]);
        Show(*this, kFeatherZones[feather], false);
    }
    // These zones stay hidden until OnHOObjectActivated shows them, whatever the saved flags say.
    HideAll(*this, {"zone_skull", "zone_pliers", "zone_lighter", "zone_candle", "zone_helmet"});

    // A game saved while the ended log search still stood at stage 2.
    if (GetStage() == kLogSearch && GlobalSet("ch6_TableHO2_finished"))
        SetStage(kLogsFinished);
    // Needs the first search finished. Stage 1 becomes 2 here, so the test below starts the log
    // search in this same load.
    if (secondOpen && GetStage() == kFirstFinished) {
        RegisterObject(*this, "log_1");
        PickRandomObjects(1, 0);
        ShowRemark("$ID_CH6_TableHO_SHint", 1, false);
        SetStage(kLogSearch);
    }
    if (GetStage() == kLogSearch) {
        StartHOMode("label_ho2_*");
    } else if (GetStage() != kFirstSearch && GetStage() != kFirstFinished && GetStage() != kLogsFinished) {
        for (const char* object : {"tooth", "helmet", "candle"})
            RegisterObject(*this, object);
        // Logs are kept out of the first pick, since the second search asks for them.
        ExcludeGroup("log");
        PickRandomObjects(20, 0);
        SetStage(kFirstSearch);
    }
    if (firstOpen && GetStage() == kFirstSearch) {
        StartHOMode("label_ho1_*");
        if (!m_skullCracked)
            LockGroup(FindNode("tooth"), true, "bg_wire-cutters", "bg_skull");
        if (!m_candleLit) {
            LockGroup(FindNode("candle"), true, "bg_lighter", "candle");
            Show(*this, "bg_cnd_fire", false);
        }
        // The helmet depends on three feathers, so its hint targets are added one by one to the
        // group number that SetGroupLocked returns.
        if (!AllFeathersAdded()) {
            const int group = SetGroupLocked(FindNode("helmet"), true);
            for (const char* target : {"bg_feather_hidden0", "bg_feather_hidden1", "bg_feather_hidden2", "helmet"})
                if (TransformNode* node = FindNode(target))
                    AddHintTarget(group, node);
        }
    }
}

void qhAdvCh3_TableHO::OnHOObjectActivated(TransformNode* object)
{
    // Unlike the solved flags, the zone flags are not written with SetScene, so they last no
    // longer than this scene object.
    if (Named(object, "tooth") && !m_skullCracked) {
        Show(*this, "zone_skull", true);
        Show(*this, "zone_pliers", true);
        m_toothZones = true;
    } else if (Named(object, "candle") && !m_candleLit) {
        Show(*this, "zone_candle", true);
        Show(*this, "zone_lighter", true);
        m_candleZones = true;
    } else if (Named(object, "helmet")) {
        Show(*this, "zone_helmet", true);
        for (const char* zone : kFeatherZones)
            Show(*this, zone, true);
        m_helmetZones = true;
    }
}

void qhAdvCh3_TableHO::UpdateHOLabel(int group)
{
    if (GetStage() == kLogSearch)
        ShowCountLabel(group, "ID_CH6_TableHO_log");
    else
        qhAdventure::UpdateHOLabel(group);
}

bool qhAdvCh3_TableHO::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // Just one handler runs per click; its false result passes the click on to the base class.
    if (held ? OnHeldItem(zone, held) : OnEmptyHand(zone))
        return true;
    return qhAdventure::OnZoneClick(zone, held);
}

bool qhAdvCh3_TableHO::OnHeldItem(TransformNode* zone, TransformNode* held)
{
    // The lighter counts only after the candle was activated and before it burns, so the save and
    // the unlock happen once.
    if (Named(zone, "zone_candle") && Named(held, "bg_lighter") && m_candleZones && !m_candleLit) {
        m_candleLit = true;
        SetScene("m_candle_on", 1);
        ShowAnimated(*this, "bg_cnd_fire", "fadeins", 0.5f);
        SetGroupLocked(FindNode("candle"), false);
        ReleaseHeldItem(false);
        HideAll(*this, {"zone_lighter", "zone_candle"});
        Sound("ch6_lighter");
        return true;
    }
    if (Named(zone, "zone_skull") && Named(held, "bg_wire-cutters") && m_toothZones && !m_skullCracked) {
        m_skullCracked = true;
        SetScene("m_skull_cracked", 1);
        TransformNode* tooth = FindNode("tooth");
        SetGroupLocked(tooth, false);
        ReleaseHeldItem(false);
        // Cracking the skull also clicks the tooth for the player, which is why its group is
        // unlocked first; the click's own sound is off and "ch1_radio" plays instead.
        if (tooth)
            ClickHOObject(tooth, {.sound = false});
        HideAll(*this, {"zone_skull", "zone_pliers"});
        Sound("ch1_radio");
        return true;
    }
    if (Named(zone, "zone_helmet") && NameHas(held, kHiddenFeather) && m_helmetZones) {
        // "bg_feather_hidden" has 17 characters, so index 17 is the digit: "bg_feather_hidden2"
        // gives 2. A name with nothing after the prefix gives -1 and is refused below.
        const int feather = held->GetNameLength() > 17 ? held->GetName()[17] - '0' : -1;
        if (feather < 0 || feather >= kFeathers) {
            Out_log("TableHO: %s is no feather of the helmet", held->GetName());
            return false;
        }
        if (!m_featherAdded[feather]) {
            m_featherAdded[feather] = true;
            SetScene(FormatText("m_feather_added%i", feather), 1);
            ShowAnimated(*this, FormatText("bg_feather_%i", feather), "fadeins", 0.2f);
            ReleaseHeldItem(false);
            Sound("ch3_mg_take");
        }
        // With feathers 0 and 1 added the helmet stays locked; the third makes the test true and
        // frees its group.
        if (AllFeathersAdded()) {
            // The skull's zone goes with them, as it always has.
            HideAll(*this, {"zone_feather0", "zone_feather1", "zone_feather2", "zone_skull"});
            SetGroupLocked(FindNode("helmet"), false);
            HideAll(*this, {"zone_helmet", "zone_feather0", "zone_feather1", "zone_feather2"});
        }
        return true;
    }
    return false;
}

bool qhAdvCh3_TableHO::OnEmptyHand(TransformNode* zone)
{
    const char* tool = nullptr;
    if (Named(zone, "zone_pliers") && !m_skullCracked && m_toothZones)
        tool = "bg_wire-cutters";
    // Zone N hands out the feather with the same number, unless it is already on the helmet.
    for (int feather = 0; feather < kFeathers; ++feather)
        if (Named(zone, kFeatherZones[feather]) && !m_featherAdded[feather] && m_helmetZones)
            tool = FormatText("bg_feather_hidden%i", feather);
    if (Named(zone, "zone_lighter") && !m_candleLit && m_candleZones)
        tool = "bg_lighter";
    if (tool) {
        HoldItem(FindNode(tool), false);
        return true;
    }
    // Bare-handed clicks on the three targets change nothing and only show a message while the
    // puzzle is open.
    if (Named(zone, "zone_skull") && !m_skullCracked && m_toothZones) {
        ShowMessage("$ID_CH6_TableHO_Scull_click");
        return true;
    }
    if (Named(zone, "zone_helmet") && m_helmetZones && !AllFeathersAdded()) {
        ShowMessage("$ID_CH6_TableHO_Helmet_click");
        return true;
    }
    if (Named(zone, "zone_candle") && !m_candleLit && m_candleZones) {
        ShowMessage("$ID_CH6_TableHO_candle_notb");
        return true;
    }
    return false;
}

void qhAdvCh3_TableHO::EndHOMode()
{
    qhAdventure::EndHOMode();
    // The stage still names the search just played and so selects the reward; at stage 1 or 3
    // neither branch pays.
    if (GetStage() == kFirstSearch)
        GiveSearchReward(*this, "ch6probirka_yellow", true, "ch6_TableHO1_finished", kFirstFinished);
    else if (GetStage() == kLogSearch)
        GiveSearchReward(*this, "ch6wood", true, "ch6_TableHO2_finished", kLogsFinished);
    SetPendingScene("Prison");
}
