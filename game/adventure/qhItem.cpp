/*
 * Builds and animates the models of the inventory bar. Setup loads an item by its name, greys an
 * incomplete one through a private texture copy and borrows the shared vapor for the hot glass.
 * The vapor samples its own movement in fixed steps and turns it into tilt and stretch. The
 * combiner checks three pieces, flies them to one point and counts their landings through a
 * callback; the last landing uses them up and adds the result through the inventory's normal
 * arrival.
 */
#include "game/adventure/qhItem.h"

#include "engine/core/Timer.h"
#include "engine/scene/AnimTracks.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Mover.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SpriteImage.h"
#include "engine/ui/PaneObject.h"
#include "game/adventure/qhInventory.h"
#include "game/flow/qhGameManager.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kGlassHot = "Plastic_glass_hot";
constexpr float kCombineTime = 0.5f;

// Grey of one ARGB pixel, alpha kept.
std::uint32_t GrayPixel(std::uint32_t argb, float brightness)
{
    const float r = float((argb >> 16) & 0xFF), g = float((argb >> 8) & 0xFF), b = float(argb & 0xFF);
    // The weights add up to 1, so brightness 1 keeps the range. Pure red, 0xFFFF0000, gives 0.3 *
    // 255 = 76.5, cut to 76, and so 0xFF4C4C4C.
    float grey = (0.3f * r + 0.59f * g + 0.11f * b) * brightness;
    // A value above 255 would spill into the neighbouring channel when shifted below.
    if (grey > 255.0f)
        grey = 255.0f;
    const auto v = std::uint32_t(grey);
    return (argb & 0xFF000000u) | (v << 16) | (v << 8) | v;
}

void OnCombinedPieceArrived(CallbackArg node)
{
    auto* piece = FromCallbackArg<TransformNode*>(node);
    if (!piece || !piece->GetParent())
        return;
    // The callback brings only the piece, so its combiner is looked up among the children of the
    // same parent. The function returns straight after the call, because the last arrival releases
    // the combiner.
    for (RemoveItem* combiner : Collect<RemoveItem>(piece->GetParent(), "*", false))
        if (combiner->Holds(piece))
            return combiner->OnPieceArrived();
}

} // namespace

qhItem::qhItem() = default;

qhItem::qhItem(const char* name) { SetName(name); }

qhItem::~qhItem()
{
    for (TransformNode* c = GetFirstChild(); c; c = c->GetNextSibling()) {
        if (auto* vapor = dynamic_cast<qhGlassVapor*>(c)) {
            vapor->AttachTo(nullptr, true);
            vapor->SetVisible(false);
            // Detaching changes the sibling chain this loop walks, so it must not go on.
            break;
        }
    }
}

// The name must be set before this call, since it selects the model data.
void qhItem::Setup(int count, int total)
{
    SetModelByName(GetName());
    if (count < total && GetSpriteCount() > 0) {
        MakeFirstSpriteGray();
        Model* mark = Model::Create(this);
        // Only a single-piece item gets the question mark: 0 of 1 shows it, while 1 of 3 is just
        // grey.
        if (total == 1) {
            mark->SetModelByName("Question");
            mark->SetDepth(1002, true, false);
        }
    }
    SetDepth(1000, true, false);
    if (GetName() && std::strcmp(GetName(), kGlassHot) == 0) {
        qhGlassVapor* vapor = qhInventory::Instance()->GetVapor();
        // There is one vapor for the whole inventory, so attaching it here takes it from wherever
        // it was.
        vapor->AttachTo(this, true);
        PositionTableRef points;
        GetPositions(points);
        vapor->SetPosition(points.GetPoint("smokie"));
        vapor->SetVisible(true);
        vapor->SetColor(0xFFFFFFFF, 3);
    }
}

// Copies the sprite's part of its texture into a new one, so other users of the original texture
// keep their colours. Whenever a step fails, the sprite simply stays as it was.
void qhItem::MakeFirstSpriteGray()
{
    auto* image = dynamic_cast<SpriteImage*>(GetSprite(0));
    if (!image)
        return;
    SceneGfx& gfx = SceneGfx::Get();
    int r[4];
    image->GetSourceRect(r);
    const int w = r[2] - r[0], h = r[3] - r[1];
    float tw = 0.0f, th = 0.0f;
    gfx.GetTextureSize(image->GetTexture(), tw, th);
    if (w <= 0 || h <= 0 || tw <= 0.0f || th <= 0.0f)
        return;
    const TextureHandle grey = gfx.CreateTexture(w, h);
    int dstPitch = 0, srcPitch = 0;
    std::uint32_t* dst = grey != -1 ? gfx.LockTexture(grey, dstPitch) : nullptr;
    if (!dst) {
        if (grey != -1)
            gfx.ReleaseTexture(grey);
        return;
    }
    const std::uint32_t* src = gfx.LockTexture(image->GetTexture(), srcPitch);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int px = r[0] + x, py = r[1] + y;
            // The source rectangle may reach past the texture; such pixels become fully
            // transparent, as does the whole copy if the source cannot be locked.
            const bool inside = src && px >= 0 && py >= 0 && px < int(tw) && py < int(th);
            // The pitch is in bytes and a pixel takes 4, so a pitch of 256 means 64 pixels a row
            // and row 2 starts at index 128.
            dst[std::size_t(y) * std::size_t(dstPitch / 4) + std::size_t(x)] =
                inside ? GrayPixel(src[std::size_t(py) * std::size_t(srcPitch / 4) + std::size_t(px)], 1.0f) : 0u;
        }
    if (src)
        gfx.UnlockTexture(image->GetTexture());
    gfx.UnlockTexture(grey);
    // Takes over our reference and gives back the old texture's.
    image->ReplaceTexture(grey, w, h);
}

qhScaleAnim::qhScaleAnim(float startScale, float endScale) : m_start(startScale), m_end(endScale)
{
    // Without a manager or a matching curve m_curve stays null and Apply scales evenly.
    if (HasAnimationManager())
        m_curve = dynamic_cast<const math::animCurve<float>*>(AnimationManager::Instance()->FindAnimation("_s8"));
}

void qhScaleAnim::Apply(float p, TransformNode* node)
{
    if (!node)
        return;
    const float shaped = m_curve && m_curve->GetCount() > 0 ? m_curve->Evaluate(p) : p;
    // The curve's departure from a straight line becomes a factor around 1. Going from scale 2 to
    // 1 at p = 0.5 with a curve value of 0.7, s is 1.5 and c is 1.2, so the scale is 1.8.
    const float c = shaped + 1.0f - p;
    const float s = p < 0.0f ? m_start : m_start + p * (m_end - m_start);
    node->SetScale(math::vector2(s * c, s * c));
}

void qhGlassVapor::Sample(const math::vector2& current, float frameTime)
{
    // Drops the oldest sample at index 0 and frees the last place for the new one.
    for (int i = 0; i + 1 < kSampleCount; ++i)
        m_samples[std::size_t(i)] = m_samples[std::size_t(i) + 1];
    m_samples[kSampleCount - 1] =
        math::vector2((current.x - m_last.x) * frameTime, (current.y - m_last.y) * frameTime);
    float ax = 0.0f, ay = 0.0f;
    for (const math::vector2& s : m_samples) {
        ax += s.x;
        ay += s.y;
    }
    ax /= float(kSampleCount);
    ay /= float(kSampleCount);
    // At rest both means are 0, which gives a rotation of about 0 and a vertical scale of 0.05 * 4
    // + 0.85 = 1.05.
    SetRotation(0.34906587f - (ax + 0.1f) * 3.4906586f);
    SetScale(math::vector2(1.0f, (ay + 0.05f) * 4.0f + 0.85f));
    m_last = current;
}

bool qhGlassVapor::Update(Gfx* renderer)
{
    // The first update takes the current place as the last one, so that appearing there does not
    // count as motion.
    if (!m_started) {
        m_last = GetWorldPosition();
        m_started = true;
    }
    const float dt = Timer::Exists() ? Timer::Instance()->GetDelta() : 0.0f;
    m_accumulator += dt;
    const math::vector2 current = GetWorldPosition();
    // A frame of 0.035 s gives three steps and carries about 0.005 s over. The first step takes
    // the whole movement of the frame; the others add zero samples, because Sample has moved
    // m_last.
    while (m_accumulator > 0.01f) {
        m_accumulator -= 0.01f;
        Sample(current, dt);
    }
    return Model::Update(renderer);
}

const char* const RemoveItem::kPieces[RemoveItem::kPieceCount] = {"Gloves", "mochalka", "miska_full"};

void RemoveItem::TryCombine(PaneObject* bar)
{
    qhInventory* inventory = qhInventory::Instance();
    int complete = 0;
    qhItem* models[kPieceCount] = {};
    for (int i = 0; i < kPieceCount; ++i) {
        complete += inventory->IsItemComplete(kPieces[i]) ? 1 : 0;
        models[i] = inventory->FindItemNode(kPieces[i]);
    }
    // Each piece needs both a complete entry and a model in the bar; otherwise the combiner
    // releases itself and the caller's pointer is dead.
    if (!bar || complete < kPieceCount || !models[0] || !models[1] || !models[2]) {
        Release();
        return;
    }
    for (int i = 0; i < kPieceCount; ++i) {
        qhItem* model = models[i];
        m_items[i] = model;
        // The pieces become siblings of the combiner under the bar, which is where
        // OnCombinedPieceArrived searches for it.
        model->AttachTo(bar, true);
        // A new move ends the one running.
        if (Animator* animator = model->MoveToTimeCb(math::vector2(400.0f, 300.0f), kCombineTime,
                                                     &OnCombinedPieceArrived))
            animator->AddByName("fadeout");
        qhGameManager::Instance()->BlockInput(kCombineTime + qhInventory::kBlockMargin);
    }
}

bool RemoveItem::Holds(const TransformNode* node) const
{
    // The null test matters because an unfilled slot could otherwise match a null node.
    for (const ref<TransformNode>& r : m_items)
        if (node && r.Equals(node))
            return true;
    return false;
}

void RemoveItem::OnPieceArrived()
{
    // Counts down from three, so only the last landing goes on to the exchange.
    if (--m_arrivals > 0)
        return;
    qhInventory* inventory = qhInventory::Instance();
    for (ref<TransformNode>& r : m_items) {
        if (TransformNode* model = r.Get()) {
            inventory->UseUpItem(model);
            model->Release();
        }
    }
    // The result arrives like any other item, flying from the screen centre. Release comes last,
    // since the members are in use until then.
    inventory->AddItems(kResult, true);
    Release();
}
