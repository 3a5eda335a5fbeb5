#pragma once
// The base of every adventure scene (location, zoom view, hidden-object
// scene). A scene is a panel: loading opens it and gives each of its
// controls a role from its name (zones, items, labels, silhouettes, pieces,
// hidden-object candidates). Every frame the scene keeps the hover state of
// its zones and hands a click to the first thing under the mouse that takes
// it; it runs the hidden-object searches and hints, and writes its state
// into the player's scene variables when it is left. What it keeps is held
// by parts it owns, each with its own data: the search (qhSearch), the
// highlights (qhHighlights), the held node (qhHeldItem) and the loop and
// ambient sounds (qhSceneSounds). A scene script reaches the parts through
// the script vocabulary (game/scenes/SceneScript.h), never directly.

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "game/adventure/qhHeldItem.h"
#include "game/adventure/qhHighlights.h"
#include "game/adventure/qhSceneSounds.h"
#include "game/adventure/qhSearch.h"
#include "game/flow/qhLevel.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class Model;
class PaneObject;
class PanelControl;
class ParticleEmitter;
class TransformNode;
class CrazyCursor;

// Counts a timer down by dt when it is not negative; true at the moment it
// goes below zero.
bool CountDownTimer(float& timer, float dt);

// How a search object is taken: written {.silhouette = true} or
// {.sound = false} at the call.
struct HOClick {
    bool silhouette = false; // by its silhouette, not from the list
    bool sound = true;       // the find sound plays
};

class qhAdventure : public qhLevel {
public:
    static constexpr int kHeldSortShift = qhHeldItem::kSortShift;
    static constexpr float kZoneFadeTime = 0.2f;
    static constexpr int kExitCursor = 10;

    qhAdventure();
    ~qhAdventure() override;

    // qhLevel's operations.
    void Leave() override;
    bool Update(float dt) override;
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OfferItem(TransformNode* item) override { return HoldItem(item, false); }
    void Activate() override;
    void Resume() override;
    void RunPendingChange(bool blocked) override;
    void RefreshHighlights() override;
    void SetBarPanel(PaneObject* panel) override;

    // Hidden-object search.
    virtual void UpdateHOLabel(int group);
    // The group's label as one localised text and the objects left in
    // brackets, "Text (3)"; empty once none is left.
    void ShowCountLabel(int group, const char* textKey);
    // Writes the group and its count to the debug output, then
    // UpdateHOLabel: what a test driving the search from outside reads.
    void ShowHOLabel(int group);
    virtual void PickRandomObjects(int groupCount, int shapeCount);
    virtual int StartHOMode(const char* labelPattern);
    virtual void ResetGroupStates();
    virtual bool RegisterHOObject(TransformNode* node);
    virtual void LockGroup(TransformNode* node, bool locked, const char* hintTarget, const char* secondHintTarget);
    virtual int SetGroupLocked(TransformNode* node, bool locked);
    virtual void RefreshGroup(int group);
    virtual int StartShapeMode();
    virtual bool ActivateShape(TransformNode* object);
    virtual void RegisterShape(TransformNode* silhouette);
    virtual void RegisterPart(TransformNode* part, int value) {}
    virtual void ShowHintAt(TransformNode* node, int group);
    virtual void ShowHint();
    virtual void OnObjectCollected(TransformNode* node);
    virtual void CollectObject(TransformNode* node);
    virtual bool ClickHOObject(TransformNode* node, const HOClick& how = {});
    // Clicks, zones and the held node.
    virtual bool PickUpItem(TransformNode* item);
    virtual bool HoldItem(TransformNode* node, bool glide);
    bool ReleaseHeldItem(bool backToBar) override;
    virtual bool OnZoneClick(TransformNode* zone, TransformNode* held);
    virtual bool OnZoneHover(TransformNode* zone, TransformNode* held, bool enter);
    // Called by the panel-create functions of the bar panels.
    virtual void OnPanelCreated(PaneObject* panel) {}
    virtual bool ShowItemHelp(const char* itemName);
    virtual void EndHOMode();
    // Every object of a group that becomes active.
    virtual void OnHOObjectActivated(TransformNode* object) {}
    TransformNode* GetHeldNode() override { return m_held.Get(); }
    // Tutorials.
    virtual void ShowTutorial(const char* name);
    virtual void DropTutorials();
    virtual void OpenPopup(const char* panelName);

    // The first control below root (the scene panel when null) whose name
    // matches the wildcard pattern.
    PanelControl* FindNode(const char* pattern, TransformNode* root = nullptr) const;
    void BindBarBackgrounds();
    // Frame animations of the matching controls below root start at random times.
    static void RandomizeAnimPhase(TransformNode* root, const char* pattern);
    void StartTutorial(const char* name);

    void ResetCursor();
    void ShowBlackScreen(bool show, bool flashlight);
    // Gives an item to the bar, from the screen centre or through the
    // information panel, or flying from a node of the scene.
    static void GiveItem(const char* name, bool withInfo);
    static void GiveItemFromNode(const char* name, TransformNode* node, float startScale);

    // The search's helpers.
    static std::string GroupName(const char* nodeName);
    static bool MatchesGroupName(const std::string& group, const char* nodeName);
    int UpdateItemCounters();
    void SetItemCounters(int left);
    int CountObjectsLeft() const;
    void CheckCrazyCursor(bool pressed, float dt);
    void ShowShadows(TransformNode* object, bool show);
    void FlyFoundObject(TransformNode* node, const math::vector2& target, const Callback& onArrival);
    void OnGroupFinished(TransformNode* node);
    void OnEraserDone(TransformNode* eraser);
    // The label shown for the group; null when there is none or it has gone.
    TransformNode* DisplayedLabel(int group) const;
    void CheckCompositeComplete(TransformNode* piece);

    // The highlights over the scene's nodes.
    qhHighlights& Highlights() { return m_highlights; }
    const qhHighlights& Highlights() const { return m_highlights; }

    // The scene's looping and ambient sounds.
    qhSceneSounds& Sounds() { return m_sounds; }
    const qhSceneSounds& Sounds() const { return m_sounds; }

    // State the scenes and the tests read.
    const std::vector<TransformNode*>& GetItems() const { return m_items; }
    const std::vector<TransformNode*>& GetZones() const { return m_zones; }
    // The labels as they are now; null for one whose bar panel has gone.
    std::vector<TransformNode*> GetLabels() const;
    std::vector<TransformNode*> GetDisplayedLabels() const;
    const std::vector<HOGroup>& GetGroups() const { return m_search.Groups(); }
    const std::vector<TransformNode*>& GetCandidates() const { return m_search.Candidates(); }
    const std::vector<TransformNode*>& GetObjectsInPlay() const { return m_search.ObjectsInPlay(); }
    int GetQueuedGroups() const { return m_search.QueuedGroups(); }
    std::vector<std::string>& GetExcludedGroups() { return m_search.Excluded(); }
    // A group the next PickRandomObjects leaves out.
    void ExcludeGroup(const char* group) { m_search.Exclude(group); }
    // A node a hint shows while the group is locked (nothing for no group).
    void AddHintTarget(int group, TransformNode* node)
    {
        if (group >= 0)
            m_search.AddHintTarget(std::size_t(group), node);
    }
    int GetTotalObjects() const { return m_search.TotalObjects(); }
    const std::vector<ShapeRecord>& GetShapes() const { return m_search.Shapes(); }
    const std::vector<std::size_t>& GetActiveShapes() const { return m_search.ActiveShapes(); }
    const std::vector<TransformNode*>& GetParts() const { return m_search.Parts(); }
    const std::list<HighlightRecord>& GetHighlights() const { return m_highlights.Records(); }
    bool IsHovering() const { return m_hovering; }
    TransformNode* GetHoveredZone() const { return m_hoveredZone.Get(); }
    const std::string& GetPendingScene() const { return m_pendingScene; }
    void SetPendingScene(const char* name) { m_pendingScene = name ? name : ""; }
    int GetStage() const { return m_stage; }
    void SetStage(int stage) { m_stage = stage; }
    bool IsHOMode() const { return m_hoMode; }
    bool IsShapeMode() const { return m_shapeMode; }
    PaneObject* GetOverlayPanel() const { return m_overlayPanel.Get(); }
    float GetMissCounter() const { return m_missCounter; }
    const std::list<LoopSoundRecord>& GetLoopSounds() const { return m_sounds.Loops(); }
    const std::list<AmbientSound>& GetAmbientSounds() const { return m_sounds.Ambient(); }
    const std::vector<std::string>& GetTutorials() const { return m_tutorials; }

protected:
    // Classifies one control of the scene panel by its name.
    void ClassifyNode(PanelControl* control, std::vector<TransformNode*>& shapesToActivate);
    void HoverPass(const math::vector2& mouse);
    bool ClickPass(const math::vector2& mouse);
    bool TakeExit(TransformNode* zone);
    void DebugCollectAll();

private:
    std::vector<TransformNode*> m_items;
    std::vector<TransformNode*> m_zones;
    qhSearch m_search;
    qhHeldItem m_held{*this};
    bool m_hovering = false;
    ref<TransformNode> m_hoveredZone;
    std::string m_pendingScene;
    int m_stage = 0;
    bool m_hoMode = false;
    bool m_shapeMode = false;
    ref<PaneObject> m_overlayPanel;
    ref<PanelControl> m_gameplayBackground;
    ref<PanelControl> m_searchBackground;
    float m_missCounter = 0.0f;
    qhSceneSounds m_sounds;
    std::vector<std::string> m_tutorials;
    qhHighlights m_highlights{*this};
    // Erasers running over finished labels, with the group's last object.
    std::list<std::pair<ref<TransformNode>, ref<TransformNode>>> m_erasedObjects;
};

// The top level when it is an adventure scene, else null.
qhAdventure* GetTopAdventure();

// The action "HOHint": a hint in the top adventure scene.
void OnHOHintAction(PanelControl* control);
