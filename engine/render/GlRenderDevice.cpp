/*
 * Carries the renderer's device calls over to a platform::GfxDevice, converting formats,
 * parameters and results on the way. Textures, render targets and meshes are owned here and known
 * to the caller by ids drawn from one counter, with 0 reported when creation fails. Create comes
 * first: without a device, the calls that need one fail or do nothing. CreateBuffers then makes
 * the quad and line buffers, which are filled between lock and unlock and bound anew by each draw
 * that uses them. What the device made is released before the device itself.
 */
#include "engine/render/GlRenderDevice.h"

#include "engine/core/Log.h"
#include "platform/Window.h"
#include "platform/gfx/DdsFile.h"
#include "platform/gfx/DisplayModes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// The renderer's vertices are the device's own layouts.
static_assert(sizeof(Vertex) == sizeof(platform::QuadVertex) && offsetof(Vertex, color) == 12 &&
              offsetof(Vertex, u) == 16);
// LockLines casts buffer memory straight to LineVertex, so a size or colour offset that drifted
// apart would garble the lines instead of failing.
static_assert(sizeof(LineVertex) == sizeof(platform::LineVertex) && offsetof(LineVertex, color) == 16);

namespace {

// A format without a counterpart comes back as Unknown.
DisplayFormat ToDisplayFormat(platform::PixelFormat format)
{
    switch (format) {
    case platform::PixelFormat::A8R8G8B8: return DisplayFormat::A8R8G8B8;
    case platform::PixelFormat::X8R8G8B8: return DisplayFormat::X8R8G8B8;
    case platform::PixelFormat::A1R5G5B5: return DisplayFormat::A1R5G5B5;
    case platform::PixelFormat::X1R5G5B5: return DisplayFormat::X1R5G5B5;
    case platform::PixelFormat::R5G6B5: return DisplayFormat::R5G6B5;
    case platform::PixelFormat::Unknown: break;
    }
    return DisplayFormat::Unknown;
}

// Must list the same pairs as ToDisplayFormat, so that a format taken from an enumerated mode
// comes back unchanged when it is passed to Create or Reset.
platform::PixelFormat ToPixelFormat(DisplayFormat format)
{
    switch (format) {
    case DisplayFormat::A8R8G8B8: return platform::PixelFormat::A8R8G8B8;
    case DisplayFormat::X8R8G8B8: return platform::PixelFormat::X8R8G8B8;
    case DisplayFormat::A1R5G5B5: return platform::PixelFormat::A1R5G5B5;
    case DisplayFormat::X1R5G5B5: return platform::PixelFormat::X1R5G5B5;
    case DisplayFormat::R5G6B5: return platform::PixelFormat::R5G6B5;
    case DisplayFormat::Unknown: break;
    }
    return platform::PixelFormat::Unknown;
}

VideoMode ToVideoMode(const platform::DisplayMode& mode)
{
    return VideoMode{mode.width, mode.height, ToDisplayFormat(mode.format)};
}

// Copies field by field: a parameter added to PresentParams reaches the device only once it is
// added here too.
platform::PresentParams ToPlatform(const PresentParams& p)
{
    platform::PresentParams out;
    out.width = p.width;
    out.height = p.height;
    out.format = ToPixelFormat(p.format);
    out.windowed = p.windowed;
    out.depthBuffer = p.depthBuffer;
    out.vsync = p.vsync;
    return out;
}

// Only a lost device and one waiting for a reset are told apart; every other error becomes Failed.
DeviceStatus ToStatus(platform::GfxResult result)
{
    switch (result) {
    case platform::GfxResult::Ok: return DeviceStatus::Ok;
    case platform::GfxResult::DeviceLost: return DeviceStatus::Lost;
    case platform::GfxResult::DeviceNotReset: return DeviceStatus::NotReset;
    default: return DeviceStatus::Failed;
    }
}

} // namespace

std::unique_ptr<RenderDevice> MakeGlRenderDevice()
{
    return std::make_unique<GlRenderDevice>();
}

GlRenderDevice::~GlRenderDevice()
{
    ReleaseResources();
}

void GlRenderDevice::ReleaseResources()
{
    // Everything the device made goes before it.
    m_meshes.clear();
    // Unbinds the buffers through m_device, so it has to run while the device still exists.
    ReleaseBuffers();
    m_textures.clear();
    m_device.reset();
}

std::vector<VideoMode> GlRenderDevice::EnumerateModes()
{
    std::vector<VideoMode> modes;
    for (const platform::DisplayMode& mode : platform::EnumerateDisplayModes())
        modes.push_back(ToVideoMode(mode));
    return modes;
}

// On failure mode keeps what the caller had in it.
bool GlRenderDevice::GetDesktopMode(VideoMode& mode)
{
    platform::DisplayMode desktop;
    if (!platform::GetDesktopDisplayMode(desktop))
        return false;
    mode = ToVideoMode(desktop);
    return true;
}

// Replaces any earlier device. The old one goes first, together with all its textures, meshes and
// buffers, so their ids stop working and a failed call leaves no device at all.
bool GlRenderDevice::Create(platform::WindowHandle window, const PresentParams& params)
{
    ReleaseResources();
    SDL_Window* sdl = nullptr;
    // A null window is passed on as a null SDL window; only a handle that has no SDL window behind
    // it is an error.
    if (window) {
        sdl = platform::GetSdlWindow(window);
        if (!sdl) {
            Out_log("no window for the device");
            return false;
        }
    }
    std::string error;
    m_device = platform::GfxDevice::Create(sdl, ToPlatform(params), &error);
    if (!m_device) {
        Out_log("%s", error.c_str());
        return false;
    }
    // Sprites place their corners on Direct3D's pixel edges (-0.5).
    m_device->SetWholePixelCentres(true);
    return true;
}

DeviceStatus GlRenderDevice::TestCooperativeLevel()
{
    return m_device ? ToStatus(m_device->TestCooperativeLevel()) : DeviceStatus::Failed;
}

// Releases and rebuilds none of the objects held here; it passes the parameters on and translates
// the result.
DeviceStatus GlRenderDevice::Reset(const PresentParams& params)
{
    return m_device ? ToStatus(m_device->Reset(ToPlatform(params))) : DeviceStatus::Failed;
}

// Textures and render targets.

DeviceTextureId GlRenderDevice::CreateTexture(int width, int height)
{
    if (!m_device)
        return 0;
    // An entry holds either a texture or a render target, never both. Which of the two is set
    // decides what the other methods allow: only a texture can be locked or saved, only a target
    // can be drawn into.
    DeviceTexture entry;
    entry.texture = m_device->CreateTexture(width, height);
    if (!entry.texture)
        return 0;
    // The id is taken only after the device has delivered, so a failure uses none up. The counter
    // only moves forward and is shared with the meshes, so a released id is not handed to the next
    // object.
    DeviceTextureId id = m_nextId++;
    m_textures[id] = std::move(entry);
    return id;
}

DeviceTextureId GlRenderDevice::CreateRenderTarget(int width, int height)
{
    if (!m_device)
        return 0;
    DeviceTexture entry;
    entry.target = m_device->CreateRenderTarget(width, height, true);
    if (!entry.target)
        return 0;
    DeviceTextureId id = m_nextId++;
    m_textures[id] = std::move(entry);
    return id;
}

// Destroys the texture or target with its entry; an unknown id changes nothing.
void GlRenderDevice::ReleaseTexture(DeviceTextureId texture)
{
    m_textures.erase(texture);
}

// A render target answers with the texture behind it, so a picture drawn into it can be bound like
// any other texture. Unknown ids give null.
const platform::Texture* GlRenderDevice::TextureOf(DeviceTextureId id) const
{
    auto it = m_textures.find(id);
    if (it == m_textures.end())
        return nullptr;
    if (it->second.target)
        return it->second.target->GetTexture();
    return it->second.texture.get();
}

// Null for an unknown id and also for a plain texture, whose target is empty.
platform::RenderTarget* GlRenderDevice::TargetOf(DeviceTextureId id) const
{
    auto it = m_textures.find(id);
    return it == m_textures.end() ? nullptr : it->second.target.get();
}

std::uint32_t* GlRenderDevice::LockTexture(DeviceTextureId texture, int& pitch)
{
    // Set before the lookup, so a refused lock leaves the caller with pitch 0 rather than an old
    // value.
    pitch = 0;
    auto it = m_textures.find(texture);
    if (it == m_textures.end() || !it->second.texture)
        return nullptr;
    return static_cast<std::uint32_t*>(it->second.texture->Lock(pitch));
}

void GlRenderDevice::UnlockTexture(DeviceTextureId texture)
{
    auto it = m_textures.find(texture);
    if (it != m_textures.end() && it->second.texture)
        it->second.texture->Unlock();
}

bool GlRenderDevice::SaveTextureDds(DeviceTextureId texture, const char* path)
{
    auto it = m_textures.find(texture);
    return it != m_textures.end() && it->second.texture && platform::SaveTextureDds(*it->second.texture, path);
}

bool GlRenderDevice::SetRenderTarget(DeviceTextureId target)
{
    if (!m_device)
        return false;
    // Id 0 hands the device a null target. An id that is not a render target returns false without
    // calling the device, so the current target stays.
    if (target == 0)
        return m_device->SetRenderTarget(nullptr);
    platform::RenderTarget* rt = TargetOf(target);
    return rt && m_device->SetRenderTarget(rt);
}

bool GlRenderDevice::ReadPixels(DeviceTextureId target, std::vector<std::uint32_t>& out, int& width, int& height)
{
    if (!m_device)
        return false;
    const platform::RenderTarget* from = target ? TargetOf(target) : nullptr;
    // Without this check a bad id would reach the device as null, the same as id 0, and the wrong
    // picture would be read as if all were well.
    if (target && !from)
        return false;
    return m_device->ReadPixels(from, out, width, height);
}

// The quad and line buffers.

bool GlRenderDevice::CreateBuffers(int quadCapacity, int lineCapacity)
{
    // The old buffers go before the checks, so a refused or failed call leaves none behind.
    ReleaseBuffers();
    // 16-bit indices reach 65536 vertices: 16384 quads.
    if (!m_device || quadCapacity <= 0 || quadCapacity > 16384 || lineCapacity <= 0)
        return false;
    // Each quad takes four vertices and six indices, as its two triangles share a diagonal.
    m_quads = m_device->CreateVertexBuffer(quadCapacity * 4, platform::QuadVertexFormat);
    m_indices = m_device->CreateIndexBuffer(quadCapacity * 6);
    m_lines = m_device->CreateVertexBuffer(lineCapacity, platform::LineVertexFormat);
    // All three buffers or none: a partial set is dropped again.
    if (!m_quads || !m_indices || !m_lines) {
        ReleaseBuffers();
        return false;
    }
    auto* quads = static_cast<Vertex*>(m_quads->Lock());
    std::fill(quads, quads + quadCapacity * 4, Vertex());
    m_quads->Unlock();
    std::uint16_t* index = m_indices->Lock();
    // The indices are the same for any quads, so they are written once here. Quad 1 gets 4, 5, 6
    // and 5, 7, 6, and quad k starts at index 6k. The last quad allowed, 16383, ends at vertex
    // 65535, the highest a 16-bit index can hold.
    for (int k = 0; k < quadCapacity; ++k) {
        const int at = k * 6, v = k * 4;
        const int pattern[6] = {v, v + 1, v + 2, v + 1, v + 3, v + 2};
        for (int i = 0; i < 6; ++i)
            index[at + i] = static_cast<std::uint16_t>(pattern[i]);
    }
    m_indices->Unlock();
    auto* lines = static_cast<LineVertex*>(m_lines->Lock());
    std::fill(lines, lines + lineCapacity, LineVertex());
    m_lines->Unlock();
    return true;
}

void GlRenderDevice::ReleaseBuffers()
{
    // The device is told to let go of the buffers before they are destroyed, so it keeps no
    // pointer to freed ones.
    if (m_device) {
        m_device->SetStreamSource(nullptr);
        m_device->SetIndices(nullptr);
    }
    m_quads.reset();
    m_indices.reset();
    m_lines.reset();
}

Vertex* GlRenderDevice::LockQuads()
{
    // The whole buffer is rewritten from the front: its old contents go.
    return m_quads ? static_cast<Vertex*>(m_quads->Lock()) : nullptr;
}

// The caller counts quads, the buffer counts vertices: 10 quads written are passed on as 40.
void GlRenderDevice::UnlockQuads(int quadsWritten)
{
    if (m_quads)
        m_quads->Unlock(quadsWritten * 4);
}

LineVertex* GlRenderDevice::LockLines()
{
    return m_lines ? static_cast<LineVertex*>(m_lines->Lock()) : nullptr;
}

void GlRenderDevice::UnlockLines()
{
    if (m_lines)
        m_lines->Unlock();
}

void GlRenderDevice::PresentUnchanged()
{
    if (m_device)
        m_device->PresentUnchanged();
}

// The scene, states and draws.

bool GlRenderDevice::BeginScene()
{
    return m_device && m_device->BeginScene() == platform::GfxResult::Ok;
}

void GlRenderDevice::EndScene()
{
    if (m_device)
        m_device->EndScene();
}

bool GlRenderDevice::Clear(std::uint32_t color, bool target, bool depth)
{
    if (!m_device)
        return false;
    // Each flag is added independently; with both off the device is still called, with no flags.
    unsigned flags = (target ? platform::ClearTarget : 0u) | (depth ? platform::ClearDepth : 0u);
    return m_device->Clear(flags, color) == platform::GfxResult::Ok;
}

// False covers every result but Ok. TestCooperativeLevel tells a lost device from other failures.
bool GlRenderDevice::Present()
{
    return m_device && m_device->Present() == platform::GfxResult::Ok;
}

void GlRenderDevice::SetTransform(TransformKind kind, const math::matrix4& m)
{
    if (!m_device)
        return;
    platform::Matrix4 out;
    // A raw copy sized by the device's matrix: both types must keep the same element type, count
    // and order, as no conversion takes place. GetTransform relies on the same match in the other
    // direction.
    std::memcpy(out.m, m.m, sizeof(out.m));
    m_device->SetTransform(kind, out);
}

math::matrix4 GlRenderDevice::GetTransform(TransformKind kind)
{
    // Without a device the caller receives this matrix just as it was constructed.
    math::matrix4 out(true);
    if (m_device)
        std::memcpy(out.m, m_device->GetTransform(kind).m, sizeof(out.m));
    return out;
}

void GlRenderDevice::SetTexture(int stage, DeviceTextureId texture)
{
    // An id that is not in the map binds null, so a released texture's id is not an error here.
    if (m_device)
        m_device->SetTexture(stage, TextureOf(texture));
}

void GlRenderDevice::SetBlend(int sourceFactor, int destFactor)
{
    // A refused pair is only logged; the caller is not told and drawing goes on.
    if (m_device && !m_device->SetBlendFactors(sourceFactor, destFactor))
        Out_log("blend factors %i %i refused", sourceFactor, destFactor);
}

void GlRenderDevice::SetAlphaTest(bool on, std::uint8_t reference)
{
    if (m_device)
        m_device->SetAlphaTest(on, reference);
}

void GlRenderDevice::SetDepthState(bool test, bool write)
{
    if (!m_device)
        return;
    m_device->SetDepthTest(test);
    m_device->SetDepthWrite(write);
}

void GlRenderDevice::SetCulling(CullMode mode)
{
    if (!m_device)
        return;
    m_device->SetCullMode(mode);
}

// The ranges follow the layout made by CreateBuffers. Three quads starting at quad 2 are minVertex
// 8, vertexCount 12, startIndex 12 and triangleCount 6.
void GlRenderDevice::DrawIndexedQuads(int minVertex, int vertexCount, int startIndex, int triangleCount)
{
    if (!m_device || !m_quads || !m_indices)
        return;
    // Bound for every draw, because DrawLines puts its own buffer in the same place.
    m_device->SetStreamSource(m_quads.get());
    m_device->SetIndices(m_indices.get());
    m_device->DrawIndexedTriangles(minVertex, vertexCount, startIndex, triangleCount);
}

void GlRenderDevice::DrawLines(int lineCount)
{
    if (!m_device || !m_lines)
        return;
    // Lines are drawn from the front of the buffer without indices, so only the vertex source
    // needs changing.
    m_device->SetStreamSource(m_lines.get());
    m_device->DrawPrimitive(platform::PrimitiveType::LineList, 0, lineCount);
}

// Meshes.

DeviceMeshId GlRenderDevice::CreateMesh(const MeshBuffers& buffers)
{
    // There is one attribute per face, so their number is the face count, and the index list must
    // hold three times as many.
    const int faces = static_cast<int>(buffers.attributes.size());
    const std::size_t stride = static_cast<std::size_t>(buffers.Stride());
    // The vertices are stored as 4-byte units, hence the factor: 24 vertices of stride 32 need 192
    // units. A mismatch is refused here because the copies below trust these sizes.
    if (!m_device || faces == 0 || buffers.indices.size() != static_cast<std::size_t>(faces) * 3 ||
        buffers.vertices.size() * 4 != stride * static_cast<std::size_t>(buffers.vertexCount))
        return 0;
    unsigned format = platform::VertexPosition | platform::VertexNormal;
    if (buffers.vertexColor)
        format |= platform::VertexDiffuse;
    // Any count other than 1 or 2 adds no texture coordinates to the format.
    if (buffers.textureSets == 1)
        format |= platform::VertexTex1;
    else if (buffers.textureSets == 2)
        format |= platform::VertexTex2;
    std::unique_ptr<platform::Mesh> mesh = m_device->CreateMesh(faces, buffers.vertexCount, format);
    // The vertices are copied as one block, so the stride the device chose must equal the stride
    // of the source; otherwise every vertex after the first would be shifted.
    if (!mesh || mesh->Stride() != stride)
        return 0;
    void* vertices = mesh->LockVertices();
    std::uint16_t* indices = mesh->LockIndices();
    // On this and the earlier failures the unique_ptr frees the mesh, and no id is used.
    if (!vertices || !indices)
        return 0;
    std::memcpy(vertices, buffers.vertices.data(), buffers.vertices.size() * 4);
    std::copy(buffers.indices.begin(), buffers.indices.end(), indices);
    // The numbers stored here, one per face, are the ones DrawMeshSubset later selects by.
    std::copy(buffers.attributes.begin(), buffers.attributes.end(), mesh->Attributes());
    mesh->UnlockVertices();
    mesh->UnlockIndices();
    mesh->Optimize();
    DeviceMeshId id = m_nextId++;
    m_meshes[id] = std::move(mesh);
    return id;
}

platform::Mesh* GlRenderDevice::MeshOf(DeviceMeshId id) const
{
    auto it = m_meshes.find(id);
    return it == m_meshes.end() ? nullptr : it->second.get();
}

void GlRenderDevice::ReleaseMesh(DeviceMeshId mesh)
{
    m_meshes.erase(mesh);
}

// Null for an unknown mesh. A successful lock is to be paired with UnlockMeshVertices on the same
// id.
void* GlRenderDevice::LockMeshVertices(DeviceMeshId mesh)
{
    platform::Mesh* m = MeshOf(mesh);
    return m ? m->LockVertices() : nullptr;
}

void GlRenderDevice::UnlockMeshVertices(DeviceMeshId mesh)
{
    if (platform::Mesh* m = MeshOf(mesh))
        m->UnlockVertices();
}

// Draws the part of the mesh chosen by attribute; an unknown mesh draws nothing.
void GlRenderDevice::DrawMeshSubset(DeviceMeshId mesh, std::uint32_t attribute)
{
    platform::Mesh* m = MeshOf(mesh);
    if (m_device && m)
        m_device->DrawMeshSubset(*m, attribute);
}
