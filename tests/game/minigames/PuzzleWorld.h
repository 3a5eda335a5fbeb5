#pragma once
// What the puzzle tests share: a minigame over a pane built by hand (the
// pane owns it and deletes it), a pointer driven frame by frame, and empty
// "fadein" / "fadeout" animations so that fades end with their callbacks.

#include "../flow/GameWorld.h"

#include "engine/scene/Animation.h"
#include "engine/scene/AnimationManager.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"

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
        node->SetRect({-size / 2.0f, -size / 2.0f}, {size / 2.0f, size / 2.0f}); // centred: turns keep it in place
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
        Frame(0.02f);
    }
    // A whole click: down in one frame, up (a click) in the next.
    void Click(float x, float y, int button = 0)
    {
        Step(x, y, button, true);
        Step(x, y, button, false);
    }
};
