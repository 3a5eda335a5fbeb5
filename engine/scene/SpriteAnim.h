#pragma once
// A frame animation: one prepared quad per frame, switched by the sprite's
// own clock; plays looping, or once with an end callback and signal 7. A
// looping one can call the callback at the end of each run.

#include "engine/core/Callback.h"
#include "engine/scene/Sprite.h"

#include <memory>

struct AnimationData;
struct ModelData;

class SpriteAnim : public Sprite, public Callback {
public:
    static constexpr std::uint32_t kNoFrame = 0xFFFFFFFF;

    explicit SpriteAnim(TransformNode* owner);
    ~SpriteAnim() override;
    static Sprite* Create(TransformNode* owner) { return new SpriteAnim(owner); }

    void Render() override;
    void Update() override;
    void SetTransform(const math::matrix3* world) override;
    void SetFps(float fps) override;
    bool IsAnimated() const override { return true; }
    bool PrepareDraw() override;
    void AddTextureRefs(int group) override;

    virtual bool InitFromAnimation(const AnimationData* data);
    virtual void AllocFrames(std::uint32_t count);
    virtual bool InitFromFrames(const AnimationData* data);
    virtual void SetTime(float t);
    virtual float GetLength() const { return static_cast<float>(m_frameCount) * m_frameTime; }
    virtual void SetReverse(bool on) { m_reverse = on; }
    virtual void SetFrame(std::uint32_t i);
    virtual std::uint32_t GetFrameCount() const { return m_frameCount; }

    void SetPlaying(bool on) { m_playing = on; }
    bool IsPlaying() const { return m_playing; }
    void SetPlayOnce(bool on) { m_once = on; }
    void SetResetAtEnd(bool on) { m_reset = on; }
    // While looping, the end callback runs each time a run is complete.
    void SetCallbackEachRun(bool on);
    bool IsCallbackEachRun() const { return m_callbackEachRun; }
    float GetTime() const { return m_time; }
    float GetFrameTime() const { return m_frameTime; }
    std::uint32_t GetCurrentFrame() const { return m_currentFrame; }
    bool IsOnce() const { return m_once; }
    bool IsResetAtEnd() const { return m_reset; }
    std::uint32_t FrameIndex() const;
    math::vector2 GetPathPoint();

    // Announces the end of a sprite or movie animation (signal 7); the
    // animation manager installs it.
    using EndedHook = void (*)(TransformNode* node);
    static void SetEndedHook(EndedHook hook);
    static void NotifyEnded(TransformNode* node);

protected:
    // Fills frame quads from the images of data, each repeated as often as
    // repeats says (at least once); answers the number of frames filled.
    std::uint32_t FillFrames(const AnimationData* data, bool repeats);
    // Calls the end callback with the owner, then signal 7 if it still lives.
    void ReportEnd();
    const Quad* GetFrameQuad(std::uint32_t i) const { return i < m_frameCount ? &m_frames[i] : nullptr; }
    const math::matrix3* GetWorld() const { return m_world; }
    const AnimationData* GetAnimData() const { return m_animData; }
    void SetFrameCount(std::uint32_t n) { m_frameCount = n; }
    void SetCurrentFrameIndex(std::uint32_t i) { m_currentFrame = i; }

private:
    const AnimationData* m_animData = nullptr;
    const ModelData* m_modelData = nullptr;
    bool m_changed = false;
    std::unique_ptr<Quad[]> m_frames;
    std::uint32_t m_allocated = 0; // quads in m_frames, apart from the frame count
    std::uint32_t m_frameCount = 0;
    const math::matrix3* m_world = nullptr;
    std::uint32_t m_currentFrame = kNoFrame;
    float m_time = 0.0f;
    float m_frameTime = 0.04f;
    bool m_playing = true;
    bool m_once = false;
    bool m_reset = false;
    bool m_ended = false;
    bool m_reverse = false;
    bool m_callbackEachRun = false;
    // Complete runs counted when the last one was reported.
    double m_runsReported = 0.0;
};
