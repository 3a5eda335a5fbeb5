// The sample game's diary against the code that drives it: every clue a
// scene or minigame of a chapter activates or finishes must have its line on
// a clue page of the diary chapter that chapter maps to, with a text.
//
// The clue numbers come from a scan of the sources: scenes and minigames
// reach the diary only through the script's ClueActivated, ClueDone and
// ClueDoneUnseen and through qhDiary's Activate and Deactivate. Each call's
// number is read from a literal, from a "constexpr int" of its file or from
// the list of the loop around it; a call the scan cannot read fails the test,
// so a new kind of call cannot slip past it. The lines are looked up by the
// diary's own page building on the panel of the generated document.
#include "engine/core/SignalManager.h"
#include "engine/resources/Localisation.h"
#include "engine/resources/XmlText.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/adventure/qhDiary.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ClueUse {
    int chapter; // the game chapter
    int clue;
    std::string where;
};

std::string ReadText(const fs::path& path)
{
    const test_support::Bytes bytes = test_support::ReadFileBytes(path.string());
    return std::string(bytes.begin(), bytes.end());
}

// The chapters the minigames are played in (each is opened from one scene).
const std::map<std::string, int> kMinigameChapters = {
    {"qhPaperCracked.cpp", 1},
    {"qhPuzzleCircle.cpp", 5},
    {"qhMuseumCorridor.cpp", 5},
    {"qhMuseumEntrance.cpp", 5},
    {"qhTemplePrison.cpp", 6},
    {"qhLamps.cpp", 7},
};

// The clue numbers of the calls in one source file; a call whose number
// cannot be read is a failure.
void ScanFile(const fs::path& file, int chapter, std::vector<ClueUse>& uses)
{
    static const std::regex call(
        R"((?:\bClueActivated|\bClueDone|\bClueDoneUnseen|qhDiary::Instance\(\)->(?:Activate|Deactivate))\(\s*(\w+))");
    const std::string text = ReadText(file);
    const std::string name = file.filename().string();
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::string arg = (*it)[1];
        const std::string where = name + ": " + it->str();
        if (std::isdigit(static_cast<unsigned char>(arg[0]))) {
            uses.push_back({chapter, std::stoi(arg), where});
            continue;
        }
        std::smatch m;
        const std::regex constant("constexpr int " + arg + R"( = (\d+);)");
        const std::regex loop(R"(for \(int )" + arg + R"( : \{([\d, ]+)\}\))");
        if (std::regex_search(text, m, constant)) {
            uses.push_back({chapter, std::stoi(m[1]), where});
        } else if (std::regex_search(text, m, loop)) {
            const std::string list = m[1];
            static const std::regex number(R"(\d+)");
            for (std::sregex_iterator n(list.begin(), list.end(), number), none; n != none; ++n)
                uses.push_back({chapter, std::stoi(n->str()), where});
        } else {
            ADD_FAILURE() << where << ": the scan cannot read the clue number";
        }
    }
}

std::vector<ClueUse> ClueUses()
{
    std::vector<ClueUse> uses;
    const fs::path game = fs::path(QH_SOURCE_DIR) / "game";
    for (int chapter = 1; chapter <= 7; ++chapter)
        for (const fs::directory_entry& e : fs::directory_iterator(game / "scenes" / ("ch" + std::to_string(chapter))))
            if (e.path().extension() == ".cpp")
                ScanFile(e.path(), chapter, uses);
    for (const fs::directory_entry& e : fs::directory_iterator(game / "minigames")) {
        if (e.path().extension() != ".cpp")
            continue;
        const auto known = kMinigameChapters.find(e.path().filename().string());
        std::vector<ClueUse> found;
        ScanFile(e.path(), known == kMinigameChapters.end() ? 0 : known->second, found);
        if (!found.empty() && known == kMinigameChapters.end())
            ADD_FAILURE() << e.path().filename() << " sets clues; give its chapter in kMinigameChapters";
        uses.insert(uses.end(), found.begin(), found.end());
    }
    return uses;
}

struct SampleDiary : ::testing::Test {
    PaneObject* panel = nullptr;
    std::map<const TransformNode*, std::string> texts; // a line's text id

    void SetUp() override
    {
        SignalManager::Instance();
        AnimationManager::Instance();
        qhDiary::Destroy();
    }
    void TearDown() override
    {
        if (panel)
            panel->Release();
        qhDiary::Destroy();
    }
    static qhDiaryNS& State() { return qhDiary::Instance()->GetState(); }

    void Build(const TiXmlElement* element, TransformNode* parent)
    {
        for (const TiXmlElement* e = element->FirstChildElement("PanelControl"); e;
             e = e->NextSiblingElement("PanelControl")) {
            auto* node = new PanelControlButton();
            node->SetName(e->Attribute("name") ? e->Attribute("name") : "");
            node->AttachTo(parent, false);
            if (const TiXmlElement* text = e->FirstChildElement("Text"); text && text->Attribute("text"))
                texts[node] = text->Attribute("text");
            Build(e, node);
        }
    }
    // The "Diary" panel of the generated document, its controls as nodes.
    void LoadDiary()
    {
        const fs::path sample = fs::path(QH_BINARY_DIR) / "sample" / "Data";
        const std::string xml = ReadText(sample / "Gen" / "panels.xml");
        ASSERT_FALSE(xml.empty()) << "the build writes the sample data below " << sample;
        TiXmlDocument doc;
        ASSERT_TRUE(ParseXmlText(doc, xml.c_str(), xml.size(), "panels.xml"));
        const TiXmlElement* diary = nullptr;
        for (const TiXmlElement* p = doc.RootElement()->FirstChildElement("Panel"); p && !diary;
             p = p->NextSiblingElement("Panel"))
            if (p->Attribute("name") && std::string(p->Attribute("name")) == "Diary")
                diary = p;
        ASSERT_NE(diary, nullptr);
        panel = PaneObject::Create(nullptr);
        panel->SetName("Diary");
        Build(diary, panel);
        ASSERT_TRUE(Localisation::Instance()->LoadLocalisation((sample / "EN" / "texts.txt").string().c_str()));
    }
};

TEST_F(SampleDiary, EveryClueOfTheScenesHasItsLineInItsChapter)
{
    const std::vector<ClueUse> uses = ClueUses();
    ASSERT_FALSE(uses.empty());
    ASSERT_NO_FATAL_FAILURE(LoadDiary());
    std::set<int> chapters;
    for (const ClueUse& use : uses) {
        chapters.insert(use.chapter);
        SCOPED_TRACE(use.where);
        qhDiary::Instance()->Reset();
        qhDiary::Instance()->SetChapter(use.chapter);
        qhDiary::Instance()->Deactivate(use.clue, true); // shown, struck through
        State().Bind(panel);
        State().BuildCluePages();
        const int diaryChapter = DiaryChapterOf(use.chapter);
        TransformNode* chapter =
            panel->FindChild("clues_open")->FindChild(("ch" + std::to_string(diaryChapter)).c_str());
        if (!chapter) {
            ADD_FAILURE() << "no clue pages of diary chapter " << diaryChapter;
            continue;
        }
        const TransformNode* line = nullptr;
        for (TransformNode* page = chapter->GetFirstChild(); page && !line; page = page->GetNextSibling())
            if (TransformNode* l = page->FindChild(("cl_" + std::to_string(use.clue)).c_str());
                l && l->GetTag() == 1) { // the diary shows it
                line = l;
                State().ShowCluePage(std::stoi(page->GetNameFrom(2)));
                EXPECT_TRUE(page->IsVisible(false)) << page->GetName() << " is past the last page";
            }
        if (!line) {
            ADD_FAILURE() << "clue " << use.clue << " of game chapter " << use.chapter
                          << " has no line in diary chapter " << diaryChapter;
            continue;
        }
        const std::string& text = texts[line];
        EXPECT_TRUE(text.size() > 1 && text[0] == '$' && Localisation::Instance()->HasLocalisedText(text.c_str() + 1))
            << "line " << line->GetName() << " shows \"" << text << "\"";
    }
    EXPECT_EQ(chapters, (std::set<int>{1, 2, 3, 4, 5, 6, 7})); // the scan reached every chapter
}

} // namespace
