#pragma once
// Small helpers the adventure scene's sources share.

#include "engine/core/math/Vector.h"

class TransformNode;

namespace adventure {

bool NameContains(const TransformNode* node, const char* text);
// A piece of a composite control.
bool ParentIsControl(const TransformNode* node);
bool IsUnderMouse(TransformNode* node, const math::vector2& mouse);
// The named point of the node's model, zero when missing.
math::vector2 NamedPoint(const TransformNode* node, const char* name);
// The renderer's overlay node (it follows the mouse), else the root.
TransformNode* OverlayNode();
void ShowSystemCursor(bool show);
void RequestCursor(int index);
// (rand() modulo m) / m.
float RandomFraction(int modulo);

} // namespace adventure
