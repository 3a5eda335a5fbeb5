/*
 * Plays the part of a graphics device purely in memory, so rendering code can run and be checked
 * without a display. A test sets the public fields first to steer results (cooperative,
 * resetResults, failBegin, failLocks), runs the code, then reads log through Calls, the counters
 * or the vertex arrays. Textures and meshes live in maps keyed by ids from one shared counter.
 * Locks hand out pointers into this storage, so what the caller writes stays readable after the
 * unlock.
 */
#pragma once
// A device that keeps textures in memory and records the calls that matter
// for batching, states and resets, one text line per call.

#include "engine/render/RenderDevice.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RecordingDevice : public RenderDevice {
public:
    std::vector<std::string> log;
    std::vector<VideoMode> modes{{800, 600, DisplayFormat::X8R8G8B8}, {1280, 720, DisplayFormat::X8R8G8B8}};
    DeviceStatus cooperative = DeviceStatus::Ok;
    std::vector<DeviceStatus> resetResults; // answered in order, then Ok
    bool failBegin = false;
    bool failLocks = false;
    int texturesCreated = 0;
    int textureLocks = 0;
    // Room for 8192 quads of four vertices. LockQuads returns the start of this array each time,
    // so a later batch overwrites an earlier one and a writer must stay within 32768 vertices.
    std::vector<Vertex> quads = std::vector<Vertex>(8192 * 4);
    std::vector<LineVertex> lines = std::vector<LineVertex>(8192);
    struct Texture {
        int width, height;
        bool target;
        std::vector<std::uint32_t> pixels;
    };
    std::map<DeviceTextureId, Texture> textures;
    std::map<DeviceMeshId, MeshBuffers> meshes;

    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. "depth" finds "depth 1 0", and "present" finds "present unchanged" as well.
    std::vector<std::string> Calls(const char* prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // The format may use int conversions only, up to four of them; numbers it does not use are
    // ignored. A line is cut at 127 characters.
    void Add(const char* format, int a = 0, int b = 0, int c = 0, int d = 0)
    {
        char text[128];
        std::snprintf(text, sizeof(text), format, a, b, c, d);
        log.push_back(text);
    }

    std::vector<VideoMode> EnumerateModes() override { return modes; }
    bool GetDesktopMode(VideoMode& mode) override
    {
        mode = {1280, 720, DisplayFormat::X8R8G8B8};
        return true;
    }
    bool Create(platform::WindowHandle, const PresentParams&) override { return true; }
    DeviceStatus TestCooperativeLevel() override { return cooperative; }
    // Takes the next scripted result, or Ok once the list is empty. With one failure queued, the
    // first call returns it and leaves cooperative as it was; the second returns Ok and sets
    // cooperative to Ok, so the device counts as recovered.
    DeviceStatus Reset(const PresentParams& params) override
    {
        Add("reset windowed=%d", params.windowed);
        DeviceStatus s = DeviceStatus::Ok;
        if (!resetResults.empty()) {
            s = resetResults.front();
            resetResults.erase(resetResults.begin());
        }
        if (s == DeviceStatus::Ok)
            cooperative = DeviceStatus::Ok;
        return s;
    }
    DeviceTextureId CreateTexture(int width, int height) override
    {
        ++texturesCreated;
        // Ids start at 1, and a released id is not given out again, so a stale id finds nothing in
        // the map.
        DeviceTextureId id = m_next++;
        textures[id] = {width, height, false, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
        return id;
    }
    // A target gets no pixels and is left out of texturesCreated; LockTexture refuses it.
    DeviceTextureId CreateRenderTarget(int width, int height) override
    {
        DeviceTextureId id = m_next++;
        textures[id] = {width, height, true, {}};
        return id;
    }
    void ReleaseTexture(DeviceTextureId texture) override { textures.erase(texture); }
    std::uint32_t* LockTexture(DeviceTextureId texture, int& pitch) override
    {
        auto it = textures.find(texture);
        if (failLocks || it == textures.end() || it->second.target)
            return nullptr;
        ++textureLocks;
        // The pitch is in bytes, four per pixel: a width of 256 gives 1024. A refused lock leaves
        // both the pitch and textureLocks untouched.
        pitch = it->second.width * 4;
        return it->second.pixels.data();
    }
    void UnlockTexture(DeviceTextureId) override {}
    bool SaveTextureDds(DeviceTextureId, const char*) override { return true; }
    bool SetRenderTarget(DeviceTextureId target) override
    {
        Add("target %d", int(target));
        return true;
    }
    bool CreateBuffers(int, int) override { return true; }
    void ReleaseBuffers() override {}
    Vertex* LockQuads() override { return failLocks ? nullptr : quads.data(); }
    void UnlockQuads(int) override {}
    LineVertex* LockLines() override { return lines.data(); }
    void UnlockLines() override {}
    bool BeginScene() override { return !failBegin; }
    void EndScene() override {}
    bool Clear(std::uint32_t, bool target, bool depth) override
    {
        Add("clear %d %d", target, depth);
        return true;
    }
    bool Present() override
    {
        Add("present");
        return true;
    }
    void PresentUnchanged() override { Add("present unchanged"); }
    // Kept for GetTransform and not logged. The array has three slots, so the kind's value must
    // lie between 0 and 2.
    void SetTransform(TransformKind kind, const math::matrix4& m) override { m_transforms[int(kind)] = m; }
    math::matrix4 GetTransform(TransformKind kind) override { return m_transforms[int(kind)]; }
    void SetTexture(int stage, DeviceTextureId texture) override { Add("texture %d %d", stage, int(texture)); }
    void SetBlend(int source, int dest) override { Add("blend %d %d", source, dest); }
    void SetAlphaTest(bool on, std::uint8_t reference) override { Add("alphatest %d %d", on, reference); }
    void SetDepthState(bool test, bool write) override { Add("depth %d %d", test, write); }
    void DrawIndexedQuads(int minVertex, int vertexCount, int startIndex, int triangles) override
    {
        Add("draw %d %d %d %d", minVertex, vertexCount, startIndex, triangles);
    }
    void DrawLines(int count) override { Add("lines %d", count); }
    void SetCulling(CullMode mode) override { Add("cull %d", int(mode)); }
    DeviceMeshId CreateMesh(const MeshBuffers& buffers) override
    {
        meshes[m_next] = buffers;
        return m_next++;
    }
    void ReleaseMesh(DeviceMeshId mesh) override { meshes.erase(mesh); }
    // Points into the stored copy. Map entries do not move when others are added, so the pointer
    // outlives later CreateMesh calls, but not the release of this mesh.
    void* LockMeshVertices(DeviceMeshId mesh) override
    {
        auto it = meshes.find(mesh);
        return it == meshes.end() ? nullptr : it->second.vertices.data();
    }
    void UnlockMeshVertices(DeviceMeshId) override {}
    void DrawMeshSubset(DeviceMeshId mesh, std::uint32_t attribute) override
    {
        Add("mesh %d %d", int(mesh), int(attribute));
    }

private:
    DeviceTextureId m_next = 1;
    math::matrix4 m_transforms[3];
};
