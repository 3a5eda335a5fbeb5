/*
 * Shows two wires and lets the scissors cut each one for a piece of wire. Load reads the cut
 * flags; OnZoneClick turns the zone into a wire number and chooses between cutting, a hint and the
 * base handling; CutWire stores the cut and gives the piece. Wire numbers run from 1 while the
 * arrays run from 0, hence the wire - 1.
 */
#include "game/scenes/ch7/qhAdvCh7_Lamp.h"

#include "engine/scene/TransformNode.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr float kWireFade = 0.2f;

// What belongs to wire 1 and wire 2.
struct WireNames {
    const char* zone;
    const char* picture;
    const char* cutFlag;
    const char* piece;
};
constexpr WireNames kWires[2] = {
    {"zone_wire1", "bg_wire1", "ch7_wire1_off", "ch7_wire_index1_5"},
    {"zone_wire2", "bg_wire2", "ch7_wire2_off", "ch7_wire_index2_5"},
};

// 1 or 2 for a wire's zone, else 0.
int WireOf(const TransformNode* zone)
{
    // Counting from 1 lets OnZoneClick use the result directly as its condition.
    for (int wire = 0; wire < 2; ++wire)
        if (Named(zone, kWires[wire].zone))
            return wire + 1;
    return 0;
}

} // namespace

void qhAdvCh7_Lamp::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_lampsOn = GlobalSet("ch7_lamps_on");
    m_wireOn = GlobalSet("ch7_wire_on");
    // Coming here with ch7_wire_on set unlocks the second table search; the entrance reads this
    // flag to offer its zone again.
    if (m_wireOn)
        SetGlobal("ch7_TableHO2_unloked", 1);
    for (int wire = 0; wire < 2; ++wire) {
        m_wireCut[wire] = GlobalSet(kWires[wire].cutFlag);
        Show(*this, kWires[wire].picture, !m_wireCut[wire]);
        Show(*this, kWires[wire].zone, !m_wireCut[wire]);
    }
    if (!GlobalSet("ch7_fire2_off"))
        PlayLoopSound(*this, "ch7_fire", 0.3f);
}

bool qhAdvCh7_Lamp::CutWire(int wire, TransformNode* zone)
{
    const WireNames& names = kWires[wire - 1];
    SetGlobal(names.cutFlag, 1);
    m_wireCut[wire - 1] = true;
    zone->SetVisible(false);
    Unhighlight(*this, zone);
    Sound("ch3_cut");
    Animate(*this, names.picture, "fadeout", kWireFade);
    // The cut is recorded above, so the second cut finds both true and lets the scissors go; after
    // the first they stay in hand for the other wire.
    if (m_wireCut[0] && m_wireCut[1])
        ReleaseHeldItem(false);
    GiveItemFromNode(names.piece, zone, 1.0f);
    return true;
}

bool qhAdvCh7_Lamp::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (const int wire = WireOf(zone)) {
        if (Named(held, "ch7_scissors") && !m_wireCut[wire - 1])
            return CutWire(wire, zone);
        if (!held && m_wireOn && !(m_wireCut[0] && m_wireCut[1])) {
            NeedItem("ch7_scissors");
            ShowMessage("$ID_CH7_Lamp_Wire");
            return true;
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
