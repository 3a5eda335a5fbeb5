#pragma once
// An off-screen picture the device can draw into (a framebuffer object): a
// texture of its size, optionally with a depth buffer of its own. Its
// driver resources can be released before a device reset and created again
// after it; the contents are lost then.

#include "platform/gfx/Texture.h"

#include <memory>

namespace platform {

class GfxDevice;

class RenderTarget {
public:
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    bool HasDepth() const { return withDepth; }

    // Creates the framebuffer, its texture and depth buffer; false (with
    // nothing held) when the driver refuses.
    bool CreateDeviceResources();
    void ReleaseDeviceResources();
    bool HasDeviceResources() const { return framebuffer != 0; }

    // The texture drawn into; null while the resources are released.
    Texture* GetTexture() const { return texture.get(); }

    unsigned GlFramebuffer() const { return framebuffer; }

private:
    friend class GfxDevice;
    RenderTarget(GfxDevice& device, int width, int height, bool withDepth);

    GfxDevice& device;

    int width;
    int height;
    bool withDepth;
    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    std::unique_ptr<Texture> texture;
};

} // namespace platform
