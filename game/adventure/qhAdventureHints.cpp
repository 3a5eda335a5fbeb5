// Hints of the search.
#include "game/adventure/qhAdventure.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Model.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhAdventureCommon.h"
#include "game/adventure/qhHint.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"

#include "platform/Rand.h"

using namespace adventure;

void qhAdventure::RefreshHighlights() { m_highlights.Refresh(); }

// ---- hints ----

void qhAdventure::ShowHint()
{
    // The objects of the groups have priority; the silhouettes get their turn in the second half,
    // when no object is left to find.
    if (CountObjectsLeft() != 0) {
        const std::vector<HOGroup>& groups = m_search.Groups();
        // Only groups that have a label can be hinted, and the group count caps the index in case
        // there are more labels than groups.
        const std::size_t shown = std::min(m_search.DisplayedCount(), groups.size());
        int unlocked = 0, activeSum = 0;
        for (std::size_t i = 0; i < shown; ++i)
            if (groups[i].active > 0 && !groups[i].locked) {
                ++unlocked;
                activeSum += groups[i].active;
            }
        // Locked groups still count towards the sum, so that a hint can
        // show what unlocks them when nothing else is left.
        int lockedActive = 0;
        for (std::size_t i = 0; i < shown; ++i)
            if (groups[i].active > 0 && groups[i].locked)
                lockedActive += groups[i].active;
        // Guards the draw below, which ends only when some shown group has active objects.
        if (activeSum + lockedActive == 0)
            return;
        std::size_t pick = 0;
        // A locked group is accepted only while unlocked is 0. With one open and two locked
        // groups, the draw repeats until it hits the open one.
        do
            pick = std::size_t(platform::Rand()) % shown;
        while (groups[pick].active <= 0 || (unlocked != 0 && groups[pick].locked));
        const HOGroup& group = groups[pick];
        int n = platform::Rand() % group.active;
        // The tag test stands before n-- so that only objects still open are counted. With n at 2,
        // two of them are passed over and the third gets the hint.
        for (TransformNode* object : group.objects)
            if (object->GetTag() > 0 && n-- == 0) {
                ShowHintAt(object, int(pick));
                return;
            }
        return;
    }
    // Taking a silhouette's object sets its tag to 0, so the list built here holds only those
    // still to be found.
    std::vector<TransformNode*> open;
    for (std::size_t index : m_search.ActiveShapes())
        if (TransformNode* object = m_search.Shapes()[index].object; object && object->GetTag() > 0)
            open.push_back(object);
    if (!open.empty())
        new qhHintParticle(open[std::size_t(platform::Rand()) % open.size()]);
}

void OnHOHintAction(PanelControl*)
{
    if (qhAdventure* scene = GetTopAdventure())
        scene->ShowHint();
}

// For an open group the hint lands on the object. For a locked one the object is ignored and each
// target that exists gets its own particle, which shows the player what to do first.
void qhAdventure::ShowHintAt(TransformNode* node, int group)
{
    if (group < 0 || std::size_t(group) >= m_search.Groups().size())
        return;
    const HOGroup& g = m_search.Groups()[std::size_t(group)];
    if (!g.locked) {
        new qhHintParticle(node);
        return;
    }
    for (TransformNode* target : g.hintTargets)
        if (target)
            new qhHintParticle(target);
}
