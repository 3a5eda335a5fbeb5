#pragma once
// Finding a minigame back from one of its nodes: the custom data of the
// nearest pane above the node.

#include "engine/resources/CustomData.h"
#include "engine/scene/TransformNode.h"
#include "engine/ui/PaneObject.h"

template <class T>
T* MinigameOf(const TransformNode* node)
{
    for (; node; node = node->GetParent())
        if (auto* pane = dynamic_cast<const PaneObject*>(node))
            return dynamic_cast<T*>(pane->GetCustomData());
    return nullptr;
}
