/*
 * Completes one clue when both the brush and the paints are found, in either order. The brush flag
 * is only read here, so a pair completed by the brush is noticed in Load and one completed by the
 * paints in PickUpItem. A scene variable limits the opening dialogue to the first visit.
 */
#include "game/scenes/ch5/qhAdvCh5_Hall.h"

#include "game/adventure/qhDiary.h"
#include "game/scenes/SceneScript.h"

using namespace script;

namespace {

constexpr int kHallClue = 0;
constexpr int kPaintClue = 5;

} // namespace

void qhAdvCh5_Hall::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_brushFound = GlobalSet("ch5_brush_finded");
    m_coloursFound = GlobalSet("ch5_colors_finded");
    if (m_brushFound && m_coloursFound)
        ClueDoneUnseen(kPaintClue);
    const bool firstVisit = !SceneSet("bnot_first");
    // Set just before the test, so only the finished flag can hide the table's zone.
    SetGlobal("ch5_TableHO1_unloked", 1);
    if (GlobalSet("ch5_TableHO1_finished") || !GlobalSet("ch5_TableHO1_unloked"))
        Show(*this, "zone_goto_TableHO", false);
    else
        StrongHighlight(*this, "zone_goto_TableHO");
    if (firstVisit) {
        SetScene("bnot_first", 1);
        StartTutorial("dialog_ch5_0");
    }
}

void qhAdvCh5_Hall::Activate()
{
    qhAdventure::Activate();
    ClueActivated(kHallClue);
}

bool qhAdvCh5_Hall::PickUpItem(TransformNode* item)
{
    if (Named(item, "item_ch5colors")) {
        m_coloursFound = true;
        SetGlobal("ch5_colors_finded", 1);
        if (m_brushFound)
            ClueDoneUnseen(kPaintClue);
    }
    return qhAdventure::PickUpItem(item);
}
