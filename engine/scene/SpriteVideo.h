#pragma once
// A movie on a quad: an Ogg Theora file played into a texture of its own by
// the frame clock, once; the music registered under the movie's file name
// starts with it. It pauses while the application is inactive and reports
// the end of the movie through its end callback and signal 7, then keeps its
// last frame.

#include "engine/core/Callback.h"
#include "engine/core/SignalManager.h"
#include "engine/scene/Sprite.h"

#include <memory>

class gfxVideo;

class SpriteVideo : public Sprite, public Callback {
public:
    explicit SpriteVideo(TransformNode* owner);
    ~SpriteVideo() override;
    static Sprite* Create(TransformNode* owner) { return new SpriteVideo(owner); }

    // Makes a blank texture of the entry's size and opens the movie named
    // by its texture, showing the first frame.
    void InitFromData(const SpriteData* data) override;
    void Render() override;
    // Advances the movie by the timer's frame time.
    void Update() override;
    void SetTransform(const math::matrix3* world) override;
    bool IsAnimated() const override { return true; }

    // One step of the movie clock; the end of the movie ends the player.
    void Advance(float dt);
    gfxVideo* GetPlayer() const { return m_player.get(); }

private:
    // Signal 11: true when the application is active again.
    void OnAppActivated(bool active);

    SignalSlot m_activeSlot;
    std::unique_ptr<gfxVideo> m_player;
    const SpriteData* m_source = nullptr;
};
