/*
 * Turns a node's place in the tree into text and back, so that progress tables can put a piece
 * under its old parent again.
 */
#include "game/minigames/MinigameNodes.h"

#include "engine/scene/NodeSearch.h"

std::string PathBelow(const TransformNode* root, const TransformNode* node)
{
    std::string path;
    for (; node && node != root; node = node->GetParent()) {
        const char* name = node->GetName();
        if (!name || !*name)
            return {};
        path = path.empty() ? std::string(name) : std::string(name) + "/" + path;
    }
    // With a root that is not above the node the climb ends at null, and the path gathered so far
    // is dropped.
    return node == root ? path : std::string();
}

std::string JoinParentPath(const std::string& parent, const std::string& name)
{
    return parent.empty() ? name : parent + "/" + name;
}

void SplitParentPath(const std::string& stored, std::string& parent, std::string& name)
{
    // The last slash splits: "pp_bg/rdy/pp_2" gives "pp_bg/rdy" and "pp_2".
    const std::size_t slash = stored.rfind('/');
    if (slash == std::string::npos) {
        parent.clear();
        name = stored;
        return;
    }
    parent = stored.substr(0, slash);
    name = stored.substr(slash + 1);
}

void RestoreParent(TransformNode* root, TransformNode* node, const std::string& parent)
{
    if (!root || !node || parent.empty())
        return;
    TransformNode* target = FindNodeByPath(root, parent.c_str());
    if (target && target != node && target != node->GetParent())
        node->AttachTo(target, false);
}
