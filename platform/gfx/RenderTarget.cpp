/*
 * Builds and frees a framebuffer object with a texture for colour and, if asked for, a
 * renderbuffer for depth. The constructor makes no driver calls; CreateDeviceResources does, and a
 * nonzero framebuffer name then marks the resources as held.
 */
#include "platform/gfx/RenderTarget.h"

#include "platform/gfx/GfxDevice.h"
#include "platform/gfx/GlFunctions.h"

namespace platform {

RenderTarget::RenderTarget(GfxDevice& owner, int w, int h, bool depth)
    : device(owner), width(w), height(h), withDepth(depth)
{
}

RenderTarget::~RenderTarget()
{
    device.ForgetRenderTarget(this);
    ReleaseDeviceResources();
}

bool RenderTarget::CreateDeviceResources()
{
    if (framebuffer)
        return true;
    const gl::Functions& f = gl::Get();
    texture.reset(new Texture(width, height, true));
    if (!texture->Allocate()) {
        texture.reset();
        return false;
    }
    // The binding is put back below, so creating a target does not redirect the drawing under way.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    f.GenFramebuffers(1, &framebuffer);
    f.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->GlName(), 0);
    if (withDepth) {
        f.GenRenderbuffers(1, &depthBuffer);
        f.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        f.BindRenderbuffer(GL_RENDERBUFFER, 0);
        f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    const bool complete = f.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f.BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        // This also drops the texture and zeroes the names, so a later call can start over.
        ReleaseDeviceResources();
        return false;
    }
    return true;
}

void RenderTarget::ReleaseDeviceResources()
{
    const gl::Functions& f = gl::Get();
    // Deleting a bound framebuffer makes OpenGL fall back to framebuffer 0 behind the device's
    // back, so the device leaves this target first.
    if (framebuffer && device.GetRenderTarget() == this)
        device.SetRenderTarget(nullptr);
    if (framebuffer)
        f.DeleteFramebuffers(1, &framebuffer);
    if (depthBuffer)
        f.DeleteRenderbuffers(1, &depthBuffer);
    framebuffer = 0;
    depthBuffer = 0;
    texture.reset();
}

} // namespace platform
