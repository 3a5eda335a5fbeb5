/*
 * Binds the subtree search templates to TransformNode and Model as ordinary functions. Model.h is
 * included because the searches reach a Model through dynamic_cast, which needs the complete class
 * and not just a forward declaration.
 */
#include "engine/scene/NodeSearch.h"

#include "engine/scene/Model.h"

TransformNode* TransformNode::FindNode(const char* pattern) const { return Find<TransformNode>(this, pattern); }

Model* TransformNode::FindModel(const char* pattern) const { return Find<Model>(this, pattern); }

std::vector<TransformNode*> TransformNode::CollectNodes(const char* pattern, bool recursive) const
{
    return Collect<TransformNode>(this, pattern, recursive);
}

std::vector<Model*> TransformNode::CollectModels(const char* pattern, bool recursive) const
{
    return Collect<Model>(this, pattern, recursive);
}

TransformNode* FindNodeByPath(const TransformNode* start, const char* path)
{
    return FindByPath<TransformNode>(start, path);
}

Model* FindModelByPath(const TransformNode* start, const char* path) { return FindByPath<Model>(start, path); }
