/*
 * Keeps the state of a hidden-object search: which objects form groups, which shapes are active
 * and which labels are shown. Objects belong together when their names agree up to the first
 * underscore, and nearly every lookup rests on that rule. Node tags steer the choice: tag 0 keeps
 * a candidate out, and tag 2 marks the object of an active shape. Groups still waiting their turn
 * sit at the end of the group list and move forward as earlier ones are finished.
 */
#include "game/adventure/qhSearch.h"

#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"

#include "platform/Rand.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

bool Contains(const std::vector<TransformNode*>& list, const TransformNode* node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

// Keeps one slot per reference, with null for a node that is gone, so indices still match the
// source list. Callers must test each pointer.
std::vector<TransformNode*> Live(const std::vector<ref<TransformNode>>& nodes)
{
    std::vector<TransformNode*> out;
    out.reserve(nodes.size());
    for (const ref<TransformNode>& node : nodes)
        out.push_back(node.Get());
    return out;
}

} // namespace

// "apple_2" and "apple" both give "apple". A leading underscore does not split, so "_x" stays
// "_x", and null gives an empty name.
std::string qhSearch::GroupName(const char* nodeName)
{
    if (!nodeName)
        return {};
    const char* underscore = std::strchr(nodeName, '_');
    if (!underscore || underscore == nodeName)
        return nodeName;
    return std::string(nodeName, underscore);
}

bool qhSearch::MatchesGroupName(const std::string& group, const char* nodeName)
{
    return nodeName && GroupName(nodeName) == group;
}

// Answers true only when a new group was made, not when the node joined one or was already in it.
// The node must not be null.
bool qhSearch::AddObject(TransformNode* node)
{
    for (HOGroup& group : m_groups) {
        if (!MatchesGroupName(group.name, node->GetName()))
            continue;
        if (Contains(group.objects, node))
            return false;
        group.objects.push_back(node);
        m_objectsInPlay.push_back(node);
        ++group.active;
        // Counting starts over with the larger group: with two active, a third object makes both
        // numbers 3.
        group.left = group.active;
        return false;
    }
    HOGroup group;
    group.name = GroupName(node->GetName());
    // The node only supplies the name; the members are the matching candidates whose tag is not 0.
    for (TransformNode* candidate : m_candidates)
        if (MatchesGroupName(group.name, candidate->GetName()) && candidate->GetTag() != 0) {
            group.objects.push_back(candidate);
            m_objectsInPlay.push_back(candidate);
        }
    group.left = group.active = int(group.objects.size());
    m_groups.push_back(std::move(group));
    return true;
}

// Tops up the active shapes at random to shapeCount, leaving out shapes whose object shares a name
// with a group. If too few remain, it stops short: 2 active and 1 remaining give 3 even when 5 are
// wanted.
void qhSearch::DrawShapes(int shapeCount)
{
    std::vector<std::size_t> remaining;
    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        const bool active = std::find(m_activeShapes.begin(), m_activeShapes.end(), i) != m_activeShapes.end();
        const bool grouped = std::any_of(m_groups.begin(), m_groups.end(), [&](const HOGroup& g) {
            return MatchesGroupName(g.name, m_shapes[i].object ? m_shapes[i].object->GetName() : nullptr);
        });
        if (!active && !grouped)
            remaining.push_back(i);
    }
    // Marks the shapes that were active beforehand too, so GroupPool will not offer their objects
    // for a group.
    for (std::size_t index : m_activeShapes)
        if (TransformNode* object = m_shapes[index].object)
            object->SetTag(2);
    while (int(m_activeShapes.size()) < shapeCount && !remaining.empty()) {
        const std::size_t pick = std::size_t(platform::Rand()) % remaining.size();
        m_activeShapes.push_back(remaining[pick]);
        if (TransformNode* object = m_shapes[remaining[pick]].object)
            object->SetTag(2);
        // Removed once drawn, so no shape is picked twice.
        remaining.erase(remaining.begin() + std::ptrdiff_t(pick));
    }
}

std::vector<TransformNode*> qhSearch::GroupPool() const
{
    std::vector<TransformNode*> pool;
    for (TransformNode* candidate : m_candidates) {
        const int state = candidate->GetTag();
        const std::string group = GroupName(candidate->GetName());
        if (state != 0 && state != 2 && std::find(m_excluded.begin(), m_excluded.end(), group) == m_excluded.end())
            pool.push_back(candidate);
    }
    return pool;
}

// Gives each of the first places a random group from the whole list, so later groups can move to
// the front. The count must not exceed the number of groups.
void qhSearch::ShuffleFirst(std::size_t before)
{
    for (std::size_t i = 0; i < before; ++i)
        std::swap(m_groups[i], m_groups[std::size_t(platform::Rand()) % m_groups.size()]);
}

void qhSearch::ShowLabels(const char* pattern)
{
    // Labels are gathered only while none are displayed; later calls merely trim the list.
    if (m_displayedLabels.empty()) {
        WildcardMatch matcher;
        matcher.SetPattern(pattern ? pattern : "");
        for (TransformNode* label : Live(m_labels))
            if (label && matcher.Match(label->GetName())) {
                m_displayedLabels.emplace_back(label);
                label->SetVisible(true);
            }
    }
    // Hides random labels until there is at most one per group: 8 labels for 5 groups lose 3.
    while (m_displayedLabels.size() > m_groups.size()) {
        const std::size_t pick = std::size_t(platform::Rand()) % m_displayedLabels.size();
        if (TransformNode* label = m_displayedLabels[pick].Get())
            label->SetVisible(false);
        m_displayedLabels.erase(m_displayedLabels.begin() + std::ptrdiff_t(pick));
    }
}

int qhSearch::GroupOf(const TransformNode* node) const
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (MatchesGroupName(m_groups[i].name, node ? node->GetName() : nullptr))
            return int(i);
    return -1;
}

// Call once per found object. When a group is finished and others wait, the first waiting one
// takes over its index and the answer is true, so the label at that index needs the new group.
bool qhSearch::Collected(std::size_t index)
{
    if (--m_groups[index].left != 0 || m_queuedGroups <= 0)
        return false;
    // The queue is the tail of the list: with 8 groups and 3 queued the newcomer is at 5, and the
    // next time at 6. The finished group takes the place it leaves.
    const std::size_t newcomer = m_groups.size() - std::size_t(m_queuedGroups);
    std::swap(m_groups[index], m_groups[newcomer]);
    --m_queuedGroups;
    return true;
}

void qhSearch::AddHintTarget(std::size_t index, TransformNode* node)
{
    if (index < m_groups.size())
        m_groups[index].hintTargets.push_back(node);
}

bool qhSearch::AddShape(const ShapeRecord& record)
{
    for (const ShapeRecord& known : m_shapes)
        if (known.name == record.name)
            return false;
    // Active shapes are stored as indices into this vector. Appending keeps them valid; removing
    // or reordering shapes would not.
    m_shapes.push_back(record);
    return true;
}

void qhSearch::ActivateShape(const TransformNode* object)
{
    for (std::size_t i = 0; i < m_shapes.size(); ++i)
        if (m_shapes[i].object == object)
            m_activeShapes.push_back(i);
}

TransformNode* qhSearch::ActiveShapeObject(std::size_t active) const
{
    return active < m_activeShapes.size() ? m_shapes[m_activeShapes[active]].object : nullptr;
}

// The answer points into m_shapes, so it must not be kept across an AddShape, which can move the
// records.
const ShapeRecord* qhSearch::ActiveShapeOf(const TransformNode* object) const
{
    for (std::size_t index : m_activeShapes)
        if (m_shapes[index].object == object)
            return &m_shapes[index];
    return nullptr;
}

// Includes the groups still queued but not the active shapes, which CountTotal does count.
int qhSearch::ObjectsLeft() const
{
    int left = 0;
    for (const HOGroup& group : m_groups)
        left += group.left;
    return left;
}

int qhSearch::CountTotal()
{
    m_totalObjects = int(m_activeShapes.size());
    // Uses the size of each group and not what is left, so finding objects does not lower the
    // total.
    for (const HOGroup& group : m_groups)
        m_totalObjects += int(group.objects.size());
    return m_totalObjects;
}

std::vector<TransformNode*> qhSearch::Labels() const { return Live(m_labels); }

std::vector<TransformNode*> qhSearch::DisplayedLabels() const { return Live(m_displayedLabels); }

// Labels and groups share an index. The answer is null both for an index out of range, such as the
// -1 of GroupOf, and for a label that is gone.
TransformNode* qhSearch::DisplayedLabel(int group) const
{
    return group >= 0 && std::size_t(group) < m_displayedLabels.size() ? m_displayedLabels[std::size_t(group)].Get()
                                                                         : nullptr;
}
