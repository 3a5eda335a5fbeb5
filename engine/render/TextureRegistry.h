#pragma once
// Texture handles: reference-counted device textures and render targets, and
// the registry that finds a device texture by the hash of its file name.

#include "engine/render/Quad.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <map>
#include <vector>

class TextureRegistry {
public:
    struct Entry {
        DeviceTextureId id = 0; // 0 while a render target's resources are released
        int references = 0;     // 0: the slot is free
        bool renderTarget = false;
        int width = 0;
        int height = 0;
        bool hasHash = false;
        std::uint32_t hash = 0;
        // Changes whenever the texels may have changed (locked, drawn into,
        // restored); never repeats, not even for a reused handle.
        std::uint64_t version = 0;
    };

    // The 32-bit hash of a file name, the terminating zero included.
    static std::uint32_t HashName(const char* name);

    // A new handle holding one reference.
    TextureHandle Add(DeviceTextureId id, int width, int height, bool renderTarget);
    // The live entry of a handle, or null (for -1, a free slot, a bad value).
    Entry* Get(TextureHandle handle);
    const Entry* Get(TextureHandle handle) const;
    bool IsRenderTarget(TextureHandle handle) const;
    // Marks the texels of a live handle as changed.
    void Touch(TextureHandle handle);
    // The version of a live handle, 0 for none.
    std::uint64_t VersionOf(TextureHandle handle) const;

    // One more reference; the new count (0 for no texture).
    int AddRef(TextureHandle handle);
    // One reference less; the remaining count. At 0 the slot is freed, the
    // name entry erased when it holds this handle, and `freed` receives the
    // device texture to destroy.
    int Release(TextureHandle handle, DeviceTextureId& freed);

    // Registers a device texture under a name hash; render targets and
    // unknown handles are left alone. The later registration of a hash wins.
    void SetHash(TextureHandle handle, std::uint32_t hash);
    // The handle registered for a hash, -1 when none (no reference added).
    TextureHandle Find(std::uint32_t hash) const;
    // The texture of the first name entry, -1 when the registry is empty.
    TextureHandle FirstRegistered() const;
    std::size_t RegisteredCount() const { return m_byHash.size(); }

    // Live render targets (for a device reset).
    std::vector<TextureHandle> RenderTargets() const;

private:
    std::vector<Entry> m_entries;
    std::vector<TextureHandle> m_free;
    std::map<std::uint32_t, TextureHandle> m_byHash;
    std::uint64_t m_clock = 0;
};
