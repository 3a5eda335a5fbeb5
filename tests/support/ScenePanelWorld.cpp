/*
 * Builds scene panels from lists of node names and drives levels over them. Lay stores a list
 * under the panel's name and registers a descriptor for it; when the panel is created,
 * BuildScenePanel looks the list up by that name and makes the buttons. The list must therefore be
 * laid before the level is made, by the factory in OpenScene or by the game manager in EnterScene.
 * Both leave the level in scene, which the lookups and clicks work on until Leave or TearDown
 * clears it.
 */
#include "tests/support/ScenePanelWorld.h"

#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhInventory.h"
#include "game/scenes/qhSceneFactory.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace {

// The laid out nodes by panel name, read when a scene panel opens.
std::map<std::string, std::vector<std::string>> g_layouts;

constexpr const char* kCreateFunc = "test_scene_panel";

void BuildScenePanel(PaneObject* pane)
{
    const auto found = g_layouts.find(pane->GetName() ? pane->GetName() : "");
    if (found == g_layouts.end())
        return;
    float x = 0.0f;
    for (const std::string& path : found->second) {
        // For "bg_door/item_key" the slash is at 7: the first seven characters name the parent and
        // the button's name starts at 8. A parent that is not found, for instance because it comes
        // later in the list, leaves the button directly on the pane.
        const std::size_t slash = path.find('/');
        TransformNode* parent = pane;
        if (slash != std::string::npos)
            parent = Find<PanelControl>(pane, path.substr(0, slash).c_str());
        auto* control = new PanelControlButton();
        control->SetName(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        control->SetRect({x, 0.0f}, {x + 100.0f, 100.0f});
        control->AttachTo(parent ? parent : pane, false);
        // Each entry moves x on, nested ones too, so the third button starts at 400 whatever its
        // parent.
        x += 200.0f;
    }
}

} // namespace

void ScenePanelWorld::SetUp()
{
    GameWorld::SetUp();
    // The map outlives the fixture; without this, lists of an earlier test could still be found.
    g_layouts.clear();
    Functors::Instance()->AddPanelCreateFunc(kCreateFunc, &BuildScenePanel);
}

void ScenePanelWorld::TearDown()
{
    // Only a borrowed pointer, dropped before the base tears the game down. Further below, the
    // inventory goes before the bar it is bound to.
    scene = nullptr;
    GameWorld::TearDown();
    // After the scenes, which may still hold them.
    m_loose.clear();
    g_layouts.clear();
    if (m_bar) {
        qhInventory::Destroy();
        m_bar->Release();
        m_bar = nullptr;
    }
}

void ScenePanelWorld::AddBarButtons(PaneObject* bar, int slots)
{
    for (int i = 0; i < slots; ++i) {
        auto* button = new PanelControlButton();
        button->SetName(("btn_" + std::to_string(i)).c_str());
        button->AttachTo(bar, false);
    }
    for (const char* name : {"b_next", "b_prev"}) {
        auto* button = new PanelControlButton();
        button->SetName(name);
        button->AttachTo(bar, false);
    }
}

PaneObject* ScenePanelWorld::OpenBar(int slots)
{
    // A second call replaces both: the old inventory goes first, as it may be bound to the bar
    // released next. The new bar gets its buttons before it is bound.
    qhInventory::Destroy();
    if (m_bar)
        m_bar->Release();
    m_bar = PaneObject::Create(nullptr);
    m_bar->SetName("Inventory");
    AddBarButtons(m_bar, slots);
    qhInventory::Instance()->BindBar(m_bar);
    return m_bar;
}

void ScenePanelWorld::Lay(const char* name, std::vector<std::string> nodes)
{
    const std::string panel = "ch" + std::to_string(chapter) + "_" + name;
    // Laying a name again replaces its list but keeps the descriptor, so the next opening shows
    // the new nodes.
    g_layouts[panel] = std::move(nodes);
    PanelManager* panels = PanelManager::Instance();
    if (panels->FindDescriptor(panel.c_str()))
        return;
    auto desc = std::make_unique<PanelDesc>();
    desc->name = panel;
    desc->createFunc = Functors::Instance()->GetPanelCreateFuncID(kCreateFunc);
    panels->AddDescriptor(std::move(desc));
}

qhAdventure* ScenePanelWorld::OpenScene(const char* name, std::vector<std::string> nodes, const char* previous)
{
    Leave();
    Lay(name, std::move(nodes));
    scene = dynamic_cast<qhAdventure*>(CreateSceneLevel(name, chapter, previous, chapter));
    return scene;
}

qhAdventure* ScenePanelWorld::EnterScene(const char* name, std::vector<std::string> nodes)
{
    // The panels a switch opens besides the scene's.
    for (const char* panel : {"Inventory", "GameLoading"})
        if (!PanelManager::Instance()->FindDescriptor(panel))
            AddPanel(panel);
    Lay(name, std::move(nodes));
    qhGameManager* gm = qhGameManager::Instance();
    gm->StartAdventure(name, chapter, false);
    // If the switch is still pending, the chapter's loading is reported by hand, and the panels
    // then get one update before the top level is read.
    if (gm->GetPendingCommand())
        gm->OnChapterLoaded(0);
    PanelManager::Instance()->Update();
    scene = dynamic_cast<qhAdventure*>(Levels()->GetTopLevel());
    return scene;
}

void ScenePanelWorld::Leave()
{
    // Cleared first, so that scene does not keep pointing at a level about to go. The search below
    // compares addresses only, because the level may already have been deleted.
    qhAdventure* leaving = std::exchange(scene, nullptr);
    const std::list<qhLevel*>& levels = Levels()->GetLevels();
    // A switch of the game's own may have taken it already.
    if (!leaving || std::find(levels.begin(), levels.end(), static_cast<qhLevel*>(leaving)) == levels.end())
        return;
    // Releasing the panel takes the level with it; a level without a panel has to be left and
    // deleted here.
    if (PaneObject* panel = leaving->GetPanel()) {
        panel->Release();
    } else {
        leaving->Leave();
        delete leaving;
    }
}

TransformNode* ScenePanelWorld::Node(const char* name) const
{
    if (!scene) {
        ADD_FAILURE() << "no scene is open to find " << name << " in";
        return nullptr;
    }
    return scene->FindNode(name);
}

bool ScenePanelWorld::Shown(const char* name) const
{
    TransformNode* node = Node(name);
    // A failed EXPECT does not stop the test, so the null check below is still needed. With no
    // scene open, Node has already added a failure of its own.
    EXPECT_NE(node, nullptr) << name << " is not laid out";
    return node && node->IsVisible(false);
}

bool ScenePanelWorld::Click(const char* zone, TransformNode* held)
{
    TransformNode* node = Node(zone);
    EXPECT_NE(node, nullptr) << zone << " is not laid out";
    return node && scene->OnZoneClick(node, held);
}

TransformNode* ScenePanelWorld::Held(const char* name)
{
    if (!scene) {
        ADD_FAILURE() << "no scene is open to hold " << name;
        // The test has failed by now, but the caller still gets a usable node instead of null.
        return Loose(name);
    }
    auto* node = new PanelControlButton();
    node->SetName(name);
    node->AttachTo(scene->GetPanel(), false);
    // A refusal is taken as a hand still settling: the scene runs for 0.2 seconds and the node is
    // offered once more.
    if (!scene->HoldItem(node, false)) {
        scene->Update(0.2f);
        scene->HoldItem(node, false);
    }
    return node;
}

TransformNode* ScenePanelWorld::Loose(const char* name)
{
    // The vector holds pointers, so its growth does not move the nodes, and those returned earlier
    // stay valid until tear down.
    m_loose.push_back(std::make_unique<PanelControlButton>());
    m_loose.back()->SetName(name);
    return m_loose.back().get();
}

bool ScenePanelWorld::Highlighted(const char* name) const
{
    const TransformNode* node = Node(name);
    // Unlike Shown, a name that is not laid out simply gives false, without a failed check.
    if (!node)
        return false;
    for (const HighlightRecord& r : scene->GetHighlights())
        if (r.node == node)
            return true;
    return false;
}

const HOGroup* ScenePanelWorld::Group(const char* name) const
{
    if (!scene) {
        ADD_FAILURE() << "no scene is open to find the group " << name;
        return nullptr;
    }
    for (const HOGroup& group : scene->GetGroups())
        if (group.name == name)
            return &group;
    return nullptr;
}

std::string ScenePanelWorld::Switch(float seconds)
{
    Run(seconds);
    const CommandRecord* c = qhGameManager::Instance()->GetPendingCommand();
    return c ? c->name : "";
}

const char* ScenePanelWorld::TopName()
{
    const qhLevel* top = Levels()->GetTopLevel();
    return top ? top->GetName() : "";
}
