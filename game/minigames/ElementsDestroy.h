#pragma once
// The node class of one minigame's destroyable elements; searches find it by
// its class.

#include "engine/scene/NodeSearch.h"

class ElementsDestroy : public TransformNode {
public:
    ElementsDestroy() = default;
};

inline ElementsDestroy* FindElementsDestroyByPath(const TransformNode* start, const char* path)
{
    return FindByPath<ElementsDestroy>(start, path);
}
