/*
 * Checks the transform tree and the wildcard searches over it: local matrices, child order,
 * re-parenting, visibility and lookup by name or path. The tests build small trees with a root on
 * the stack and heap children below it, then compare getters after each change. Matrices and flags
 * are brought up to date by a matrix request or by Update, so a few checks need that call first.
 */
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Model.h"
#include "game/minigames/ElementsDestroy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The new child goes to the front of the parent's list, which the order checks below rely on.
// Passing false to AttachTo leaves the local position as it is.
TransformNode* Child(TransformNode* parent, const char* name, TransformNode* node = nullptr)
{
    if (!node)
        node = new TransformNode();
    node->SetName(name);
    node->AttachTo(parent, false);
    return node;
}

TEST(TransformNode, LocalMatrices)
{
    struct Case {
        bool scaled, rotated;
        float sx, sy, r;
        float m0, m1, m3, m4;
    };
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const Case cases[] = {
        {false, false, 2, 3, 0.5f, 1, 0, 0, 1}, // no flag: scale and rotation fields are ignored
        {true, false, 2, 3, 0, 2, 0, 0, 3},
        {true, true, 2, 3, 0.5f, 2 * c, 2 * s, -3 * s, 3 * c},
    };
    for (const Case& k : cases) {
        TransformNode n;
        n.SetPosition({10, 20});
        // SetScale would raise the flag, so the unscaled row writes 2, 3 straight into the field
        // to show that it has no effect.
        if (k.scaled)
            n.SetScale({k.sx, k.sy});
        else
            *const_cast<math::vector2*>(n.GetScale()) = {k.sx, k.sy};
        if (k.rotated)
            n.SetRotation(k.r);
        const math::matrix3& m = n.GetWorldMatrix();
        // Elements 0 and 1 carry the x scale, 3 and 4 the y scale: 2 and 3 at angle 0.5 give 2
        // cos, 2 sin, -3 sin, 3 cos.
        EXPECT_NEAR(m.m[0], k.m0, 1e-5f);
        EXPECT_NEAR(m.m[1], k.m1, 1e-5f);
        EXPECT_NEAR(m.m[3], k.m3, 1e-5f);
        EXPECT_NEAR(m.m[4], k.m4, 1e-5f);
        EXPECT_FLOAT_EQ(m.m[6], 10);
        EXPECT_FLOAT_EQ(m.m[7], 20);
    }
}

TEST(TransformNode, HierarchyOrderAndSafety)
{
    TransformNode root;
    TransformNode* a = Child(&root, "A");
    Child(&root, "B");
    TransformNode* c = Child(&root, "C");
    EXPECT_EQ(root.GetFirstChild(), c);
    EXPECT_STREQ(root.GetLastChild()->GetName(), "A");
    EXPECT_EQ(root.FindChild("*"), c);

    // Rotated parent: the child takes the scale/rotation flag on its rebuild.
    root.SetRotation(1.0f);
    // The flag is taken over during the rebuild, so the matrix has to be asked for before the flag
    // is read.
    a->GetWorldMatrix();
    EXPECT_TRUE(a->HasFlags(TransformNode::FLAG_SCALE_ROTATION));

    // Never its own ancestor.
    TransformNode* g = Child(a, "G");
    EXPECT_FALSE(g->AddChild(&root));
    EXPECT_FALSE(g->AddChild(g));
    EXPECT_EQ(root.GetParent(), nullptr);

    // Keeping the world position under a singular parent leaves the position.
    TransformNode* flat = Child(&root, "flat");
    // A zero scale has no inverse, so no local position can be worked out and 5, 6 must survive
    // the move.
    flat->SetScale({0, 0});
    TransformNode* moved = Child(c, "moved");
    moved->SetPosition({5, 6});
    moved->AttachTo(flat, true);
    EXPECT_FLOAT_EQ(moved->GetPosition()->x, 5);
    EXPECT_FLOAT_EQ(moved->GetPosition()->y, 6);

    // Keeping the world position under a translated parent.
    TransformNode* shifted = Child(&root, "shifted");
    shifted->SetPosition({100, 0});
    // Leaves plain translations only: keeping 30, 40 under a parent at 100, 0 needs the local
    // position -70, 40.
    root.SetRotation(0);
    root.ClearScaleRotation();
    TransformNode* keep = Child(&root, "keep");
    keep->SetPosition({30, 40});
    math::vector2 before = keep->GetWorldPosition();
    keep->AttachTo(shifted, true);
    EXPECT_NEAR(keep->GetWorldPosition().x, before.x, 1e-4f);
    EXPECT_NEAR(keep->GetWorldPosition().y, before.y, 1e-4f);

    EXPECT_EQ(a->GetNameFrom(a->GetNameLength()), nullptr);
    EXPECT_STREQ(a->GetNameFrom(0), "A");

    // The reference does not keep g alive: releasing a frees its child too, and the reference then
    // reads null.
    ref<TransformNode> weak(g);
    a->Release();
    EXPECT_EQ(weak.Get(), nullptr);
}

class Undrawable : public TransformNode {
public:
    bool IsDrawable() const override { return false; }
};

TEST(TransformNode, VisibilityRoots)
{
    TransformNode top;
    TransformNode* vroot = Child(&top, "vroot");
    vroot->SetVisibilityRoot(true);
    TransformNode* leaf = Child(vroot, "leaf");
    TransformNode* deep = Child(leaf, "deep", new Undrawable());
    TransformNode* control = Child(vroot, "control", new Undrawable());

    struct Case {
        bool topVisible, rootVisible;
        bool leaf, deepDrawable;
    };
    const Case cases[] = {
        {true, true, true, false},
        {true, false, true, false}, // a hidden visibility root leaves its children visible
    };
    for (const Case& k : cases) {
        top.SetVisible(k.topVisible);
        vroot->SetVisible(k.rootVisible);
        EXPECT_EQ(leaf->IsVisible(false), k.leaf);
        EXPECT_EQ(deep->IsVisible(true), k.deepDrawable);
        EXPECT_TRUE(control->IsVisible(true)); // directly under the root: drawability not asked
    }

    // The walk: a hidden visibility root still updates its children; a
    // hidden plain parent prunes its subtree.
    top.SetVisible(true);
    vroot->SetVisible(false);
    // Moving leaf marks it dirty and Update clears the mark only if the walk gets there, so
    // IsDirty tells whether the subtree was visited.
    leaf->SetPosition({3, 4});
    top.Update(nullptr);
    EXPECT_FALSE(leaf->IsDirty());
    vroot->SetVisibilityRoot(false);
    leaf->SetPosition({5, 4});
    top.Update(nullptr);
    EXPECT_TRUE(leaf->IsDirty());
}

TEST(TransformNode, DepthFromYStopsAtEqualFlag)
{
    TransformNode root;
    TransformNode* child = Child(&root, "c");
    root.SetDepthFromY(true, false);
    // root already has the flag from the first call, so this one stops there and does not reach
    // the child.
    root.SetDepthFromY(true, true);
    EXPECT_FALSE(child->IsDepthFromY());
}

TEST(NodeSearch, FindCollectAndPaths)
{
    TransformNode root;
    root.SetName("root");
    TransformNode* a = Child(&root, "a");
    TransformNode* x = Child(a, "x");
    TransformNode* a2 = Child(&root, "a"); // first in the list
    Model* door = static_cast<Model*>(Child(a2, "door", new Model()));
    Child(a2, "Door");
    Child(x, "b");

    EXPECT_EQ(root.FindNode("root"), nullptr);       // never the start node
    EXPECT_EQ(root.FindNode("*"), a2);               // child list order
    EXPECT_EQ(root.FindNode("x"), x);
    EXPECT_EQ(root.FindModel("?oor"), door);         // skips the plain "Door"
    EXPECT_EQ(root.FindNode("Door")->GetParent(), a2);
    EXPECT_EQ(root.CollectNodes("*", false).size(), 2u);
    // Six nodes at all depths: both "a", "x", "b", "door" and "Door"; the start node is not
    // counted.
    EXPECT_EQ(root.CollectNodes("*", true).size(), 6u);
    EXPECT_EQ(root.CollectModels("*", true).size(), 1u);

    struct Case {
        const char* path;
        TransformNode* expected;
    };
    const Case cases[] = {
        {"a/door", door}, {"a/door/", door}, {"a/x", nullptr}, // first "a" only, no backtracking
        {"", nullptr},    {"/", nullptr},    {"a/*", a2->GetFirstChild()},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FindNodeByPath(&root, k.path), k.expected) << k.path;
    // "Door" exists but is no Model, and "a" is no ElementsDestroy: a typed lookup gives null on
    // the wrong type.
    EXPECT_EQ(FindModelByPath(&root, "a/Door"), nullptr);
    EXPECT_EQ(FindElementsDestroyByPath(&root, "a"), nullptr);
    Child(&root, "e", new ElementsDestroy());
    EXPECT_NE(FindElementsDestroyByPath(&root, "e"), nullptr);
}

} // namespace
