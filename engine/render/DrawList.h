#pragma once
// The per-frame draw list: the sprites submitted by the scene walk, their
// drawing order, the sprites that want an update, and the runs of quads of
// equal texture and blend mode that one drawing pass draws.

#include "engine/render/Quad.h"

#include <cstdint>
#include <vector>

class DrawSprite;
class Draw3DItem;

class DrawList {
public:
    static constexpr int kQuadSlots = 8192;  // quad records per pass (8191 used)
    static constexpr int kMaxLineVertices = 4094;

    // One record per quad slot of the vertex buffer.
    struct QuadRecord {
        std::intptr_t item = 0; // texture handle, or the 3D item
        std::uint32_t blend = 0;
        bool is3D = false;
    };

    DrawList();

    // Sprites of this frame.
    void Add(DrawSprite* sprite);
    int Count() const { return static_cast<int>(m_sprites.size()); }
    void ClearSprites() { m_sprites.clear(); }
    // Sorts by sort key ascending, then by the previous submitted x
    // descending, then by owner and sprite address descending.
    void Sort();
    const std::vector<DrawSprite*>& Sprites() const { return m_sprites; }
    static bool DrawsBefore(DrawSprite* a, DrawSprite* b);

    // Sprites that asked for an update after the frame.
    void AddUpdate(DrawSprite* sprite) { m_updates.push_back(sprite); }
    // Clears every entry of the sprite.
    void RemoveUpdate(DrawSprite* sprite);
    // Updates every live entry in order, then empties the list.
    void RunUpdates();

    // Quad counting for the pass: false once 8191 quads were submitted.
    bool CountQuad() { return ++m_quadsThisPass < kQuadSlots; }
    // Files a quad or 3D item in a slot into the runs.
    void Record(int slot, std::intptr_t item, std::uint32_t blend, bool is3D);
    // Closes the open run (an empty one too) and gives the run lengths.
    const std::vector<int>& CloseRuns();
    const std::vector<int>& Runs() const { return m_runs; }
    const QuadRecord& RecordAt(int slot) const { return m_records[static_cast<std::size_t>(slot)]; }
    // Empties the pass state: sprites, runs, counts.
    void ResetPass();

private:
    void AddToBatch(std::intptr_t item, std::uint32_t blend, bool is3D);

    std::vector<DrawSprite*> m_sprites;
    std::vector<DrawSprite*> m_updates;
    std::vector<QuadRecord> m_records;
    std::vector<int> m_runs;
    std::intptr_t m_batchItem = 0;
    std::uint32_t m_batchBlend = 0;
    int m_batchCount = 0;
    int m_quadsThisPass = 0;
};
