#pragma once
// What the puzzle tests share: a minigame over a pane built by hand (the
// pane owns it and deletes it), a pointer driven frame by frame, and empty
// "fadein" / "fadeout" animations so that fades end with their callbacks.

#include "tests/support/GameWorld.h"

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Mover.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"

#include <type_traits>

// An animation that changes nothing.
struct EmptyFade : Animation {
    void Load(ILoadable*, IElementLoad&) override {}
    void ApplyTrack(float, TransformNode*) override {}
};

template <class Game>
struct PuzzleWorld : GameWorld {
    PaneObject* pane = nullptr;
    Game* game = nullptr;

    void SetUp() override
    {
        GameWorld::SetUp();
        for (const char* name : {"fadein", "fadeout"}) {
            auto* fade = new EmptyFade();
            fade->SetName(name);
            fade->SetDuration(0.1f);
            AnimationManager::Instance()->AddAnimation(fade);
        }
        pane = PaneObject::Create(nullptr);
        game = new Game();
        pane->SetCustomData(game);
        game->SetPanel(pane);
        game->SetChapter(6);
    }
    void TearDown() override
    {
        pane->Release();
        GameWorld::TearDown();
    }

    // A node of size by size units centred on (x, y).
    template <class T = PanelControlButton>
    T* Node(const char* name, float x, float y, TransformNode* parent = nullptr, float size = 10.0f)
    {
        auto* node = new T();
        node->SetName(name);
        if constexpr (std::is_base_of_v<Model, T>) // centred, so that turns keep it in place
            node->SetRect({-size / 2.0f, -size / 2.0f}, {size / 2.0f, size / 2.0f});
        node->AttachTo(parent ? parent : pane, false);
        node->SetPosition({x, y});
        return node;
    }

    WinMouse* Pointer() { return static_cast<WinMouse*>(Mouse::Instance()); }
    // One frame of the game with the pointer at (x, y) and the button going
    // down (press) or coming up (release); then the engine's frame.
    void Step(float x, float y, int button = -1, bool down = true)
    {
        Pointer()->OnMove({x, y});
        if (button >= 0) {
            if (down)
                Pointer()->OnButtonDown(button);
            else
                Pointer()->OnButtonUp(button);
        }
        game->Update(0.02f);
        Pointer()->EndFrame();
        Tick(0.02f);
    }
    // Movers advance their nodes from the frame's updatables, which need an
    // application; here they are advanced by hand before the engine's frame.
    static void AdvanceMovers(TransformNode* node, float dt)
    {
        for (TransformNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (Mover* mover = child->GetMover().Get())
                mover->PreUpdate(dt);
            AdvanceMovers(child, dt);
        }
    }
    void Tick(float dt)
    {
        AdvanceMovers(pane, dt);
        Frame(dt);
    }
    void Play(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.02f)
            Tick(0.02f);
    }
    // A whole click: down in one frame, up (a click) in the next.
    void Click(float x, float y, int button = 0)
    {
        Step(x, y, button, true);
        Step(x, y, button, false);
    }
};
