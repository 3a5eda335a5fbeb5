/*
 * Runs a puzzle of five letters that each cycle through three symbols until all match a fixed
 * answer. SetLetter is the one place that changes what a letter shows: it updates the nodes,
 * m_symbol, m_right and the saved scene value together. Load replays the saved choices through it,
 * and OnZoneClick advances one letter at a time. Both then call CheckSolved, which on success
 * starts a chain of two delayed calls, ShowSolvedPanel and ReturnToGuard, that leaves the scene.
 */
#include "game/scenes/ch6/qhAdvCh3_BloodMG.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"
#include "game/scenes/SceneScript.h"

#include <algorithm>

using namespace script;

const char* const kBloodLetterSymbols[qhAdvCh3_BloodMG::kLetters][qhAdvCh3_BloodMG::kSymbols] = {
    {"1_B", "2_C", "3_D"}, {"1_R", "2_A", "3_L"}, {"1_E", "2_D", "3_O"},
    {"1_A", "2_O", "3_S"}, {"1_D", "2_S", "3_E"},
};
// The answers sit at indexes 0, 2, 2, 1 and 0, so from all letters at 0 the middle three need two,
// two and one clicks.
const char* const kBloodLetterAnswers[qhAdvCh3_BloodMG::kLetters] = {"1_B", "3_L", "3_O", "2_O", "1_D"};

namespace {

// The panel comes at 0.5 s and the return at 0.5 + 1.5 = 2.0 s, so the 2.1 s block covers the
// whole wait.
constexpr float kSolvedPanelDelay = 0.5f;
constexpr float kReturnDelay = 1.5f;
constexpr float kSolvedBlockTime = 2.1f;

// The letter a zone "zone_lN" stands for, or -1.
int LetterOf(const TransformNode* zone)
{
    const char* name = zone->GetName();
    // The digit sits at index 6, so "zone_l4" gives 4; "zone_l5" passes the digit test but is past
    // the last letter and gives -1.
    if (zone->GetNameLength() < 7 || name[6] < '0' || name[6] > '9')
        return -1;
    const int letter = name[6] - '0';
    return letter < qhAdvCh3_BloodMG::kLetters ? letter : -1;
}

} // namespace

void qhAdvCh3_BloodMG::Load(const char* name, int chapter, const char* previousName, int previousChapter)
{
    qhAdventure::Load(name, chapter, previousName, previousChapter);
    RandomizeOverlayPhases(*this);
    m_translated = GlobalSet("ch6_Blood_Translated");
    Show(*this, "bg_list", m_translated);
    for (int letter = 0; letter < kLetters; ++letter) {
        const int stored = SceneValue(FormatText("m_letter%i", letter));
        // With m_symbol already equal to the choice and a negative fade time, SetLetter shows the
        // stored symbol at once, with no fade.
        m_symbol[letter] = stored;
        SetLetter(letter, stored, -1.0f);
    }
    // Letters saved in the solved state start the ending from here, without a click.
    CheckSolved();
}

void qhAdvCh3_BloodMG::SetLetter(int letter, int choice, float fadeTime)
{
    if (letter < 0 || letter >= kLetters)
        return;
    // This is also the wrap for clicks: after symbol 2 the caller passes 3, which becomes 0.
    if (choice < 0 || choice >= kSymbols)
        choice = 0;
    TransformNode* control = FindNode(FormatText("letter_%i", letter));
    TransformNode* symbols[kSymbols] = {};
    for (int k = 0; k < kSymbols; ++k)
        symbols[k] = control ? FindNode(kBloodLetterSymbols[letter][k], control) : nullptr;
    const int previous = m_symbol[letter];
    for (int k = 0; k < kSymbols; ++k) {
        if (!symbols[k] || k == choice)
            continue;
        if (k == previous && fadeTime > 0.0f) {
            symbols[k]->SetVisible(true);
            symbols[k]->PlayAnimation("fadeout", fadeTime);
        } else {
            symbols[k]->SetVisible(false);
        }
    }
    // The chosen symbol comes last, so the one shown before (the same one,
    // on a load) cannot hide it again.
    if (TransformNode* chosen = symbols[choice]) {
        chosen->SetVisible(true);
        if (fadeTime > 0.0f)
            chosen->PlayAnimation("fadeins", fadeTime);
    }
    m_symbol[letter] = choice;
    m_right[letter] = SafeStrCmp(kBloodLetterSymbols[letter][choice], kBloodLetterAnswers[letter]) == 0;
    SetScene(FormatText("m_letter%i", letter), choice);
}

bool qhAdvCh3_BloodMG::CheckSolved()
{
    if (!std::all_of(std::begin(m_right), std::end(m_right), [](bool right) { return right; }))
        return false;
    qhGameManager* game = qhGameManager::Instance();
    game->AddDelayedCall(kSolvedPanelDelay, 0, Callback::Member<&qhAdvCh3_BloodMG::ShowSolvedPanel>(this));
    game->BlockInput(kSolvedBlockTime);
    BlockInputFor(kSolvedBlockTime);
    SetGlobal("ch6_vampire_puzzle_complete", 1);
    Animate(*this, "bg_list", "fadeout", 0.5f);
    return true;
}

void qhAdvCh3_BloodMG::ShowSolvedPanel(CallbackArg)
{
    qhGameManager::Instance()->AddDelayedCall(kReturnDelay, 0, Callback::Member<&qhAdvCh3_BloodMG::ReturnToGuard>(this));
    PanelManager::Instance()->AddPanel("Main_ch6_puzzle-base-mini-game", nullptr);
}

void qhAdvCh3_BloodMG::ReturnToGuard(CallbackArg)
{
    // Releases the game's block, which still has about 0.1 s to run, before the switch.
    qhGameManager::Instance()->UnblockInput();
    qhGameManager::Instance()->StartAdventure("VampireGuard", GetChapter(), true);
}

bool qhAdvCh3_BloodMG::OnZoneClick(TransformNode* zone, TransformNode* held)
{
    if (!held) {
        if (NameHas(zone, "zone_text") && !m_translated) {
            ShowRemark("$ID_CH6_Blood_Text_click", 3, true);
            return true;
        }
        if (NameHas(zone, "zone_l")) {
            if (!m_translated) {
                ShowMessage("$ID_CH6_Blood_Before_Translate");
                return true;
            }
            const int letter = LetterOf(zone);
            if (letter >= 0) {
                Unhighlight(*this, zone);
                SetLetter(letter, m_symbol[letter] + 1, 0.5f);
                CheckSolved();
                return true;
            }
            Out_log("BloodMG: %s names no letter", zone->GetName());
        }
    }
    return qhAdventure::OnZoneClick(zone, held);
}
