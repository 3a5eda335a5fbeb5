// The adventure scene's frame: hover and click dispatch, exits, the held
// node, pick-up of items, popups and the dark overlay.
#include "game/adventure/qhAdventure.h"

#include "engine/app/Application.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mouse.h"
#include "engine/render/Gfx.h"
#include "engine/resources/Localisation.h"
#include "engine/scene/Model.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/adventure/qhAdventureCommon.h"
#include "game/adventure/qhDiary.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhGameManager.h"

#include <cstring>

using namespace adventure;

namespace {

// The exit markers in the order they are tested.
struct ExitMarker {
    // Searched for anywhere in the zone's name; the text after it names the scene or minigame to
    // start.
    const char* marker;
    int kind; // 0 adventure, 1 zoom scene, 2 minigame
};
constexpr ExitMarker kExits[] = {{"_goto_", 0}, {"_gomini_", 1}, {"_gomg_", 2}};

// Returns the first entry of the table whose marker occurs in the zone's name. For
// "door_goto_cellar" it gives kind 0 and rest points at "cellar". That pointer leads into the
// node's own name, and rest is left untouched when nothing matches or the zone or its name is
// null.
const ExitMarker* FindExit(const TransformNode* zone, const char*& rest)
{
    for (const ExitMarker& exit : kExits)
        if (const char* at = zone && zone->GetName() ? std::strstr(zone->GetName(), exit.marker) : nullptr) {
            rest = at + std::strlen(exit.marker);
            return &exit;
        }
    return nullptr;
}

constexpr const char* kBlackScreen = "Black_Screen";

} // namespace

// One frame of the scene. The early returns are in order of priority: blocked input, the open
// diary, then the background panel, and only after them does the mouse reach the scene through
// HoverPass or ClickPass. False comes back only when the base level's update fails.
bool qhAdventure::Update(float dt)
{
    if (!qhLevel::Update(dt))
        return false;
    // An unmatched resume has let the counter sink below zero: one level
    // back, so the next pause pauses again.
    if (GetGlobalPauseCount() < 0)
        SetGlobalPause(true);
    m_held.NewFrame();
    Mouse* mouse = Mouse::Instance();
    const bool pressed = mouse->WasPressed(0);
    const math::vector2 position = mouse->GetPosition();

    // Stands before the input checks so that the sounds keep running while input is blocked or the
    // diary is open.
    m_sounds.Update(dt);

    if (mouse->IsClicked(1) && qhGameManager::Instance()->IsDebug()) {
        DebugCollectAll();
        return true;
    }
    if (m_inputBlocked)
        return true;
    // The open diary lies over the scene: the clicks on it are the diary's.
    if (qhDiary::Exists() && qhDiary::Instance()->GetState().GetPanel())
        return true;
    // Misses fade by 0.3 per unit of dt, so one miss is forgotten after about 3.3. This is why
    // CheckCrazyCursor reacts to quick clicking and not to misses spread over a long time.
    if (m_missCounter > 0.0f)
        m_missCounter -= dt * 0.3f;

    // Either search mode uses the search bar's background, plain play the inventory's. A mouse
    // over it belongs to the bar: no zone behind it is hovered or clicked, and a press there sends
    // the held item back.
    PanelControl* background = (m_hoMode || m_shapeMode) ? m_searchBackground.Get() : m_gameplayBackground.Get();
    if (background && background->HitTest(position)) {
        if (pressed && m_held.Get())
            ReleaseHeldItem(true);
        if (m_hovering) {
            m_hovering = false;
            m_hoveredZone = nullptr;
            RequestCursor(0);
        }
        return true;
    }
    if (!pressed) {
        HoverPass(position);
        return true;
    }
    ClickPass(position);
    return true;
}

// Takes everything in play by the same route as real clicks, so the flights, labels and counters
// follow as usual.
void qhAdventure::DebugCollectAll()
{
    if (!m_hoMode && !m_shapeMode)
        return;
    // Works on copies of both lists, since each click changes the state of the search. The tag is
    // read again for each object, so one that has been taken meanwhile is skipped.
    const std::vector<TransformNode*> objects = m_search.ObjectsInPlay();
    for (TransformNode* object : objects)
        if (object->GetTag() == 1)
            ClickHOObject(object);
    const std::vector<std::size_t> active = m_search.ActiveShapes();
    for (std::size_t index : active)
        if (TransformNode* object = m_search.Shapes()[index].object; object && object->GetTag() == 1)
            ClickHOObject(object, {.silhouette = true});
}

// Finds the one zone under the mouse. The back area is tested first and, when hit, ends the hover
// of any zone and keeps the loop from starting.
void qhAdventure::HoverPass(const math::vector2& mouse)
{
    bool over = false;
    if (Model* back = m_backArea.Get(); back && back->HitTest(mouse)) {
        over = true;
        if (m_hoveredZone.IsValid())
            OnZoneHover(m_hoveredZone.Get(), m_held.Get(), false);
    }
    // OnZoneHover's result ends the loop, so among overlapping zones the earliest in the list
    // wins.
    for (std::size_t i = 0; i < m_zones.size() && !over; ++i) {
        TransformNode* zone = m_zones[i];
        if (zone->IsVisible(false) && IsUnderMouse(zone, mouse))
            over = OnZoneHover(zone, m_held.Get(), true);
    }
    // Nothing is under the mouse any more, so the zone hovered last is told to fade out.
    if (!over && m_hovering)
        OnZoneHover(m_hoveredZone.Get(), m_held.Get(), false);
}

// Offers the click to objects, silhouettes, items, parts and zones in that order, and the first to
// accept it ends the search. With a node in hand the first four are skipped: the click can then
// only use that node on a zone or, failing that, send it back.
bool qhAdventure::ClickPass(const math::vector2& mouse)
{
    bool taken = false;
    if (!m_held.Get() && m_hoMode) {
        // A copy, because ClickHOObject changes the search while the loop runs.
        const std::vector<TransformNode*> objects = m_search.ObjectsInPlay();
        for (TransformNode* object : objects)
            if (object->GetTag() == 1 && IsUnderMouse(object, mouse) && ClickHOObject(object)) {
                taken = true;
                break;
            }
    }
    // Unlike the listed objects above, an object behind a silhouette must also pass an explicit
    // visibility test here.
    if (!taken && !m_held.Get() && m_shapeMode) {
        for (std::size_t index : m_search.ActiveShapes()) {
            TransformNode* object = m_search.Shapes()[index].object;
            if (object && object->GetTag() == 1 && object->IsVisible(false) && IsUnderMouse(object, mouse) &&
                ClickHOObject(object, {.silhouette = true})) {
                taken = true;
                break;
            }
        }
    }
    if (!taken && !m_held.Get())
        for (TransformNode* item : m_items)
            if (item->GetTag() > 0 && item->IsVisible(false) && IsUnderMouse(item, mouse) && PickUpItem(item)) {
                taken = true;
                break;
            }
    if (!taken && !m_held.Get())
        for (TransformNode* part : m_search.Parts())
            if (part->GetTag() > 0 && IsUnderMouse(part, mouse) && HoldItem(part, false)) {
                taken = true;
                break;
            }
    if (!taken) {
        // A handler may change the zone list (a scene that rebuilds itself).
        const std::vector<TransformNode*> zones = m_zones;
        // Visibility is not tested in this loop; OnZoneClick does it and refuses hidden zones, so
        // the click passes on to the next one.
        for (TransformNode* zone : zones)
            if (IsUnderMouse(zone, mouse) && OnZoneClick(zone, m_held.Get())) {
                taken = true;
                break;
            }
    }
    if (taken)
        return true;
    // From here on the click has missed: a held node goes back to the bar and the message closes
    // unless it is marked busy.
    if (m_held.Get())
        ReleaseHeldItem(true);
    if (!m_messageBusy)
        HideMessage();
    const bool searching = m_hoMode || m_shapeMode;
    if (searching)
        PlaySound("ho_wrong", -1.0f);
    // Counted before the check, so that this miss takes part in it. Six misses set off the cursor
    // if less than 1 has faded between the first and the last.
    m_missCounter += 1.0f;
    if (searching)
        CheckCrazyCursor(true, 0.0f);
    return false;
}

bool qhAdventure::OnZoneHover(TransformNode* zone, TransformNode* held, bool enter)
{
    if (held) {
        if (enter) {
            if (zone != m_hoveredZone.Get())
                zone->PlayAnimation("fadein", kZoneFadeTime);
            if (TransformNode* previous = m_hoveredZone.Get())
                OnZoneHover(previous, held, false);
            m_hoveredZone = zone;
            m_hovering = true;
        } else {
            if (zone)
                zone->PlayAnimation("fadeout", kZoneFadeTime);
            m_hoveredZone = nullptr;
            m_hovering = false;
        }
        return true;
    }
    // Without a held node the hover also sets the cursor. Staying on the same zone changes
    // nothing, so the fade is not restarted each frame.
    if (enter) {
        if (zone == m_hoveredZone.Get())
            return true;
        // The old zone must be left first: the nested call clears the cursor and both hover
        // fields, which the lines below then set for the new zone.
        if (TransformNode* previous = m_hoveredZone.Get())
            OnZoneHover(previous, nullptr, false);
        const char* rest = nullptr;
        // A zone's tag doubles as its cursor index: tag 3 requests cursor 3. Only an exit whose
        // tag is 0 falls back to the exit cursor, so a tag set on an exit overrides it.
        const int cursor = FindExit(zone, rest) && zone->GetTag() == 0 ? kExitCursor : zone->GetTag();
        RequestCursor(cursor);
        zone->PlayAnimation("fadein", kZoneFadeTime);
        m_hoveredZone = zone;
        m_hovering = true;
        return true;
    }
    // A second leave finds m_hovering already false and does nothing.
    if (m_hovering) {
        if (zone)
            zone->PlayAnimation("fadeout", kZoneFadeTime);
        RequestCursor(0);
        m_hovering = false;
        m_hoveredZone = nullptr;
    }
    return true;
}

bool qhAdventure::OnZoneClick(TransformNode* zone, TransformNode*)
{
    if (!zone || !zone->IsVisible(false))
        return false;
    return TakeExit(zone);
}

// Starts what the zone's name asks for: "_gomini_shed" opens the zoom scene "shed" in the current
// chapter. A zone without a marker returns false, which leaves the click to others.
bool qhAdventure::TakeExit(TransformNode* zone)
{
    const char* rest = nullptr;
    const ExitMarker* exit = FindExit(zone, rest);
    if (!exit)
        return false;
    // Copied because rest points into the zone's name, which need not outlive the start of the
    // next scene.
    const std::string target = rest;
    ResetCursor();
    HideMessage();
    qhGameManager* manager = qhGameManager::Instance();
    switch (exit->kind) {
    case 0:
        manager->StartAdventure(target.c_str(), m_chapter, true);
        break;
    case 1:
        manager->StartMiniAdventure(target.c_str(), m_chapter, true);
        break;
    default:
        manager->StartMinigame(target.c_str(), m_chapter, true);
        break;
    }
    return true;
}

// Hides the scene's node and lets the inventory create the item from the node's position. The
// item's name is what follows the first underscore: "item_rusty_key" gives "rusty_key", and a name
// without one is used whole.
bool qhAdventure::PickUpItem(TransformNode* item)
{
    item->SetVisible(false);
    // ClickPass accepts any positive tag, so it is the hidden state set above that keeps the item
    // from being picked up twice.
    item->SetTag(2);
    const char* underscore = item->GetName() ? std::strchr(item->GetName(), '_') : nullptr;
    const char* name = underscore ? underscore + 1 : (item->GetName() ? item->GetName() : "");
    qhInventory::Instance()->AddItemFromScene(name, item->GetWorldPosition(), 2.5f);
    m_highlights.Remove(item, false);
    PlaySound("finditem", -1.0f);
    return true;
}

// Refuses while input is blocked or the held slot can't take the node. On success input is blocked
// for a further 0.1, so a second call within that time fails as well.
bool qhAdventure::HoldItem(TransformNode* node, bool glide)
{
    if (m_inputBlocked || !m_held.CanTake(node))
        return false;
    BlockInputFor(0.1f);
    m_held.Take(node, glide);
    return true;
}

// The hover state and cursor are reset only if something was really released; otherwise they stay
// as they are.
bool qhAdventure::ReleaseHeldItem(bool backToBar)
{
    if (!m_held.Release(backToBar))
        return false;
    m_hovering = false;
    m_hoveredZone = nullptr;
    RequestCursor(0);
    return true;
}

bool qhAdventure::ShowItemHelp(const char* itemName)
{
    // The text is looked up under the plain key, while ShowMessage gets it with a leading "$", the
    // form the search labels use too. Without a text the result is false and no message appears.
    const std::string key = std::string("ID_ITEMHELP_") + (itemName ? itemName : "");
    if (!Localisation::Instance()->HasLocalisedText(key.c_str()))
        return false;
    ShowMessage(("$" + key).c_str());
    return true;
}

// Raises the global pause and doesn't lower it again, so whatever closes the popup has to resume
// the game.
void qhAdventure::OpenPopup(const char* panelName)
{
    ResetCursor();
    SetGlobalPause(true);
    PanelManager::Instance()->AddPanel(panelName, nullptr);
    HideMessage();
}

void qhAdventure::ResetCursor()
{
    m_hovering = false;
    m_hoveredZone = nullptr;
    RequestCursor(0);
    ShowSystemCursor(true);
}

// The dark screen is one named model under the overlay node. Showing it again finds that model and
// only swaps its picture, so switching the flashlight creates no second one; hiding it releases
// the model.
void qhAdventure::ShowBlackScreen(bool show, bool flashlight)
{
    TransformNode* overlay = OverlayNode();
    if (!overlay)
        return;
    Model* screen = overlay->FindModel(kBlackScreen);
    if (!show) {
        if (screen)
            screen->Release();
        return;
    }
    if (!screen) {
        screen = Model::Create(overlay);
        screen->SetName(kBlackScreen);
    }
    screen->SetModelByName(flashlight ? "Cursor_bscreen_fonarik" : "Cursor_bscreen");
}

void qhAdventure::GiveItem(const char* name, bool withInfo)
{
    if (withInfo)
        qhInventory::Instance()->ShowItemInfo(name);
    else
        qhInventory::Instance()->AddItems(name, true);
}

// The item starts at the node's position plus its "ItemBorn" point: (300, 200) and (10, -15) give
// (310, 185). Without that point the offset is zero and it starts at the node's position.
void qhAdventure::GiveItemFromNode(const char* name, TransformNode* node, float startScale)
{
    if (!node)
        return;
    math::vector2 start = node->GetWorldPosition();
    const math::vector2 born = NamedPoint(node, "ItemBorn");
    start = {start.x + born.x, start.y + born.y};
    qhInventory::Instance()->AddItemFromScene(name, start, startScale);
}
