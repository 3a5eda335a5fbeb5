#pragma once
// Vertex and index buffers. Both keep their contents in memory: Lock hands
// out that memory and Unlock marks it for the driver. A vertex buffer sends
// only vertices from the start of the buffer: at the first draw after an
// Unlock that says how many were written, those, in one upload into fresh
// storage of that size; else the vertices a draw needs, growing by at least
// doubling. A large dynamic buffer that is filled from the front so costs
// what is used. Index buffers hold 16-bit indices and are sent whole at
// Unlock.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class VertexBuffer {
public:
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    int Count() const { return count; }
    unsigned Format() const { return format; }
    std::size_t Stride() const { return stride; }

    // The whole buffer; null when already locked.
    void* Lock();
    // written: the vertices [0, written) filled since the Lock, which the
    // next draw sends at once; -1 when not known.
    void Unlock(int written = -1);
    bool IsLocked() const { return locked; }

    // Makes sure vertices [0, end) are with the driver; false when locked
    // or end lies past the buffer. Binds the buffer unless it is bound.
    bool Prepare(int end, bool bound = false) const;
    std::uint64_t Serial() const { return serial; }

private:
    friend class GfxDevice;
    VertexBuffer(int count, unsigned format);
    bool Allocate();

    int count;
    unsigned format;
    std::size_t stride;
    bool locked = false;
    unsigned name = 0;
    std::uint64_t serial;
    mutable int sent = 0;
    int written = -1;
    std::vector<std::uint8_t> data;
};

class IndexBuffer {
public:
    ~IndexBuffer();
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    int Count() const { return count; }
    std::uint16_t* Lock();
    void Unlock();
    bool IsLocked() const { return locked; }
    unsigned GlName() const { return name; }
    std::uint64_t Serial() const { return serial; }

private:
    friend class GfxDevice;
    explicit IndexBuffer(int count);
    bool Allocate();

    int count;
    bool locked = false;
    unsigned name = 0;
    std::uint64_t serial;
    std::vector<std::uint16_t> data;
};

} // namespace platform
