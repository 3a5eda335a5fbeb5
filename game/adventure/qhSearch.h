#pragma once
// What the hidden-object search of a scene knows: the candidates (nodes the
// scene offers for the listed search), the groups drawn from them (objects
// sharing a name prefix, shown on the labels of the bar), the silhouette
// objects and the composite pieces. The scene runs the search (clicks,
// labels' text, the flight to the bar) on top of it.

#include "engine/core/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

class TransformNode;

// One group of the listed search: objects sharing a name prefix.
struct HOGroup {
    std::vector<TransformNode*> objects;
    std::vector<TransformNode*> hintTargets; // nodes a hint shows while locked
    int left = 0;   // still to be found (the label shows it)
    int active = 0; // not yet clicked
    std::string name;
    bool locked = false;
};

// One silhouette object: the object, its "Shape_" silhouette and the name.
struct ShapeRecord {
    TransformNode* object = nullptr;
    TransformNode* silhouette = nullptr;
    std::string name;
};

class qhSearch {
public:
    // The group of a node: its name up to the first '_' (the whole name
    // when it has none or starts with one).
    static std::string GroupName(const char* nodeName);
    static bool MatchesGroupName(const std::string& group, const char* nodeName);

    // What the scene's panel offers, by the controls' names.
    void AddCandidate(TransformNode* node) { m_candidates.push_back(node); }
    void AddLabel(TransformNode* label) { m_labels.emplace_back(label); }
    void AddPart(TransformNode* part) { m_parts.push_back(part); }

    // The node joins its group, which is made (with every candidate of its
    // name still there) when there is none yet; true when it was made.
    bool AddObject(TransformNode* node);
    // A group the next draw leaves out.
    void Exclude(const char* group) { m_excluded.emplace_back(group ? group : ""); }
    std::vector<std::string>& Excluded() { return m_excluded; }
    // Draws silhouette objects up to shapeCount, not in a group, each tagged
    // 2 (waiting).
    void DrawShapes(int shapeCount);
    // The candidates of groups not excluded and still there (tag 0 is gone,
    // 2 waits), for the draw of groups.
    std::vector<TransformNode*> GroupPool() const;
    // The groups there were before the draw swap places at random with the
    // drawn ones; the excluded list is cleared.
    void ShuffleFirst(std::size_t before);
    void ClearExcluded() { m_excluded.clear(); }

    // Shows the labels that match the pattern (once) and keeps one per
    // group at most.
    void ShowLabels(const char* pattern);
    // The groups beyond the shown labels wait for a label to come free.
    void QueueBeyondLabels() { m_queuedGroups = int(m_groups.size() - m_displayedLabels.size()); }
    // The group's index; -1 when the node is in none.
    int GroupOf(const TransformNode* node) const;
    HOGroup& Group(std::size_t index) { return m_groups[index]; }
    // One more of the group found: true when the group has none left to
    // click.
    bool TakeFrom(std::size_t index) { return --m_groups[index].active == 0; }
    // One more of the group collected; when the group is done and one is
    // queued, the queued one takes its place: true then.
    bool Collected(std::size_t index);
    void AddHintTarget(std::size_t index, TransformNode* node);

    // A silhouette by its name (the part after "Shape_"); false when known.
    bool AddShape(const ShapeRecord& record);
    void ActivateShape(const TransformNode* object);
    // The object of an active shape that is still there, else null.
    TransformNode* ActiveShapeObject(std::size_t active) const;
    const ShapeRecord* ActiveShapeOf(const TransformNode* object) const;

    int ObjectsLeft() const;
    // The active silhouettes and the objects of every group.
    int CountTotal();

    // The labels as they are now; null for one whose bar panel has gone.
    std::vector<TransformNode*> Labels() const;
    std::vector<TransformNode*> DisplayedLabels() const;
    // The label shown for the group; null when there is none or it has gone.
    TransformNode* DisplayedLabel(int group) const;
    std::size_t DisplayedCount() const { return m_displayedLabels.size(); }

    const std::vector<HOGroup>& Groups() const { return m_groups; }
    const std::vector<TransformNode*>& Candidates() const { return m_candidates; }
    const std::vector<TransformNode*>& ObjectsInPlay() const { return m_objectsInPlay; }
    int QueuedGroups() const { return m_queuedGroups; }
    int TotalObjects() const { return m_totalObjects; }
    const std::vector<ShapeRecord>& Shapes() const { return m_shapes; }
    const std::vector<std::size_t>& ActiveShapes() const { return m_activeShapes; }
    const std::vector<TransformNode*>& Parts() const { return m_parts; }

private:
    std::vector<TransformNode*> m_candidates;
    std::vector<TransformNode*> m_objectsInPlay;
    std::vector<HOGroup> m_groups;
    int m_queuedGroups = 0;
    std::vector<std::string> m_excluded;
    int m_totalObjects = 0;
    std::vector<ShapeRecord> m_shapes;
    std::vector<std::size_t> m_activeShapes; // indexes into m_shapes
    std::vector<TransformNode*> m_parts;
    // The labels live on the bar panel, which may go before the scene.
    std::vector<ref<TransformNode>> m_labels;
    std::vector<ref<TransformNode>> m_displayedLabels;
};
