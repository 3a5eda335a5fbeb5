/*
 * Orders a pass's sprites and groups its quads into runs that share item and blend. Sprites are
 * added and sorted, quads are recorded one by one, CloseRuns completes the run lengths, and
 * ResetPass prepares the next pass. Pending updates are a separate list that ResetPass leaves
 * alone.
 */
#include "engine/render/DrawList.h"

#include "engine/render/SceneLink.h"

#include <algorithm>

DrawList::DrawList()
{
    m_sprites.reserve(kQuadSlots);
    // Resized, not just reserved, because Record writes by index; slot must be from 0 to
    // kQuadSlots - 1.
    m_records.resize(kQuadSlots);
    m_runs.reserve(4096);
}

void DrawList::Add(DrawSprite* sprite)
{
    m_sprites.push_back(sprite);
}

bool DrawList::DrawsBefore(DrawSprite* a, DrawSprite* b)
{
    int ka = a->GetSortKey();
    int kb = b->GetSortKey();
    if (ka != kb)
        return ka < kb;
    // With equal keys the larger x goes first; addresses then settle ties, keeping sprites of one
    // owner together.
    float d = a->GetSubmitX() - b->GetSubmitX();
    if (d > 0)
        return true;
    if (d < 0)
        return false;
    const void* oa = a->GetSortOwner();
    const void* ob = b->GetSortOwner();
    if (oa == ob)
        return std::greater<const void*>()(a, b);
    return std::greater<const void*>()(oa, ob);
}

void DrawList::Sort()
{
    std::sort(m_sprites.begin(), m_sprites.end(), &DrawList::DrawsBefore);
}

void DrawList::RemoveUpdate(DrawSprite* sprite)
{
    // Nulls the entry instead of erasing it, so the index in RunUpdates stays right when an update
    // removes others.
    std::replace(m_updates.begin(), m_updates.end(), sprite, static_cast<DrawSprite*>(nullptr));
}

void DrawList::RunUpdates()
{
    // An update may remove later entries of the list, never add to it.
    for (std::size_t i = 0; i < m_updates.size(); ++i)
        if (DrawSprite* sprite = m_updates[i])
            sprite->Update();
    m_updates.clear();
}

void DrawList::Record(int slot, std::intptr_t item, std::uint32_t blend, bool is3D)
{
    m_records[static_cast<std::size_t>(slot)] = QuadRecord{item, blend, is3D};
    AddToBatch(item, blend, is3D);
}

void DrawList::AddToBatch(std::intptr_t item, std::uint32_t blend, bool is3D)
{
    if (!is3D && item == m_batchItem && blend == m_batchBlend) {
        ++m_batchCount;
        return;
    }
    m_batchItem = item;
    if (!is3D)
        m_batchBlend = blend;
    // Skips the empty batch before the first quad. Items A, A, B with one blend give runs 2 and,
    // from CloseRuns, 1.
    if (m_batchCount > 0)
        m_runs.push_back(m_batchCount);
    m_batchCount = 1;
}

const std::vector<int>& DrawList::CloseRuns()
{
    m_runs.push_back(m_batchCount);
    m_batchCount = 0;
    return m_runs;
}

void DrawList::ResetPass()
{
    m_sprites.clear();
    m_runs.clear();
    m_batchItem = 0;
    m_batchBlend = 0;
    m_batchCount = 0;
    m_quadsThisPass = 0;
}
