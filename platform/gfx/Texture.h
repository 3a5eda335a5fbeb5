#pragma once
// A device texture of 32-bit ARGB texels. A managed texture keeps a copy of
// its texels in memory: Lock hands out that copy with its pitch and Unlock
// sends the locked rectangle to the driver, so the texture survives every
// device reset. A render target's texture (see RenderTarget) has no copy;
// its rows are stored bottom up, so the device flips its v coordinate when
// it is bound and pictures come out upright.

#include <cstdint>
#include <vector>

namespace platform {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    bool IsRenderTarget() const { return renderTarget; }

    // Locks a rectangle (the whole texture for null): answers its first
    // texel and the bytes from one row to the next, or null when the
    // texture is a render target's, already locked or the rectangle does
    // not lie inside it.
    void* Lock(int& pitch, const PixelRect* rect = nullptr);
    // Sends the locked rectangle to the driver; nothing when not locked.
    void Unlock();
    bool IsLocked() const { return locked; }

    // The memory copy, rows top down (empty for a render target's texture).
    const std::vector<std::uint32_t>& Pixels() const { return pixels; }

    unsigned GlName() const { return name; }

private:
    friend class GfxDevice;
    friend class RenderTarget;
    Texture(int width, int height, bool renderTarget);
    bool Allocate();

    int width;
    int height;
    bool renderTarget;
    bool locked = false;
    PixelRect lockedRect;
    unsigned name = 0;
    std::vector<std::uint32_t> pixels;
};

} // namespace platform
