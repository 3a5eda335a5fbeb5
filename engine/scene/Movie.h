#pragma once
// gfxVideo: plays one Ogg Theora file into a 32-bit texture by the game's
// clock. Frames are decoded as the clock passes their display times (late
// ones are decoded and dropped), and only the frame shown is converted from
// YCbCr 4:2:0 to ARGB and written through the texture lock.

#include "engine/resources/File.h"

#include <cstdint>
#include <memory>

class Gfx;
class SceneGfx;

class gfxVideo {
public:
    // Plays into textures of the renderer (the game's one when it exists)
    // and starts paused when the renderer is.
    gfxVideo();
    explicit gfxVideo(Gfx& gfx);
    virtual ~gfxVideo();
    gfxVideo(const gfxVideo&) = delete;
    gfxVideo& operator=(const gfxVideo&) = delete;

    // Opens the file and reads the stream headers. True when the file opened
    // and the headers did not fail, also when it holds no Theora stream.
    bool Open(const char* path, int width, int height);
    void SetTexture(int handle) { m_texture = handle; }
    // Advances the clock and shows the frame that is due; false at the end
    // of the file.
    bool Update(float elapsed);
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool IsPaused() const { return m_paused; }

    bool HasVideo() const { return m_theoraHeaders > 0; }
    int GetOutputWidth() const { return m_outputWidth; }
    int GetOutputHeight() const { return m_outputHeight; }
    double GetFrameTime() const { return m_frameTime; }

    // The YCbCr to ARGB conversion of one pixel (full-range luma).
    static std::uint32_t ConvertPixel(int y, int cb, int cr);

private:
    struct Plane {
        int width = 0, height = 0, stride = 0;
        std::unique_ptr<unsigned char[]> pixels;
    };

    int ReadData();
    void QueuePage();
    bool ReadHeaders();
    void ConvertFrame();

    // The Ogg and Theora decoder state (kept in Movie.cpp).
    struct Codec;

    SceneGfx* m_textures = nullptr;
    std::unique_ptr<Codec> m_codec;
    bool m_frameReady = false;
    double m_frameTime = 0.0;
    int m_theoraHeaders = 0;
    int m_headersPending = 0;
    bool m_stateFlag = false;
    Plane m_planes[3];
    int m_texture = -1;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    FileHandle m_file = nullptr;
    float m_clock = 0.0f;
    bool m_paused = false;
    bool m_syncReady = false;
};
