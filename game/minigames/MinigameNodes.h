#pragma once
// Finding a minigame back from one of its nodes (the custom data of the
// nearest pane above the node), and the parent paths its progress tables
// keep with a stored position.

#include "engine/ui/CustomData.h"
#include "engine/resources/Saver.h"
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

// Where a piece of a board was left, as the boards' tables store it: the
// parent path joined to the name, the depth, the position.
template <class Record>
void WritePlacement(Saver& out, const Record& r)
{
    out.WriteString(JoinParentPath(r.parent, r.name));
    out.WriteInt(r.depth);
    out.WriteFloat(r.x);
    out.WriteFloat(r.y);
}
template <class Record>
bool ReadPlacement(Saver& in, Record& r)
{
    std::string stored;
    if (!in.ReadString(stored))
        return false;
    SplitParentPath(stored, r.parent, r.name);
    return in.ReadInt(r.depth) && in.ReadFloat(r.x) && in.ReadFloat(r.y);
}

// Moves the node under the node at the parent path below the root (keeping
// its local position) when that is another one; an empty or unknown path
// leaves it where it is.
void RestoreParent(TransformNode* root, TransformNode* node, const std::string& parent);
