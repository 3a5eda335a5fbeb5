/*
 * Reacts to the creation, animation end and buttons of the start panels, mostly by adding or
 * closing other panels by name. The main menu starts with "Main_start_begin", which
 * MainMenuAnimCompleted replaces with "Main_start_cicle"; closing the intro runs the menu's
 * creation steps again. On a logo, the end of the fader's animation asks the application for the
 * next logo, and a click moves the fader close to that end instead of switching directly.
 */
#include "game/flow/qhStartPanels.h"

#include "engine/app/Application.h"
#include "engine/resources/Profile.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/IAnimation.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ParticleManager.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/qhGameManager.h"

#include <cctype>
#include <cstring>

namespace {

constexpr float kLogoSkipPoint = 0.85f;
constexpr float kLogoBubblesPrewarm = 7.0f;
constexpr float kLoadFadeTime = 1.0f;
// Node colours set as one whole ARGB value.
constexpr int kWholeColor = 3;

// The "house" under the loading screen's "progress" node fades in to white.
class LoadFadein : public IAnimation {
public:
    void Apply(float progress, TransformNode* node) override
    {
        TransformNode* house = node ? FindNodeByPath(node, "house") : nullptr;
        if (!house)
            return;
        // Progress becomes the alpha byte above a fixed white: 0.5 gives 127.5, cut to 127, and
        // the colour 0x7FFFFFFF.
        const auto alpha = static_cast<std::uint32_t>(progress * 255.0f) & 0xFF;
        house->SetColor((alpha << 24) | 0x00FFFFFF, kWholeColor);
    }
};

// The logo's fader has run out: it goes and the next logo shows.
void OnLogoFaded(CallbackArg node)
{
    if (auto* fader = FromCallbackArg<TransformNode*>(node))
        fader->Release();
    if (Application* app = Application::GetInstance())
        app->NextLogo();
}

PanelManager* Panels() { return PanelManager::Instance(); }

} // namespace

void SetNodeText(TransformNode* node, const char* text)
{
    if (auto* model = dynamic_cast<Model*>(node))
        model->SetText(text);
}

void MainMenuPanelCreated(PaneObject*)
{
    Panels()->AddPanel("Main_MM", nullptr);
    Panels()->AddPanel("Main_start_begin", nullptr);
    PlaceHelpButtons();
    const char* player = Profile::Exists() ? Profile::Instance()->GetCurrentName() : nullptr;
    // Without a current player the profile panel is not added at all.
    if (!player)
        return;
    if (PaneObject* profile = Panels()->AddPanel("Main_profile", nullptr))
        SetNodeText(Find<TransformNode>(profile, "2_player_text2"), player);
}

void MainMenuAnimCompleted(PaneObject*)
{
    if (PaneObject* begin = Panels()->FindPanel("Main_start_begin"))
        begin->Release();
    Panels()->AddPanel("Main_start_cicle", nullptr);
}

void OnStartAnimCompleted(PaneObject* panel)
{
    if (panel)
        panel->Close(true, true);
    Panels()->AddPanel("Main_start_cicle", nullptr);
}

void PlaceHelpButtons()
{
    auto* buttons = Find<PanelControl>(TransformNode::GetRoot(), "AddHelpButtons");
    if (!buttons)
        return;
    // With no game manager, debug counts as off and the buttons go to y = -600.
    const bool debug = qhGameManager::Exists() && qhGameManager::Instance()->IsDebug();
    buttons->SetPosition(math::vector2(0.0f, debug ? 0.0f : -600.0f));
}

void CloseIntroToMainMenu(PanelControl*)
{
    PaneObject* intro = Panels()->FindPanel("Intro");
    if (!intro)
        return;
    intro->Close(true, true);
    // The argument may be null here, since MainMenuPanelCreated does not use it.
    MainMenuPanelCreated(Panels()->FindPanel("MainMenu"));
}

void LogoPanelCreated(PaneObject* panel)
{
    if (!panel)
        return;
    if (ParticleEmitter* bubbles = ParticleManager::Instance()->CreateEmitter(panel, "bbl_dwr", 400.0f, 650.0f))
        bubbles->Prewarm(kLogoBubblesPrewarm);
    TransformNode* fader = Find<TransformNode>(panel, "logo_fader");
    if (!fader)
        return;
    // OnLogoFaded is hooked to the fader's own animator; without one, no end callback is set.
    if (Animator* animator = AnimationManager::Instance()->FindAnimator(fader)) {
        Callback end;
        end.SetFunction(&OnLogoFaded);
        animator->SetEndCallback(end);
    }
}

void LogoAction(PanelControl* control)
{
    PaneObject* panel = control ? control->GetPane() : nullptr;
    // Clicks past 85% of the panel's duration are ignored. An earlier click sets the fader to 85%
    // of its own duration, 3.4 for a duration of 4, so the rest of the fade still plays and its
    // end callback brings the next logo.
    if (!panel || panel->GetTime() > kLogoSkipPoint * panel->GetDuration())
        return;
    if (TransformNode* fader = Find<TransformNode>(panel, "logo_fader"))
        fader->SetTime(kLogoSkipPoint * fader->GetDuration());
    control->SetEnabled(false);
}

void LoadPanelCreated(PaneObject* panel)
{
    TransformNode* progress = panel ? Find<TransformNode>(panel, "progress") : nullptr;
    if (progress)
        progress->PlayAnimationObj(new LoadFadein(), kLoadFadeTime);
}

// Reads a one-digit chapter from the third character and the scene name from the fifth on:
// "ho3_attic" gives chapter 3 and "attic". The fourth character is skipped unchecked. The scene
// points into controlName, so it lasts no longer than that string; on failure both outputs stay
// untouched.
bool ParseTestSceneName(const char* controlName, int& chapter, const char*& scene)
{
    if (!controlName || std::strlen(controlName) < 5 || !std::isdigit(static_cast<unsigned char>(controlName[2])))
        return false;
    chapter = controlName[2] - '0';
    scene = controlName + 4;
    return true;
}

void TestHOAction(PanelControl* control)
{
    // The pause is lifted even if the control's name does not parse and no scene starts.
    SetGlobalPause(false);
    int chapter = 0;
    const char* scene = nullptr;
    if (control && ParseTestSceneName(control->GetName(), chapter, scene))
        qhGameManager::Instance()->StartAdventure(scene, chapter, true);
}
