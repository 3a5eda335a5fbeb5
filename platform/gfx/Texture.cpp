/*
 * Keeps texels in the driver and, around a lock, in a copy in memory. Lock hands out a pointer
 * into the copy, and Unlock sends the locked part to the driver. The stored flag says whether the
 * driver holds defined texels: until it is set, Unlock sends the whole picture and Store can fill
 * it with zeros. Allocate has to succeed before texels are sent, and the texture bound beforehand
 * is bound again after each transfer.
 */
#include "platform/gfx/Texture.h"

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/GlFunctions.h"

namespace platform {

Texture::Texture(int w, int h, bool isRenderTarget)
    : width(w), height(h), renderTarget(isRenderTarget), serial(NewGfxSerial())
{
}

Texture::~Texture()
{
    if (name)
        glDeleteTextures(1, &name);
}

bool Texture::Allocate()
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
        return false;
    // Drains errors left by earlier calls, so that they are not taken for a failed allocation at
    // the end.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The texture bound for drawing stays bound.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    // The texels are sent with the first Unlock (or as zeros when the
    // texture is drawn before), not twice.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    // A render target counts as stored at once, so Store does not write zeros over what was drawn
    // into it.
    stored = renderTarget;
    return glGetError() == GL_NO_ERROR;
}

void Texture::Send(const PixelRect& r, const std::uint32_t* texels) const
{
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Source rows lie a full texture width apart even for a small rectangle: at width 256, left 10
    // and top 2 start at word 2 x 256 + 10 = 522.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, texels + std::size_t(r.top) * std::size_t(width) + std::size_t(r.left));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    stored = true;
}

void Texture::Store() const
{
    if (!stored && name)
        Send(PixelRect{0, 0, width, height}, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height)).data());
}

void* Texture::Lock(int& pitch, const PixelRect* rect)
{
    pitch = 0;
    if (renderTarget || locked)
        return nullptr;
    PixelRect r{0, 0, width, height};
    if (rect) {
        r = *rect;
        if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right ||
            r.top >= r.bottom)
            return nullptr;
    }
    // The first lock starts from zeros without asking the driver; a later one reads the texels
    // back if the copy is gone. It is still empty only when that read failed.
    if (pixels.empty())
        pixels = locks == 0 ? std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0u) : ReadBack();
    if (pixels.empty())
        return nullptr;
    ++locks;
    locked = true;
    lockedRect = r;
    // Bytes from one row to the next of the whole picture, also when a rectangle is locked.
    pitch = width * 4;
    return pixels.data() + std::size_t(r.top) * std::size_t(width) + std::size_t(r.left);
}

void Texture::Unlock()
{
    if (!locked)
        return;
    locked = false;
    // The first texels sent are the whole copy: zeros outside the rectangle.
    Send(stored ? lockedRect : PixelRect{0, 0, width, height}, pixels.data());
    // Frees the copy after the first lock only; swapping releases the memory, which clear() need
    // not do. A second lock reads it back and then keeps it, so further locks need no read.
    if (locks == 1)
        std::vector<std::uint32_t>().swap(pixels);
}

std::vector<std::uint32_t> Texture::ReadBack() const
{
    std::vector<std::uint32_t> out;
    if (renderTarget || !name)
        return out;
    out.resize(std::size_t(width) * std::size_t(height));
    // The driver's texels are undefined before the first send, so the answer is zeros.
    if (!stored)
        return out;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
    if (glGetError() != GL_NO_ERROR)
        out.clear();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    return out;
}

std::vector<std::uint32_t> Texture::Pixels() const
{
    // While the texture is locked, the copy also shows writes not yet sent.
    return pixels.empty() ? ReadBack() : pixels;
}

} // namespace platform
