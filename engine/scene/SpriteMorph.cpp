/*
 * Builds a grid of shared vertices and one textured quad per cell from a morph record, then draws
 * the cells from wherever the vertices stand at that moment. InitFromMorph must succeed before
 * there is anything to draw; it attaches the controller near its end, when the grid is complete,
 * and the controller can then move or recolour vertices through the sprite's accessors. Texture
 * coordinates are fixed at build time, so moving a vertex stretches the picture. Vertices stay in
 * local space, and Render applies the matrix kept by SetTransform.
 */
#include "engine/scene/SpriteMorph.h"

#include "engine/core/Log.h"
#include "engine/scene/Model.h"
#include "engine/scene/ModelData.h"
#include "engine/scene/SceneGfx.h"

namespace {

MorphClassFactory g_morphClassFactory = nullptr;

} // namespace

void SetMorphClassFactory(MorphClassFactory factory) { g_morphClassFactory = factory; }

void MorphControl::Attach(SpriteMorph* sprite)
{
    // The sprite is stored first so that Build can reach the grid through GetSprite.
    m_sprite = sprite;
    Build();
}

SpriteMorph::SpriteMorph(TransformNode* owner) : Sprite(owner) {}

SpriteMorph::~SpriteMorph()
{
    // The controller goes first, while the grid and texture of its sprite still exist.
    m_controller.reset();
    SceneGfx::Get().ReleaseTexture(m_quad.texture);
}

bool SpriteMorph::InitFromMorph(const MorphData* m)
{
    if (!m || m->x < 1 || m->y < 1) {
        Out_log("Morph needs at least one column and one row:%d x %d", m ? m->x : 0, m ? m->y : 0);
        return false;
    }
    m_cols = m->x;
    m_rows = m->y;
    // Neighbouring cells share corners: 4 x 2 cells need 5 * 3 = 15 vertices.
    int vertexCount = (m_cols + 1) * (m_rows + 1);
    m_vertices = std::make_unique<math::vector2[]>(vertexCount);
    m_vertexColours = std::make_unique<std::uint32_t[]>(vertexCount);
    m_cellQuads = std::make_unique<Quad[]>(m_cols * m_rows);

    const SpriteData& s = *m;
    GrowOwnerBox(float(s.dx), float(s.dy), float(s.dx + s.w), float(s.dy + s.h));
    // Clearing every flag first makes the record's flags replace the earlier ones instead of
    // adding to them.
    RemoveFlags(~0);
    AddFlags(s.numOrFlags);
    SetColor(s.colour);
    for (int i = 0; i < vertexCount; ++i)
        m_vertexColours[i] = s.colour;
    SetSort(s.sort);
    if (GetOwner())
        SetLayer(GetOwner()->GetLayer());

    SceneGfx::Get().ReleaseTexture(m_quad.texture);
    m_quad.texture = SceneGfx::Get().GetTexture(s.texture);
    m_quad.blend = static_cast<std::uint32_t>(s.blend);
    float uv[4];
    SourceUV(s, m_quad.texture, uv);
    float du = uv[2] - uv[0], dv = uv[3] - uv[1];
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c) {
            Quad& q = m_cellQuads[c + r * m_cols];
            q.Reset();
            q.texture = m_quad.texture;
            q.blend = m_quad.blend;
            // With u from 0 to 1 and 4 columns, column 1 covers 0.25 to 0.5. A cell's right edge
            // is computed just as the next cell's left edge, so no seam opens between them.
            q.SetUV(uv[0] + du * c / m_cols, uv[1] + dv * r / m_rows, uv[0] + du * (c + 1) / m_cols,
                    uv[1] + dv * (r + 1) / m_rows);
        }
    for (int r = 0; r <= m_rows; ++r)
        for (int c = 0; c <= m_cols; ++c)
            m_vertices[(m_cols + 1) * r + c] = {float(s.dx) + float(c) * float(s.w) / float(m_cols),
                                                float(s.dy) + float(r) * float(s.h) / float(m_rows)};

    // Without a factory, or when it returns null, the sprite stays a still grid.
    m_controller.reset(g_morphClassFactory ? g_morphClassFactory(m->className, m->data) : nullptr);
    if (m_controller)
        m_controller->Attach(this);
    if (GetOwner())
        GetOwner()->SetDirty();
    return true;
}

const Quad* SpriteMorph::GetCellQuad(int c, int r) const
{
    if (c < 0 || r < 0 || c >= m_cols || r >= m_rows)
        return nullptr;
    return &m_cellQuads[c + r * m_cols];
}

void SpriteMorph::SetTransform(const math::matrix3* world)
{
    if (world)
        m_matrix = *world;
}

void SpriteMorph::Render()
{
    Model* model = GetModel();
    int blend = GetBlendMode();
    for (int c = 0; c < m_cols; ++c)
        for (int r = 0; r < m_rows; ++r) {
            Quad& q = m_cellQuads[c + r * m_cols];
            // The order is top left, top right, bottom left, bottom right. With 4 columns, cell
            // (1, 0) uses vertices 1, 2, 6 and 7.
            const int corner[4] = {(m_cols + 1) * r + c, (m_cols + 1) * r + c + 1, (m_cols + 1) * (r + 1) + c,
                                   (m_cols + 1) * (r + 1) + c + 1};
            for (int k = 0; k < 4; ++k) {
                math::vector2 p;
                math::TransformPoint(p, m_vertices[corner[k]], m_matrix);
                q.v[k].x = p.x;
                q.v[k].y = p.y;
                std::uint32_t colour = m_vertexColours[corner[k]];
                q.v[k].color = model ? model->ModulateColor(colour, blend) : colour;
            }
            SceneGfx::Get().SubmitQuad(q);
        }
}

void SpriteMorph::AddTextureRefs(int group) { SceneGfx::Get().AddRefTexture(m_quad.texture); }
