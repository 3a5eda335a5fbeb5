#include "platform/gfx/GfxBuffers.h"

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/GlFunctions.h"

#include <algorithm>

namespace platform {

VertexBuffer::VertexBuffer(int n, unsigned vertexFormat)
    : count(n), format(vertexFormat), stride(VertexStride(vertexFormat)), serial(NewGfxSerial())
{
}

VertexBuffer::~VertexBuffer()
{
    if (name)
        gl::Get().DeleteBuffers(1, &name);
}

bool VertexBuffer::Allocate()
{
    if (count <= 0 || stride == 0)
        return false;
    data.assign(std::size_t(count) * stride, 0);
    const gl::Functions& f = gl::Get();
    while (glGetError() != GL_NO_ERROR) {
    }
    f.GenBuffers(1, &name);
    f.BindBuffer(GL_ARRAY_BUFFER, name);
    f.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size()), nullptr, GL_DYNAMIC_DRAW);
    f.BindBuffer(GL_ARRAY_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

void* VertexBuffer::Lock()
{
    if (locked)
        return nullptr;
    locked = true;
    return data.data();
}

void VertexBuffer::Unlock(int writtenVertices)
{
    if (!locked)
        return;
    locked = false;
    sent = 0;
    written = std::min(writtenVertices, count);
}

bool VertexBuffer::Prepare(int end, bool bound) const
{
    if (locked || end < 0 || end > count)
        return false;
    const gl::Functions& f = gl::Get();
    if (!bound)
        f.BindBuffer(GL_ARRAY_BUFFER, name);
    if (end > sent) {
        // Writing into storage that queued draws still read makes the
        // driver wait for them, at every draw of a frame; fresh storage
        // each time does not. The storage is the size of what is sent (the
        // driver clears what it allocates), and with the count written
        // known everything goes at once; else the amount sent at least
        // doubles, so a frame of many draws sends its vertices a few
        // times, not once per draw.
        const int upTo = end <= written ? written : std::min(count, std::max({end, 2 * sent, 256}));
        f.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::size_t(upTo) * stride), data.data(), GL_STREAM_DRAW);
        sent = upTo;
    }
    return true;
}

IndexBuffer::IndexBuffer(int n) : count(n), serial(NewGfxSerial()) {}

IndexBuffer::~IndexBuffer()
{
    if (name)
        gl::Get().DeleteBuffers(1, &name);
}

bool IndexBuffer::Allocate()
{
    if (count <= 0)
        return false;
    data.assign(std::size_t(count), 0);
    const gl::Functions& f = gl::Get();
    while (glGetError() != GL_NO_ERROR) {
    }
    f.GenBuffers(1, &name);
    f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    f.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.size() * 2), data.data(), GL_STATIC_DRAW);
    f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

std::uint16_t* IndexBuffer::Lock()
{
    if (locked)
        return nullptr;
    locked = true;
    return data.data();
}

void IndexBuffer::Unlock()
{
    if (!locked)
        return;
    locked = false;
    // The index buffer bound for drawing stays bound.
    const gl::Functions& f = gl::Get();
    GLint previous = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &previous);
    f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    f.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(data.size() * 2), data.data());
    f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(previous));
}

} // namespace platform
