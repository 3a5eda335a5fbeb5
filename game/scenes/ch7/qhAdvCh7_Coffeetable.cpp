/*
 * Lets the player clear pillows and magazines off a table to reach the pieces beneath. Load
 * restores what was moved from scene variables and opens the zones only when the lamp or wire
 * global is set, flags it reads once per visit. OnZoneClick takes the number out of the zone's
 * name and passes it to MovePillow or MoveMagazine, which save the move before animating it.
 * Numbers in names start at 1 and the arrays at 0, hence the "- 1" at the lookups.
 */
#include "game/scenes/ch7/qhAdvCh7_Coffeetable.h"

#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

#include <cstring>
#include <string>

using namespace script;

namespace {

constexpr float kPillowFade = 0.5f;
constexpr float kMagazineMove = 0.2f;
constexpr const char* kPillowZone = "zone_pillow_";
constexpr const char* kMagazineZone = "zone_magazine_";
// Pieces 1 and 3 lie under pillows 2 and 3; piece 2 is covered by nothing handled here.
constexpr const char* kLampPieces[] = {"item_ch7_lamp_index1_5", "item_ch7_lamp_index2_5", "item_ch7_lamp_index3_5"};
constexpr const char* kWirePieces[] = {"item_ch7_wire_index3_5", "item_ch7_wire_index4_5"};
// The piece each pillow covers (none under pillows 1 and 4).
constexpr const char* kUnderPillow[qhAdvCh7_Coffeetable::kPillowCount] = {nullptr, "item_ch7_lamp_index1_5",
                                                                         "item_ch7_lamp_index3_5", nullptr};
constexpr const char* kUnderMagazine4 = "item_ch7_wire_index4_5";

// Builds the numbered names shared by nodes, zones and saved variables, so Numbered("bg_Pillow_",
// 3) gives "bg_Pillow_3".
std::string Numbered(const char* prefix, int number) { return prefix + std::to_string(number); }
std::string PillowNode(int pillow) { return Numbered("bg_Pillow_", pillow); }
std::string PillowZone(int pillow) { return Numbered(kPillowZone, pillow); }
std::string PillowVar(int pillow) { return Numbered("m_pillow_off_", pillow); }
std::string MagazineNode(int magazine) { return Numbered("bg_magazine_", magazine); }
std::string MagazineZone(int magazine) { return Numbered(kMagazineZone, magazine); }
std::string MagazineVar(int magazine) { return Numbered("m_magazine_off_", magazine); }

// Expects a number from 1 to kMagazineCount and does not check it: magazine 1 reads row 0 and
// gives (581, 446).
math::vector2 MagazinePoint(int magazine)
{
    const int* point = qhAdvCh7_Coffeetable::kCoffeeTableMagazinePoints[magazine - 1];
    return {float(point[0]), float(point[1])};
}

// The number after the marker in the zone's name; 0 when the name lacks
// the marker or the number is not 1 to count.
int NumberAfter(const TransformNode* zone, const char* marker, int count)
{
    const char* at = zone && zone->GetName() ? std::strstr(zone->GetName(), marker) : nullptr;
    if (!at)
        return 0;
    // For "zone_pillow_3" the text after the marker is "3", which gives 3; "zone_pillow_7" with a
    // count of 4 gives 0.
    const int number = ParseInt(at + std::strlen(marker));
    return number >= 1 && number <= count ? number : 0;
}

} // namespace

void qhAdvCh7_Coffeetable::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_wire1Cut = GlobalSet("ch7_wire1_off");
    m_wire2Cut = GlobalSet("ch7_wire2_off");
    m_lampsOn = GlobalSet("ch7_lamps_on");
    m_wireOn = GlobalSet("ch7_wire_on");
    Show(*this, "bg_wire_1", !m_wire1Cut);
    Show(*this, "bg_wire_2", !m_wire2Cut);

    for (int pillow = 1; pillow <= kPillowCount; ++pillow) {
        const bool moved = m_pillowMoved[pillow - 1] = SceneSet(PillowVar(pillow).c_str());
        Show(*this, PillowNode(pillow).c_str(), !moved);
        Show(*this, PillowZone(pillow).c_str(), m_lampsOn && !moved);
        // Only the covered case is handled. Under a moved pillow the piece is left as it is,
        // because showing it here could bring back one already taken.
        if (!moved && kUnderPillow[pillow - 1])
            Show(*this, kUnderPillow[pillow - 1], false);
    }
    for (int magazine = 1; magazine <= kMagazineCount; ++magazine) {
        const bool moved = m_magazineMoved[magazine - 1] = SceneSet(MagazineVar(magazine).c_str());
        // A magazine moved on an earlier visit is placed at its resting point directly, without
        // the slide that MoveMagazine plays.
        if (moved)
            if (TransformNode* node = FindNode(MagazineNode(magazine).c_str()))
                node->SetPosition(MagazinePoint(magazine));
        Show(*this, MagazineZone(magazine).c_str(), m_wireOn && !moved);
    }
    // The wire piece under magazine 4 is not hidden like those under the pillows; its tag is -1
    // until MoveMagazine(4) sets it to 1.
    if (!m_magazineMoved[3])
        SetNodeTag(*this, kUnderMagazine4, -1);

    for (const char* piece : kLampPieces)
        Unhighlight(*this, piece, false);
    for (const char* piece : kWirePieces)
        Unhighlight(*this, piece, false);
    for (const char* piece : {"item_ch7_bottle_index4_5", "item_ch7_bottle_index5_5"})
        Unhighlight(*this, piece, false);
    // The same tag holds back all wire pieces until the box is open. The piece under magazine 4 is
    // in this list too, but needs both conditions: the wire flag and the moved magazine.
    if (!m_wireOn)
        for (const char* piece : kWirePieces)
            SetNodeTag(*this, piece, -1);
    if (!m_lampsOn)
        for (const char* piece : kLampPieces)
            SetNodeTag(*this, piece, -1);

    // The loop that the elevator scene plays at 0.7, quieter here, until the last fire there is
    // out.
    if (!GlobalSet("ch7_fire2_off"))
        PlayLoopSound(*this, "ch7_fire", 0.3f);
    // Points the player at one pillow and one magazine to begin with; OnZoneClick drops each
    // highlight when its zone is clicked.
    if (m_lampsOn)
        PlainHighlight(*this, "zone_pillow_2", false);
    if (m_wireOn)
        PlainHighlight(*this, "zone_magazine_1", false);
    if (m_lampsOn || m_wireOn)
        PlainHighlight(*this, "zone_gomini_Lamp", false);
}

// Returns true even when the pillow stays put, so a blocked click goes no further.
bool qhAdvCh7_Coffeetable::MovePillow(int pillow)
{
    if (m_pillowMoved[pillow - 1])
        return true;
    // Pillow 3 lies on pillow 1, pillow 4 on pillow 2 and the piece under it.
    if (pillow == 3 && !m_pillowMoved[0])
        return true;
    // Clicked first, pillow 4 does nothing. Moving pillow 2 uncovers its lamp piece, and pillow 4
    // stays blocked until that piece is no longer visible; a missing piece node does not block it.
    if (pillow == 4) {
        const TransformNode* piece = FindNode(kUnderPillow[1]);
        if (!m_pillowMoved[1] || (piece && piece->IsVisible(false)))
            return true;
    }
    SetScene(PillowVar(pillow).c_str(), 1);
    m_pillowMoved[pillow - 1] = true;
    Animate(*this, PillowNode(pillow).c_str(), "fadeout", kPillowFade);
    // The zone goes at once, while the picture is still fading, so the pillow cannot be clicked
    // twice.
    Show(*this, PillowZone(pillow).c_str(), false);
    if (kUnderPillow[pillow - 1])
        Show(*this, kUnderPillow[pillow - 1], true);
    Sound("ch7_pillow");
    return true;
}

// Magazines have no order among themselves, unlike the pillows. The zones are shown only with the
// wire flag set, so raising the tag of the piece under magazine 4 cannot release it too early.
bool qhAdvCh7_Coffeetable::MoveMagazine(int magazine)
{
    if (m_magazineMoved[magazine - 1])
        return true;
    SetScene(MagazineVar(magazine).c_str(), 1);
    m_magazineMoved[magazine - 1] = true;
    if (TransformNode* node = FindNode(MagazineNode(magazine).c_str()))
        node->MoveToTime(MagazinePoint(magazine), kMagazineMove);
    Show(*this, MagazineZone(magazine).c_str(), false);
    if (magazine == 4)
        SetNodeTag(*this, kUnderMagazine4, 1);
    return true;
}

bool qhAdvCh7_Coffeetable::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    // No item works on the pillows or magazines, so a click with one in hand is left to the base
    // class.
    if (held)
        return qhAdventure::OnZoneClick(zone, held);
    if (m_lampsOn) {
        if (Named(zone, "zone_gomini_Lamp")) {
            Unhighlight(*this, zone);
            return qhAdventure::OnZoneClick(zone, nullptr);
        }
        if (NameHas(zone, "zone_pillow_2"))
            Unhighlight(*this, zone);
        // Zero means that the zone is no pillow, and the click goes on to the magazine test.
        if (const int pillow = NumberAfter(zone, kPillowZone, kPillowCount))
            return MovePillow(pillow);
    }
    if (m_wireOn) {
        if (NameHas(zone, "zone_magazine_1"))
            Unhighlight(*this, zone);
        if (const int magazine = NumberAfter(zone, kMagazineZone, kMagazineCount))
            return MoveMagazine(magazine);
    }
    return qhAdventure::OnZoneClick(zone, held);
}
