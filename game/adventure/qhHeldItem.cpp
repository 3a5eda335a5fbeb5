/*
 * Moves a node from its place to the overlay and back. Take records the position and raises the
 * sort order, and Release undoes both or hides the node. Bar items go through the inventory, other
 * nodes through the scene's panel.
 */
#include "game/adventure/qhHeldItem.h"

#include "engine/scene/Model.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhAdventureCommon.h"
#include "game/adventure/qhInventory.h"
#include "game/adventure/qhItem.h"
#include "game/flow/qhLevel.h"

using namespace adventure;

void qhHeldItem::Take(TransformNode* node, bool glide)
{
    // Read before attaching, as the return move needs the position under the old parent.
    m_start = *node->GetPosition();
    node->AttachTo(OverlayNode(), true);
    if (auto* model = dynamic_cast<Model*>(node))
        model->ShiftSort(kSortShift, true);
    m_node = node;
    math::vector2 target = NamedPoint(node, "Cursor");
    // A "Cursor" point at (10, 20) puts the node at (-10, -20), so that point lands on the
    // overlay's origin.
    target = {-target.x, -target.y};
    if (glide)
        node->MoveToSpeed(target, 400.0f);
    else
        node->SetPosition(target);
    ShowSystemCursor(false);
}

bool qhHeldItem::Release(bool backToBar)
{
    TransformNode* node = m_node.Get();
    if (!node)
        return false;
    auto* item = dynamic_cast<qhItem*>(node);
    if (backToBar) {
        if (auto* model = dynamic_cast<Model*>(node))
            model->ShiftSort(-kSortShift, true);
        if (item) {
            qhInventory::Instance()->ReturnItemToSlot(item);
        } else {
            PaneObject* panel = m_scene.GetPanel();
            node->AttachTo(panel ? static_cast<TransformNode*>(panel) : nullptr, true);
            const float speed = node->ClampMoveTime(m_start, 500.0f, 0.01f, 0.3f);
            node->MoveToSpeed(m_start, speed);
        }
    } else {
        node->SetVisible(false);
        if (item)
            qhInventory::Instance()->UseUpItem(item);
    }
    m_node = nullptr;
    ShowSystemCursor(true);
    // Makes CanTake refuse until NewFrame, so one click cannot both drop and take.
    m_releasedThisFrame = true;
    return true;
}
