/*
 * Sorts a mesh's triangles by attribute and finds the stretches of faces that share one. After
 * Optimize an attribute fills at most one stretch; changing attributes later can split it again.
 */
#include "platform/gfx/Mesh.h"

#include <algorithm>
#include <numeric>

namespace platform {

Mesh::Mesh(int faces, std::unique_ptr<VertexBuffer> vb, std::unique_ptr<IndexBuffer> ib)
    : faceCount(faces), vertices(std::move(vb)), indices(std::move(ib)), attributes(std::size_t(faces), 0u)
{
}

void Mesh::Optimize()
{
    std::uint16_t* index = indices->Lock();
    if (!index)
        return;
    std::vector<int> order(static_cast<std::size_t>(faceCount));
    std::iota(order.begin(), order.end(), 0);
    // Sorts face numbers so that indices and attributes can follow the same order: attributes 1,
    // 0, 1 give 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return attributes[std::size_t(a)] < attributes[std::size_t(b)]; });
    // Writing in place would overwrite faces still to be moved, hence the copies.
    std::vector<std::uint16_t> oldIndices(index, index + std::size_t(faceCount) * 3);
    std::vector<std::uint32_t> oldAttributes = attributes;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t from = std::size_t(order[i]);
        std::copy_n(oldIndices.begin() + std::ptrdiff_t(from * 3), 3, index + i * 3);
        attributes[i] = oldAttributes[from];
    }
    indices->Unlock();
}

std::vector<std::pair<int, int>> Mesh::SubsetRuns(std::uint32_t attribute) const
{
    std::vector<std::pair<int, int>> runs;
    for (int face = 0; face < faceCount; ++face) {
        if (attributes[std::size_t(face)] != attribute)
            continue;
        // Faces 0, 1 and 3 give {0, 2} and {3, 1}.
        if (!runs.empty() && runs.back().first + runs.back().second == face)
            ++runs.back().second;
        else
            runs.push_back({face, 1});
    }
    return runs;
}

} // namespace platform
