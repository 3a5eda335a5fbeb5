/*
 * Holds the life cycle of an adventure scene and the small helpers its other sources share. Load
 * opens the scene's panels and sorts the controls by name into labels, zones, items, shapes, parts
 * and search candidates, setting their tags from the saved scene variables. While the scene runs,
 * the tags carry the state; Leave writes them back in the encoding that ClassifyNode reads, so the
 * two must change together. Resume selects the scene's variables and bar again, and the tutorials
 * the scene has shown are remembered by name and deactivated on leaving.
 */
#include "game/adventure/qhAdventure.h"

#include "engine/app/Functors.h"
#include "platform/System.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/TraceScope.h"
#include "engine/render/Gfx.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/SceneNodeLink.h"
#include "engine/scene/SpriteAnim.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/Tutorial.h"
#include "game/adventure/qhAdventureCommon.h"
#include "game/flow/qhGameData.h"
#include "game/flow/qhGameManager.h"
#include "game/flow/qhLevelStack.h"

#include "platform/Rand.h"

#include <cstring>

// ---- helpers shared by the scene's sources ----

namespace adventure {

bool NameContains(const TransformNode* node, const char* text)
{
    return node && node->GetName() && std::strstr(node->GetName(), text) != nullptr;
}

bool ParentIsControl(const TransformNode* node)
{
    return node && dynamic_cast<PanelControl*>(node->GetParent()) != nullptr;
}

// A node that is not a Model counts as not hit, and so does null.
bool IsUnderMouse(TransformNode* node, const math::vector2& mouse)
{
    auto* model = dynamic_cast<Model*>(node);
    return model && model->HitTest(mouse);
}

math::vector2 NamedPoint(const TransformNode* node, const char* name)
{
    if (!node)
        return {};
    PositionTableRef table;
    node->GetPositions(table);
    return table.GetPoint(name);
}

// Falls back to the scene root when there is no Gfx, no overlay or no node linked to the overlay.
TransformNode* OverlayNode()
{
    if (Gfx::Exists() && Gfx::Instance()->GetOverlay())
        if (TransformNode* node = SceneNodeLink::NodeOf(Gfx::Instance()->GetOverlay()))
            return node;
    return TransformNode::GetRoot();
}

void ShowSystemCursor(bool show)
{
    if (!Gfx::Exists())
        return;
    if (show)
        Gfx::Instance()->ShowCursor();
    else
        Gfx::Instance()->HideCursor();
}

void RequestCursor(int index) { qhGameManager::Instance()->SetCursor(index); }

// The result is at least 0 and below 1, in steps of 1/modulo: a random 2345 with modulo 1000 gives
// 0.345. The modulo must be positive.
float RandomFraction(int modulo) { return float(platform::Rand() % modulo) / float(modulo); }

} // namespace adventure

using namespace adventure;

qhAdventure* GetTopAdventure() { return dynamic_cast<qhAdventure*>(qhLevelStack::Instance()->GetTopLevel()); }

bool CountDownTimer(float& timer, float dt)
{
    if (timer < 0.0f)
        return false;
    timer -= dt;
    return timer < 0.0f;
}

qhAdventure::qhAdventure() = default;

qhAdventure::~qhAdventure()
{
    // The manager may already be gone at shutdown. While it exists, its delayed calls for this
    // scene must go, or they would reach a destroyed object.
    if (qhGameManager::Exists())
        qhGameManager::Instance()->RemoveDelayedCalls(this);
}

// ---- loading ----

void qhAdventure::Load(const char* name, int chapter, const char*, int)
{
    TraceScope scope("qhAdventure::Load");
    qhGameManager::Instance()->PlayNextTune();
    SetName(name);
    SetChapter(chapter);
    platform::DebugOutput(FormatText("Scene:ch%i_%s\n", chapter, m_name.c_str()));
    // Must come before the first GetSceneVar, here and in ClassifyNode, so that the values are
    // read from this scene's record.
    SelectScene(m_name.c_str(), m_chapter);
    m_stage = GetSceneVar("$m_stage");

    PanelManager* panels = PanelManager::Instance();
    m_panel = panels->AddPanel(FormatText("ch%i_%s", chapter, m_name.c_str()), this);
    m_overlayPanel = panels->AddPanel(FormatText("Main_ch%i_%s", chapter, m_name.c_str()), nullptr);
    // Set before the controls are classified, because ClassifyNode attaches the labels to this
    // bar.
    SetBarPanel(panels->FindPanel("Inventory"));

    if (PaneObject* panel = m_panel.Get()) {
        // Activation waits until the whole panel is classified, since an object can come before
        // its "Shape_" silhouette in the panel.
        std::vector<TransformNode*> shapesToActivate;
        for (PanelControl* control : Collect<PanelControl>(panel, "*", true))
            ClassifyNode(control, shapesToActivate);
        for (TransformNode* object : shapesToActivate)
            ActivateShape(object);
    } else {
        Out_log("qhAdventure::Load: no scene panel ch%i_%s", chapter, m_name.c_str());
    }
    ResetCursor();
}

// The first matching name decides, so the order of the tests matters: a name holding both "zone_"
// and "item_" becomes a zone. Controls nested in another control that match no name get no role.
void qhAdventure::ClassifyNode(PanelControl* control, std::vector<TransformNode*>& shapesToActivate)
{
    if (NameContains(control, "label_")) {
        m_search.AddLabel(control);
        if (SpriteText* text = control->GetTextSprite())
            text->SetFlags(3);
        control->SetDepth(100, true, false);
        control->SetVisible(false);
        if (PaneObject* bar = GetBarPanel())
            control->AttachTo(bar, false);
    } else if (NameContains(control, "zone_")) {
        m_zones.push_back(control);
        control->SetColor(0x00FFFFFF, 3);
        control->SetVisibilityRoot(true);
    } else if (NameContains(control, "item_")) {
        m_items.push_back(control);
        const int value = GetSceneVar(control->GetName());
        // A negative value, meaning nothing usable is saved, is treated like 1, so the item starts
        // visible with tag 1. Values above 1 keep their tag but hide the item.
        if (value < 0 || value == 1) {
            control->SetTag(1);
            m_highlights.Add(control, HighlightLevel::Plain);
        } else if (value == 0) {
            control->SetTag(0);
            m_highlights.Add(control, HighlightLevel::Plain);
        } else {
            control->SetTag(value);
            control->SetVisible(false);
        }
    } else if (NameContains(control, "Shape_")) {
        RegisterShape(control);
    } else if (NameContains(control, "bg_") || NameContains(control, "shadow_")) {
        // background and shadows: left as the document has them
    } else if (NameContains(control, "_Parts")) {
        m_search.AddPart(control);
        RegisterPart(control, 0);
    } else if (!ParentIsControl(control)) {
        m_search.AddCandidate(control);
        // Negative leaves the object a plain candidate with tag -1, and 0 hides it. Values 1 to 10
        // put it back into a search under that tag; above 10 it belongs to the silhouettes, with
        // 10 added to its tag, so 13 gives tag 3.
        const int value = GetSceneVar(control->GetName());
        if (value < 0) {
            control->SetTag(-1);
            return;
        }
        ShowShadows(control, false);
        if (value == 0) {
            control->SetTag(0);
            control->SetVisible(false);
        } else if (value <= 10) {
            control->SetTag(value);
            control->SetVisible(true);
            RegisterHOObject(control);
        } else {
            control->SetTag(value - 10);
            control->SetVisible(true);
            shapesToActivate.push_back(control);
        }
    }
}

// ---- leaving and coming back ----

void qhAdventure::Leave()
{
    TraceScope scope("qhAdventure::Leave");
    const SceneRecordScope own(m_name.c_str(), m_chapter);
    SetSceneVar("$m_stage", m_stage);
    // With groups present but no label on display, the groups are reset first, so that the tags
    // saved below are the reset ones.
    if (m_search.DisplayedCount() == 0 && !m_search.Groups().empty())
        ResetGroupStates();
    // A negative tag is saved as 0, because ClassifyNode would take a negative value for an object
    // with no saved state and leave it visible.
    for (const HOGroup& group : m_search.Groups())
        for (TransformNode* object : group.objects)
            SetSceneVar(object->GetName(), object->GetTag() < 0 ? 0 : object->GetTag());
    for (TransformNode* item : m_items)
        SetSceneVar(item->GetName(), item->GetTag());
    for (std::size_t index : m_search.ActiveShapes()) {
        TransformNode* object = m_search.Shapes()[index].object;
        if (!object)
            continue;
        const int state = object->GetTag();
        // The counterpart of the split in ClassifyNode: tag 3 is saved as 13, while 0 and negative
        // tags go out unchanged.
        SetSceneVar(object->GetName(), state < 1 ? state : state + 10);
    }
    m_sounds.StopLoops();
    ShowBlackScreen(false, false);
    DropTutorials();
    RequestCursor(0);
}

void qhAdventure::Resume()
{
    PanelManager* panels = PanelManager::Instance();
    // The bar depends on the mode the scene was left in: a running search or silhouette mode needs
    // "Gameplay" instead of "Inventory".
    SetBarPanel(panels->FindPanel(m_hoMode || m_shapeMode ? "Gameplay" : "Inventory"));
    SelectScene(m_name.c_str(), m_chapter);
    RefreshHighlights();
    ResetCursor();
    m_missCounter = 0.0f;
}

void qhAdventure::Activate()
{
    BlockInputFor(0.4f);
    qhLevel::Activate();
    m_highlights.ShowAll(true);
}

void qhAdventure::RunPendingChange(bool blocked)
{
    if (blocked || m_pendingScene.empty())
        return;
    // Copied and cleared before the call, so the change cannot run twice and the name does not
    // depend on a member that the scene switch may affect.
    const std::string scene = m_pendingScene;
    m_pendingScene.clear();
    qhGameManager::Instance()->StartAdventure(scene.c_str(), m_chapter, true);
}

void qhAdventure::SetBarPanel(PaneObject* panel)
{
    qhLevel::SetBarPanel(panel);
    // The two backgrounds are controls of the bar, so they have to be looked up again whenever the
    // bar changes.
    BindBarBackgrounds();
}

void qhAdventure::BindBarBackgrounds()
{
    PaneObject* bar = GetBarPanel();
    m_gameplayBackground = bar ? Find<PanelControl>(bar, "gameplay_bgr") : nullptr;
    m_searchBackground = bar ? Find<PanelControl>(bar, "HO_bgr") : nullptr;
}

PanelControl* qhAdventure::FindNode(const char* pattern, TransformNode* root) const
{
    return Find<PanelControl>(root ? root : static_cast<TransformNode*>(GetPanel()), pattern);
}

void qhAdventure::RandomizeAnimPhase(TransformNode* root, const char* pattern)
{
    if (!root)
        return;
    // Starting each animation at its own fraction from 0 to 0.999 keeps copies of the same one
    // from moving in step.
    for (PanelControl* control : Collect<PanelControl>(root, pattern, true))
        for (int i = 0; i < control->GetSpriteCount(); ++i)
            if (auto* anim = dynamic_cast<SpriteAnim*>(control->GetSprite(i)))
                anim->SetTime(RandomFraction(1000));
}

// ---- tutorials ----

void qhAdventure::ShowTutorial(const char* name)
{
    TutorialManager* tutorials = TutorialManager::Instance();
    // An active tutorial is left alone, so it is not sent back to its start and its name is not
    // listed again.
    if (Tutorial* tutorial = tutorials->Find(name); tutorial && tutorial->IsActive())
        return;
    tutorials->ActivateAndNotify(name);
    // Listed whatever ActivateAndNotify returns; DropTutorials skips names the manager does not
    // find.
    m_tutorials.emplace_back(name ? name : "");
}

void qhAdventure::DropTutorials()
{
    // The names are looked up afresh instead of keeping pointers, and the list is cleared even
    // when the manager no longer exists.
    if (TutorialManager::Exists())
        for (const std::string& name : m_tutorials)
            if (Tutorial* tutorial = TutorialManager::Instance()->Find(name.c_str()))
                tutorial->Deactivate();
    m_tutorials.clear();
}

// Unlike ShowTutorial alone, this also blocks the scene's input and hides its message and
// highlights. These steps run even if the tutorial is already active, and nothing here lifts the
// block again.
void qhAdventure::StartTutorial(const char* name)
{
    ResetCursor();
    SetInputBlocked(true);
    HideMessage();
    ShowTutorial(name);
    m_highlights.ShowAll(false);
}
