/*
 * Lets the renderer drive scene nodes through links that forward each call to the node behind them
 * and do nothing once that node is gone. MakeSceneNode creates a node with its link, and each link
 * owns the links of its children, so a child link lives no longer than its parent link. The newest
 * root link is remembered here and looked up again on each request for the root. InstallSceneNodes
 * has to run before the renderer can make nodes this way.
 */
#include "engine/scene/SceneNodeLink.h"

#include "engine/render/Gfx.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/SpriteText.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

SceneNodeLink* g_root = nullptr;

TransformNode* CurrentRoot() { return g_root ? g_root->GetNode() : nullptr; }

} // namespace

void InstallSceneNodes()
{
    Gfx::SetSceneNodeFactory(&MakeSceneNode);
    TransformNode::SetRootProvider(&CurrentRoot);
}

SceneNode* MakeSceneNode(const char* name, SceneNode* parent)
{
    auto* node = new TransformNode();
    node->SetName(name);
    if (!parent) {
        // A new root takes over without deleting the previous link, which stays alive until its
        // own Release.
        g_root = new SceneNodeLink(node);
        return g_root;
    }
    auto* parentLink = dynamic_cast<SceneNodeLink*>(parent);
    TransformNode* parentNode = parentLink ? parentLink->GetNode() : nullptr;
    if (!parentNode) {
        // The parent is not one of these links or has lost its node, so the unattached new node is
        // given up.
        node->Release();
        return nullptr;
    }
    node->AttachTo(parentNode, false);
    return parentLink->LinkChild(node);
}

SceneNodeLink::~SceneNodeLink()
{
    // Releasing an older root must not clear a newer one.
    if (g_root == this)
        g_root = nullptr;
}

TransformNode* SceneNodeLink::NodeOf(SceneNode* node)
{
    auto* link = dynamic_cast<SceneNodeLink*>(node);
    return link ? link->GetNode() : nullptr;
}

// Returns the same link for the same child, so repeated lookups do not pile up links. A pointer to
// a link whose node is gone dangles after the next call here, which FindModel and CreateModel also
// make.
SceneNodeLink* SceneNodeLink::LinkChild(TransformNode* child)
{
    // Links whose node is gone are dropped here.
    std::erase_if(m_children, [](const std::unique_ptr<SceneNodeLink>& link) { return !link->GetNode(); });
    for (const std::unique_ptr<SceneNodeLink>& link : m_children)
        if (link->GetNode() == child)
            return link.get();
    m_children.push_back(std::make_unique<SceneNodeLink>(child));
    // Marks the link as owned by this list; Release relies on it.
    m_children.back()->m_parent = this;
    return m_children.back().get();
}

void SceneNodeLink::Walk(Gfx& gfx)
{
    if (TransformNode* node = GetNode())
        node->Update(&gfx);
}

void SceneNodeLink::SetPosition(float x, float y)
{
    if (TransformNode* node = GetNode())
        node->SetPosition(math::vector2(x, y));
}

void SceneNodeLink::SetVisible(bool visible)
{
    if (TransformNode* node = GetNode())
        node->SetVisible(visible);
}

void SceneNodeLink::SetDepth(int depth)
{
    if (TransformNode* node = GetNode())
        node->SetDepth(depth, false, false);
}

void SceneNodeLink::Release()
{
    if (TransformNode* node = GetNode())
        node->Release();
    // A child link belongs to its parent's list, so deleting it here would free it twice.
    if (!m_parent)
        delete this;
}

SceneNode* SceneNodeLink::FindModel(const char* name)
{
    Model* model = FindModelByPath(GetNode(), name);
    return model ? LinkChild(model) : nullptr;
}

SceneNode* SceneNodeLink::CreateModel(const char* name)
{
    TransformNode* node = GetNode();
    if (!node)
        return nullptr;
    Model* model = Model::Create(node);
    model->SetName(name);
    return LinkChild(model);
}

void SceneNodeLink::SetModelByName(const char* modelId)
{
    if (auto* model = dynamic_cast<Model*>(GetNode()))
        model->SetModelByName(modelId);
}

void SceneNodeLink::SetText(const wchar_t* text, const char* fontName, const float* position)
{
    auto* model = dynamic_cast<Model*>(GetNode());
    if (!model)
        return;
    SpriteText* sprite = model->GetTextSprite();
    if (fontName)
        sprite->SetFontName(fontName);
    // Position is read as two floats, x then y; null leaves the sprite where it is.
    if (position)
        sprite->SetPosition({position[0], position[1]});
    // Localisation keys are plain ASCII and go through the model's lookup;
    // any other text keeps its wide characters.
    if (text && std::wcsncmp(text, L"$ID_", 4) == 0) {
        std::string key;
        for (const wchar_t* c = text; *c; ++c)
            key += static_cast<char>(*c & 0xFF);
        model->SetText(key.c_str());
    } else {
        // Null text also takes this branch.
        model->SetTextWide(text);
    }
}
