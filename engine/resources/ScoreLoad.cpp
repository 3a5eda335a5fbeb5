// The preset score document: "Scores" holds "Score" elements, each a default
// entry {prefix = table name, name, score} of the current common data.

#include "engine/resources/Loader.h"
#include "engine/resources/Profile.h"
#include "engine/resources/ProfileCommon.h"
#include "engine/resources/ProfileScores.h"
#include "engine/resources/ResourcesRegistration.h"

namespace {

class ScoresLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ScoresLoad(); }
    void Load(ILoadable*, IElementLoad&) override {}
};

class ScoreLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ScoreLoad(); }
    void Load(ILoadable*, IElementLoad& element) override
    {
        ProfileCommon* common = Profile::Exists() ? Profile::Instance()->GetCommon() : nullptr;
        ProfileScores* scores = common ? common->GetScores() : nullptr;
        if (!scores)
            return;
        scores->AddPreset(element.Attribute("prefix").GetStdString(), element.Attribute("name").GetStdString(),
                          element.Attribute("score").GetInt());
    }
};

} // namespace

void RegisterScoreLoaders()
{
    RegisterLoader("Scores", &ScoresLoad::Create);
    RegisterLoader("Score", &ScoreLoad::Create);
}
