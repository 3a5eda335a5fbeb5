#pragma once
// Searches of a node's subtree by wildcard name, optionally restricted to
// one node class: the first match in pre-order, every match, or the node
// reached by a '/'-separated path of child names. They take no references.

#include "engine/core/StringUtils.h"
#include "engine/scene/TransformNode.h"

#include <string>
#include <vector>

namespace nodesearch {

template <class T>
T* FindIn(const TransformNode* start, const WildcardMatch& matcher)
{
    for (TransformNode* c = start->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (matcher.Match(c->GetName()))
            if (T* t = dynamic_cast<T*>(c))
                return t;
        if (T* r = FindIn<T>(c, matcher))
            return r;
    }
    return nullptr;
}

template <class T>
void CollectIn(const TransformNode* start, const WildcardMatch& matcher, bool recursive, std::vector<T*>& out)
{
    for (TransformNode* c = start->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (T* t = dynamic_cast<T*>(c); t && matcher.Match(c->GetName()))
            out.push_back(t);
        if (recursive)
            CollectIn<T>(c, matcher, true, out);
    }
}

} // namespace nodesearch

// The first descendant of start (start excluded) in pre-order that is a T
// and whose name matches pattern.
template <class T>
T* Find(const TransformNode* start, const char* pattern)
{
    if (!start)
        return nullptr;
    WildcardMatch matcher;
    matcher.SetPattern(pattern);
    return nodesearch::FindIn<T>(start, matcher);
}

// Every child (every descendant when recursive) that is a T and matches.
template <class T>
std::vector<T*> Collect(const TransformNode* start, const char* pattern, bool recursive)
{
    std::vector<T*> out;
    if (!start)
        return out;
    WildcardMatch matcher;
    matcher.SetPattern(pattern);
    nodesearch::CollectIn<T>(start, matcher, recursive, out);
    return out;
}

// Walks the path one child name (a wildcard pattern) at a time, taking the
// first matching child each step; null when a step fails or the end is not a T.
template <class T>
T* FindByPath(const TransformNode* start, const char* path)
{
    if (!start || !path)
        return nullptr;
    std::vector<std::string> segments = SplitString(path, '/');
    if (segments.empty())
        return nullptr;
    const TransformNode* node = start;
    for (const std::string& segment : segments) {
        node = node->FindChild(segment.c_str());
        if (!node)
            return nullptr;
    }
    return dynamic_cast<T*>(const_cast<TransformNode*>(node));
}

TransformNode* FindNodeByPath(const TransformNode* start, const char* path);
Model* FindModelByPath(const TransformNode* start, const char* path);
