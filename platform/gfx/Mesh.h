#pragma once
// A triangle mesh: a vertex buffer of any vertex layout, three 16-bit
// indices per face and one attribute (material number) per face. A subset
// is every face of one attribute; Optimize sorts the faces by attribute so
// that each subset is drawn in one call.

#include "platform/gfx/GfxBuffers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Mesh {
public:
    int FaceCount() const { return faceCount; }
    int VertexCount() const { return vertices->Count(); }
    unsigned Format() const { return vertices->Format(); }
    std::size_t Stride() const { return vertices->Stride(); }

    void* LockVertices() { return vertices->Lock(); }
    void UnlockVertices() { vertices->Unlock(); }
    std::uint16_t* LockIndices() { return indices->Lock(); }
    void UnlockIndices() { indices->Unlock(); }
    // The attributes live in memory only; no unlock is needed.
    std::uint32_t* Attributes() { return attributes.data(); }

    // Sorts the faces by attribute, keeping their order within a subset.
    void Optimize();

    const VertexBuffer& Vertices() const { return *vertices; }
    const IndexBuffer& Indices() const { return *indices; }
    // Runs of consecutive faces with the attribute: {first face, count}.
    std::vector<std::pair<int, int>> SubsetRuns(std::uint32_t attribute) const;

private:
    friend class GfxDevice;
    Mesh(int faceCount, std::unique_ptr<VertexBuffer> vertices, std::unique_ptr<IndexBuffer> indices);

    int faceCount;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    std::vector<std::uint32_t> attributes;
};

} // namespace platform
