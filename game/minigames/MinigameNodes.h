#pragma once
// Finding a minigame back from one of its nodes (the custom data of the
// nearest pane above the node), and the parent paths its progress tables
// keep with a stored position.

#include "engine/resources/CustomData.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"

#include <string>

template <class T>
T* MinigameOf(const TransformNode* node)
{
    for (; node; node = node->GetParent())
        if (auto* pane = dynamic_cast<const PaneObject*>(node))
            return dynamic_cast<T*>(pane->GetCustomData());
    return nullptr;
}

// The node's path below the root ("pp_bg/rdy"); empty for the root itself,
// for a node outside it or for one with an unnamed node on the way.
std::string PathBelow(const TransformNode* root, const TransformNode* node);

// A stored name with the path of its parent in front ("pp_bg/rdy/pp_2"), so
// that tables written before parents were kept, plain names, still read:
// their parent comes back empty.
std::string JoinParentPath(const std::string& parent, const std::string& name);
void SplitParentPath(const std::string& stored, std::string& parent, std::string& name);

// Moves the node under the node at the parent path below the root (keeping
// its local position) when that is another one; an empty or unknown path
// leaves it where it is.
void RestoreParent(TransformNode* root, TransformNode* node, const std::string& parent);
