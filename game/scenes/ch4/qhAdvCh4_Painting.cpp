/*
 * Picks which extra birds the painting shows and stores the choice in scene flags, so that a
 * return visit shows the same birds. The count comes from the global value drawn in the office.
 */
#include "game/scenes/ch4/qhAdvCh4_Painting.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneScript.h"
#include "platform/Rand.h"

#include <algorithm>

using namespace script;

void qhAdvCh4_Painting::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    m_birds = GlobalValue("ch4_birds");
    bool anyShown = false;
    for (int i = 0; i < kExtraBirds; ++i) {
        m_birdShown[i] = SceneSet(FormatText("m_bird_%i", i));
        anyShown = anyShown || m_birdShown[i];
    }
    if (!anyShown) {
        // Never more draws than free places: a count outside 4 to 8 must not
        // make the draw loop forever.
        const int extra = std::clamp(m_birds - kExtraBirds, 0, kExtraBirds);
        for (int n = 0; n < extra; ++n) {
            int r = platform::Rand() % kExtraBirds;
            // A taken place is drawn again, so the chosen places all differ: a count of 7 gives 7
            // - 4 = 3 places.
            while (m_birdShown[r])
                r = platform::Rand() % kExtraBirds;
            m_birdShown[r] = true;
        }
    }
    for (int i = 0; i < kExtraBirds; ++i) {
        Show(*this, FormatText("bg_Duk_0%i", i), m_birdShown[i]);
        SetScene(FormatText("m_bird_%i", i), m_birdShown[i] ? 1 : 0);
    }
}
