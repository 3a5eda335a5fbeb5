/*
 * Opens compartments one by one and hides a key in one of them. Each opened door is saved as
 * "m_key0" to "m_key5" and the key's place as "m_key", so Load can rebuild the same cupboard. The
 * place stays negative until the first door is opened, and OpenCompartment then draws it; PlaceKey
 * brings a compartment's key node in line with it.
 */
#include "game/scenes/ch1/qhAdvCh1_Cupboard.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "game/flow/qhGameData.h"
#include "game/scenes/SceneScript.h"
#include "game/scenes/ch1/Ch1Ambience.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace script;

namespace {

constexpr const char* kZonePrefix = "zone_cb_";

} // namespace

TransformNode* qhAdvCh1_Cupboard::KeyNode(int compartment) const
{
    // Every compartment picture is searched for its own key node, so the search is limited to that
    // picture; null when either is absent.
    TransformNode* picture = FindNode(FormatText("bg_%i", compartment));
    return picture ? FindNode("item_ch1_OfficeKey", picture) : nullptr;
}

void qhAdvCh1_Cupboard::PlaceKey(int compartment, bool highlight)
{
    TransformNode* key = KeyNode(compartment);
    if (!key)
        return;
    const bool here = compartment == m_keyCompartment;
    if (here && highlight)
        Highlight(*this, key, HighlightLevel::Plain);
    else
        Unhighlight(*this, key, false);
    key->SetVisible(here);
    // The tag repeats the visibility: 1 in the key's compartment, 0 in the others.
    key->SetTag(here ? 1 : 0);
}

void qhAdvCh1_Cupboard::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_keyCompartment = SceneValue("m_key");
    // A saved place past the last compartment counts as not drawn, so the next door opened draws a
    // new one.
    if (m_keyCompartment >= kCompartments)
        m_keyCompartment = -1;
    for (int i = 0; i < kCompartments; ++i) {
        m_opened[i] = SceneSet(FormatText("m_key%i", i));
        Show(*this, FormatText("bg_%i", i), m_opened[i]);
        Show(*this, FormatText("zone_cb_%i", i), !m_opened[i]);
        // No highlight on loading; only opening the key's door in OpenCompartment gives one.
        PlaceKey(i, false);
    }
    Highlight(*this, "zone_cb_5", HighlightLevel::Plain, {.unlessUsed = true});
    AddCh1Ambience(*this);
}

void qhAdvCh1_Cupboard::OpenCompartment(int i)
{
    if (i == m_keyCompartment)
        PlaceKey(i, true);
    // Must come before the draw below, which skips opened compartments and so leaves this one out.
    m_opened[i] = true;
    SetScene(FormatText("m_key%i", i), 1);
    Show(*this, FormatText("bg_%i", i), true);
    Animate(*this, FormatText("bg_%i", i), "fadein", 0.5f);
    Show(*this, FormatText("zone_cb_%i", i), false);
    // A damaged record may have every compartment open without a key one:
    // then none is drawn rather than looping for ever.
    if (m_keyCompartment < 0 && std::count(m_opened, m_opened + kCompartments, false) > 0) {
        // Draws again until a closed compartment comes up. If door 2 is the first opened, a 2 is
        // rejected and the key lands in 0, 1, 3, 4 or 5.
        int k = 0;
        do
            k = platform::Rand() % kCompartments;
        while (m_opened[k]);
        m_keyCompartment = k;
        SetScene("m_key", k);
        PlaceKey(k, false);
    }
    Sound(i == 2 || i == 3 ? "ch1_door3" : "ch1_door2");
}

bool qhAdvCh1_Cupboard::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held && NameHas(zone, kZonePrefix)) {
        const char* digit = std::strstr(zone->GetName(), kZonePrefix) + std::strlen(kZonePrefix);
        const int i = std::atoi(digit);
        if (i == 5)
            Unhighlight(*this, "zone_cb_5", true);
        // The range check comes first because i indexes m_opened; "zone_cb_3" gives 3.
        if (i >= 0 && i < kCompartments && !m_opened[i])
            OpenCompartment(i);
    }
    // The click goes on to the base class even after a door has opened.
    return qhAdventure::OnZoneClick(zone, held);
}

bool qhAdvCh1_Cupboard::PickUpItem(TransformNode* item)
{
    qhDiary::Instance()->Deactivate(3, false);
    SetGlobal("ch1_key_found", 1);
    return qhAdventure::PickUpItem(item);
}
