#pragma once
// What the minigame tests share: the game world with its current player
// (game variables work), a scene root of their own and small builders of
// node trees that stand in for the panels' documents.

#include "tests/support/GameWorld.h"

#include "engine/resources/Profile.h"
#include "engine/resources/Saver.h"
#include "engine/scene/Model.h"
#include "game/flow/qhGameData.h"

#include <string>

struct MinigameWorld : GameWorld {
    static TransformNode*& SceneRoot()
    {
        static TransformNode* root = nullptr;
        return root;
    }

    void SetUp() override
    {
        GameWorld::SetUp();
        SceneRoot() = new TransformNode();
        TransformNode::SetRootProvider([] { return SceneRoot(); });
        root = new TransformNode();
        root->SetName("panel");
    }

    void TearDown() override
    {
        delete root;
        TransformNode::SetRootProvider([]() -> TransformNode* { return nullptr; });
        delete SceneRoot();
        SceneRoot() = nullptr;
        GameWorld::TearDown();
    }

    static TransformNode* Node(TransformNode* parent, const char* name, int tag = 0)
    {
        auto* node = new TransformNode();
        node->SetName(name);
        node->SetTag(tag);
        parent->AddChild(node);
        return node;
    }
    // A model with a hit box of size w by h around its origin at (x, y).
    static Model* Box(TransformNode* parent, const char* name, float x, float y, float w, float h, int tag = 0)
    {
        Model* model = Model::Create(parent);
        model->SetName(name);
        model->SetTag(tag);
        model->SetPosition({x, y});
        model->SetRect({-w / 2, -h / 2}, {w / 2, h / 2});
        return model;
    }

    // Writes a progress table into a file, empties it and reads it back.
    bool SaveAndReload(bool (*save)(Saver&), bool (*load)(Saver&), void (*clear)())
    {
        const std::string path = m_home + "/table.bin";
        Saver out;
        if (!out.OpenWrite(path) || !save(out) || !out.Close())
            return false;
        clear();
        Saver in;
        return in.OpenRead(path) && load(in);
    }

    WinMouse* Pointer() { return static_cast<WinMouse*>(Mouse::Instance()); }
    void MoveTo(float x, float y)
    {
        Pointer()->EndFrame();
        Pointer()->OnMove({x, y});
    }

    TransformNode* root = nullptr;
};
