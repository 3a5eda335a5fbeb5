#pragma once
// A device texture of 32-bit ARGB texels, zero at the start. Lock hands out
// a copy of the texels in memory with its pitch and Unlock sends the locked
// rectangle to the driver. Most textures are locked once, to fill them, so
// the copy goes after the first Unlock; a texture locked again has its
// texels read back from the driver and keeps its copy from then on. The
// driver keeps the texels through every device reset. A render target's
// texture (see RenderTarget) has no copy; its rows are stored bottom up, so
// the device flips its v coordinate when it is bound and pictures come out
// upright.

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

    // The texels, rows top down: the memory copy, else read back from the
    // driver (empty for a render target's texture).
    std::vector<std::uint32_t> Pixels() const;
    // Whether the texels are kept in memory now.
    bool HasMemoryCopy() const { return !pixels.empty(); }

    unsigned GlName() const { return name; }
    std::uint64_t Serial() const { return serial; }

private:
    friend class GfxDevice;
    friend class RenderTarget;
    Texture(int width, int height, bool renderTarget);
    bool Allocate();
    std::vector<std::uint32_t> ReadBack() const;
    // Sends a rectangle of texels (rows width apart) to the driver.
    void Send(const PixelRect& rect, const std::uint32_t* texels) const;
    // Gives the driver's storage its zeros when nothing was sent yet.
    void Store() const;

    int width;
    int height;
    bool renderTarget;
    bool locked = false;
    int locks = 0;
    PixelRect lockedRect;
    unsigned name = 0;
    std::uint64_t serial;
    mutable bool stored = false; // the driver holds the texels
    std::vector<std::uint32_t> pixels;
};

} // namespace platform
