#pragma once
// An optional record of the calls made on the graphics device, so that code
// above it (batching, state changes) can be checked without pictures.
// The device appends to the log it is given; nothing is recorded without one.

#include <cstddef>
#include <vector>

namespace platform {

enum class GfxCall {
    Reset,
    BeginScene,
    EndScene,
    Clear,
    Present,
    SetRenderTarget,  // object: the target, null for the back buffer
    SetTransform,     // a: TransformKind
    SetTexture,       // a: stage; object: the texture, null for none
    SetBlend,         // a: source factor, b: destination factor (as given)
    SetAlphaTest,     // a: on, b: reference
    SetDepthTest,     // a: on
    SetDepthWrite,    // a: on
    SetCullMode,      // a: CullMode
    DrawPrimitive,    // a: PrimitiveType, b: start vertex, c: primitives
    DrawIndexed,      // a: min vertex, b: vertex count, c: start index, d: triangles
    DrawMeshSubset,   // a: attribute; object: the mesh
};

struct GfxCallRecord {
    GfxCall call;
    int a = 0, b = 0, c = 0, d = 0;
    const void* object = nullptr;
};

class GfxCallLog {
public:
    void Add(const GfxCallRecord& record) { records.push_back(record); }
    void Clear() { records.clear(); }
    const std::vector<GfxCallRecord>& Records() const { return records; }
    // The records of one kind, in order.
    std::vector<GfxCallRecord> Of(GfxCall call) const;
    std::size_t Count(GfxCall call) const { return Of(call).size(); }

private:
    std::vector<GfxCallRecord> records;
};

} // namespace platform
