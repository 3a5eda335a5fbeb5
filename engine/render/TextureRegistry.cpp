/*
 * Hands out texture handles that are indexes into one vector of reference-counted entries, and
 * maps name hashes to the handles registered for them. Add starts an entry at one reference; when
 * Release brings it to zero, the slot goes onto a free list that Add draws from first. Lookups by
 * handle go through Get, which treats a free slot like a bad handle. One counter supplies the
 * version stamps, so a recycled handle still gets a new one.
 */
#include "engine/render/TextureRegistry.h"

#include "engine/core/Log.h"
#include "platform/System.h"

std::uint32_t TextureRegistry::HashName(const char* name)
{
    std::uint32_t h = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name ? name : "");
    for (;;) {
        h += *p;
        // Subtracts h rotated left by 13 bits; unsigned arithmetic makes the wrap-around well
        // defined.
        h -= (h << 13) | (h >> 19);
        if (*p++ == 0)
            break;
    }
    return h;
}

TextureHandle TextureRegistry::Add(DeviceTextureId id, int width, int height, bool renderTarget)
{
    Entry entry;
    entry.id = id;
    entry.references = 1;
    entry.renderTarget = renderTarget;
    entry.width = width;
    entry.height = height;
    entry.version = ++m_clock;
    if (!m_free.empty()) {
        TextureHandle handle = m_free.back();
        m_free.pop_back();
        m_entries[static_cast<std::size_t>(handle)] = entry;
        return handle;
    }
    m_entries.push_back(entry);
    return static_cast<TextureHandle>(m_entries.size() - 1);
}

// The pointer leads into m_entries, so a later Add may invalidate it when the vector grows; don't
// keep it across one.
TextureRegistry::Entry* TextureRegistry::Get(TextureHandle handle)
{
    if (handle < 0 || static_cast<std::size_t>(handle) >= m_entries.size())
        return nullptr;
    Entry& entry = m_entries[static_cast<std::size_t>(handle)];
    return entry.references > 0 ? &entry : nullptr;
}

const TextureRegistry::Entry* TextureRegistry::Get(TextureHandle handle) const
{
    return const_cast<TextureRegistry*>(this)->Get(handle);
}

bool TextureRegistry::IsRenderTarget(TextureHandle handle) const
{
    const Entry* entry = Get(handle);
    return entry && entry->renderTarget;
}

void TextureRegistry::Touch(TextureHandle handle)
{
    if (Entry* entry = Get(handle))
        entry->version = ++m_clock;
}

std::uint64_t TextureRegistry::VersionOf(TextureHandle handle) const
{
    const Entry* entry = Get(handle);
    return entry ? entry->version : 0;
}

int TextureRegistry::AddRef(TextureHandle handle)
{
    Entry* entry = Get(handle);
    return entry ? ++entry->references : 0;
}

int TextureRegistry::Release(TextureHandle handle, DeviceTextureId& freed)
{
    freed = 0;
    Entry* entry = Get(handle);
    if (!entry)
        return 0;
    if (--entry->references > 0)
        return entry->references;
    if (!entry->renderTarget) {
        std::uint32_t hash = entry->hasHash ? entry->hash : 0;
        auto it = m_byHash.find(hash);
        // A later SetHash may have given this hash to another handle; that entry has to survive
        // this release.
        if (it != m_byHash.end() && it->second == handle)
            m_byHash.erase(it);
        else if (hash != 0 && it == m_byHash.end())
            platform::DebugOutput(FormatText("No hash:%x\n", hash));
    }
    // The id has to be copied out before the entry is reset, which also sets references to 0 and
    // so marks the slot free.
    freed = entry->id;
    *entry = Entry();
    m_free.push_back(handle);
    return 0;
}

void TextureRegistry::SetHash(TextureHandle handle, std::uint32_t hash)
{
    Entry* entry = Get(handle);
    if (!entry || entry->renderTarget)
        return;
    entry->hasHash = true;
    entry->hash = hash;
    m_byHash[hash] = handle;
}

TextureHandle TextureRegistry::Find(std::uint32_t hash) const
{
    auto it = m_byHash.find(hash);
    return it == m_byHash.end() ? -1 : it->second;
}

TextureHandle TextureRegistry::FirstRegistered() const
{
    // The map is ordered by key, so this is the entry with the lowest hash, not the earliest
    // registered.
    return m_byHash.empty() ? -1 : m_byHash.begin()->second;
}

std::vector<TextureHandle> TextureRegistry::RenderTargets() const
{
    std::vector<TextureHandle> targets;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].references > 0 && m_entries[i].renderTarget)
            targets.push_back(static_cast<TextureHandle>(i));
    return targets;
}
