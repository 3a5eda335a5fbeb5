/*
 * Simulates and draws the particles of one effect. Update scales the time, runs Step once or in
 * fixed slices, then shifts the particles with a followed node and rebuilds the bounds that Render
 * draws. Step spawns, ages and removes particles and has Simulate move each survivor. The living
 * ones are always the first m_liveCount entries of a fixed array: spawning appends, and removal
 * fills the gap from the end. An intensity of 0 means a single burst at construction, a positive
 * one steady emission.
 */
#include "engine/scene/ParticleSprite.h"

#include "engine/core/math/Interpolation.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Random.h"
#include "engine/scene/Model.h"
#include "engine/scene/ParticleTemplate.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/TransformNode.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kHalfPi = 1.5707964f;
constexpr int kZoneTries = 100;
} // namespace

ParticleSprite::ParticleSprite(TransformNode* owner, const ParticleTemplate& source, math::random& generator)
    : Sprite(owner), m_template(&source), m_random(generator)
{
    const ParticleTemplate& t = *m_template;
    m_emission = t.intensity;
    m_attractor = t.attractor;
    // The deviations add a full offset per step without scaling by dt, so with variable steps
    // their strength would depend on the frame rate.
    m_fixedStep = t.timeDeviationScale != 0.0f || t.velocityDeviationScale != 0.0f;
    // A negative limit becomes 0, which keeps the array sizes below valid.
    m_capacity = std::max(0, t.limit);
    m_particles = std::make_unique<ParticleState[]>(static_cast<std::size_t>(m_capacity));
    m_quads = std::make_unique<Quad[]>(static_cast<std::size_t>(m_capacity));
    for (int i = 0; i < m_capacity; ++i) {
        // What stays the same for a quad is set once here; Render only rewrites colour, rectangle
        // and, for animated textures, the u range.
        Quad& q = m_quads[static_cast<std::size_t>(i)];
        q.Reset();
        q.texture = t.texture;
        q.blend = static_cast<std::uint32_t>(t.blend);
        q.SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        q.SetZ(0.5f);
    }
    // Gives the first Spawn a start for the owner's path; otherwise it would spread particles from
    // a position the owner never had.
    if (owner)
        m_previousPosition = owner->GetWorldPosition();
    // Step spawns nothing at this intensity, so this burst is the whole effect. A dt of 0 tells
    // Spawn to fill the capacity.
    if (t.intensity == 0.0f)
        Spawn(0.0f);
}

ParticleSprite::~ParticleSprite() = default;

void ParticleSprite::SetFollowNode(TransformNode* node)
{
    m_follow = node;
    // Taken now, so the next Update applies only the node's movement since this call.
    if (node)
        m_followPosition = node->GetWorldPosition();
}

void ParticleSprite::SetAttractorOffset(const math::vector2& v)
{
    // Measured from the template's attractor and not the current one, so repeated calls do not add
    // up.
    m_attractor = {m_template->attractor.x + v.x, m_template->attractor.y + v.y};
}

void ParticleSprite::SetZone(Model* zone)
{
    m_zone = zone;
}

bool ParticleSprite::Update(float dt)
{
    dt *= m_timeScale;
    if (m_fixedStep) {
        // Time short of a full step is carried over: from an empty accumulator, 0.06 s runs two
        // steps of 0.025 and leaves 0.01.
        m_accumulator += dt;
        while (m_accumulator > kFixedStep) {
            Step(kFixedStep);
            m_accumulator -= kFixedStep;
        }
    } else {
        Step(dt);
    }

    math::vector2 move;
    if (TransformNode* follow = m_follow.Get()) {
        const math::vector2 now = follow->GetWorldPosition();
        move = {now.x - m_followPosition.x, now.y - m_followPosition.y};
        m_followPosition = now;
    }
    // Bounds are rebuilt after both the simulation and the follow movement. A particle of size 8
    // at x 100 spans 96 to 104.
    for (int i = 0; i < m_liveCount; ++i) {
        ParticleState& p = m_particles[static_cast<std::size_t>(i)];
        p.position.x += move.x;
        p.position.y += move.y;
        const float half = p.size / 2.0f;
        p.bounds.Reset().Extend(p.position.x - half, p.position.y - half);
        p.bounds.Extend(p.position.x + half, p.position.y + half).Finish();
    }
    return true;
}

void ParticleSprite::Step(float dt)
{
    const ParticleTemplate& t = *m_template;
    if (m_emission > 0.0f) {
        if (m_liveCount < m_capacity)
            Spawn(dt);
        // While emission is on, an empty array may just mean that less than one particle is due so
        // far, so the finished test below is not reached.
        if (m_liveCount == 0)
            return;
    }
    // Seconds for one pass through the frames: 8 frames at 16 fps take 0.5 s. The fallback of 1
    // avoids a division by zero.
    const float cycle = (t.num != 0 && t.fps > 0.0f) ? static_cast<float>(t.num) / t.fps : 1.0f;
    int i = 0;
    while (i < m_liveCount) {
        ParticleState& p = m_particles[static_cast<std::size_t>(i)];
        p.remaining -= dt;
        if (p.remaining <= 0.0f) {
            // The last living particle is copied over the dead one, and i stays put so that the
            // moved one is still aged in this step.
            --m_liveCount;
            p = m_particles[static_cast<std::size_t>(m_liveCount)];
            continue;
        }
        Simulate(p, dt, cycle);
        ++i;
    }
    if (m_liveCount == 0)
        m_finished = true;
    if (TransformNode* owner = GetOwner())
        m_previousPosition = owner->GetWorldPosition();
    SortByRemaining();
}

void ParticleSprite::Simulate(ParticleState& p, float dt, float cycle)
{
    const ParticleTemplate& t = *m_template;
    // The share of life already spent, on the same scale as the template's times. With lifetime 2
    // and 1.5 left it is 0.25; if beginTime is 0 and middleTime 0.5, f is 0.5, halfway between the
    // two phases. The tests ensure that the divisors of the two middle branches are above 0.
    const float age = (p.lifetime - p.remaining) / p.lifetime;
    if (age < t.beginTime) {
        p.colour = t.beginColour;
        p.size = t.beginSize;
    } else if (age < t.middleTime) {
        const float f = (age - t.beginTime) / (t.middleTime - t.beginTime);
        p.colour = math::LerpColor(t.beginColour, t.middleColour, f);
        p.size = math::Lerp(t.beginSize, t.middleSize, f);
    } else if (age < t.endTime) {
        const float f = (age - t.middleTime) / (t.endTime - t.middleTime);
        p.colour = math::LerpColor(t.middleColour, t.endColour, f);
        p.size = math::Lerp(t.middleSize, t.endSize, f);
    } else {
        const float f = (age - t.endTime) / (1.0f - t.endTime);
        p.colour = math::LerpColor(t.endColour, t.lastColour, f);
        p.size = math::Lerp(t.endSize, 0.0f, f);
    }

    math::vector2 a = t.gravity;
    // Friction opposes the velocity in proportion to it, and the spring pulls back to the spawn
    // point in proportion to the distance. Both add to gravity before anything moves.
    if (t.friction > 0.0f) {
        a.x -= t.friction * p.velocity.x;
        a.y -= t.friction * p.velocity.y;
    }
    if (t.spring > 0.0f) {
        a.x += t.spring * (p.origin.x - p.position.x);
        a.y += t.spring * (p.origin.y - p.position.y);
    }
    if (t.influence != 0.0f) {
        math::vector2 d(m_attractor.x - p.position.x, m_attractor.y - p.position.y);
        const float r = d.Length();
        // Turning the direction by a quarter makes particles swirl around the attractor instead of
        // falling in: (3, 0) becomes (0, 3). The distance r is not affected.
        if ((t.modes & 0xF0) == 16)
            d = {-d.y, d.x};
        // A particle on the attractor feels no pull rather than an infinite one.
        float divisor = 1.0f;
        // d keeps its full length, so the divisor decides how force changes with distance. With d
        // = (4, 0) and influence 8 the pull is 32 undivided, 8 for r, 2 for r squared and 16 for
        // the square root.
        switch (t.modes & 0xF00) {
        case 256: divisor = r; break;
        case 512: divisor = r * r; break;
        case 768: divisor = std::sqrt(r); break;
        default: break;
        }
        if (divisor != 0.0f) {
            a.x += t.influence * d.x / divisor;
            a.y += t.influence * d.y / divisor;
        }
    }
    // Velocity is updated before position, so the move uses the new velocity; this order keeps
    // springs steadier than the reverse.
    p.velocity.x += a.x * dt;
    p.velocity.y += a.y * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;

    if (t.timeDeviationScale != 0.0f) {
        // The random phase keeps particles of equal age from swaying in unison.
        const float phi = (age + p.phase) * t.timeDeviationFrequency + t.timeDeviationOffset;
        p.position.x += t.timeDeviationScale * std::cos(phi);
        p.position.y += t.timeDeviationScale * std::sin(phi);
    }
    if (t.velocityDeviationScale != 0.0f) {
        // Here the angle follows the particle's speed instead of its age.
        const float phi = p.velocity.Length() * t.velocityDeviationFrequency + t.velocityDeviationOffset;
        p.position.x += t.velocityDeviationScale * std::cos(phi);
        p.position.y += t.velocityDeviationScale * std::sin(phi);
    }

    if (t.num > 1) {
        p.clock += dt;
        // A one-shot animation holds its last frame. 0.99 is used because SetFrame wraps 1 back to
        // frame 0; with 8 frames it gives frame 7.
        if (t.last && p.clock > cycle) {
            SetFrame(0.99f, p);
        } else {
            // Takes off the completed passes. With 8 frames at 16 fps, a clock of 1.2 has 2 passes
            // behind it and 0.2 s left, which is the fraction 0.4 and so frame 3.
            const float n = static_cast<float>(static_cast<int>(p.clock / cycle));
            SetFrame((p.clock - cycle * n) * t.fps / static_cast<float>(t.num), p);
        }
    }
}

// Puts the particles with the least time left first, which is the order Render submits them in.
// Swapping on removal and appending on spawn disturb that order, so Step ends with this.
void ParticleSprite::SortByRemaining()
{
    std::sort(m_particles.get(), m_particles.get() + m_liveCount,
              [](const ParticleState& a, const ParticleState& b) { return a.remaining < b.remaining; });
}

void ParticleSprite::SetFrame(float f, ParticleState& p) const
{
    const int num = m_template->num;
    int frame = static_cast<int>(static_cast<float>(num) * f);
    if (frame == num)
        frame = 0;
    // Frames lie side by side across the texture: frame 3 of 8 covers u from 0.375 to 0.5.
    p.u0 = static_cast<float>(frame) / static_cast<float>(num);
    p.u1 = static_cast<float>(frame + 1) / static_cast<float>(num);
}

math::vector2 ParticleSprite::SpawnPoint()
{
    const ParticleTemplate& t = *m_template;
    if (Model* zone = m_zone.Get()) {
        const math::rect bounds = zone->GetBounds();
        // Random points in the bounding box are tried until one hits the model's shape; the limit
        // ends the search for a shape that is hardly ever hit.
        for (int k = 0; k < kZoneTries; ++k) {
            const float x = bounds.min.x + (bounds.max.x - bounds.min.x) * m_random.NextFloat();
            const float y = bounds.min.y + (bounds.max.y - bounds.min.y) * m_random.NextFloat();
            if (zone->HitTest({x, y}))
                return {x, y};
        }
        // Every try missed: the centre of the zone's bounds.
        return bounds.Center();
    }
    // At least 1, to keep the modulo valid, and at most the number of stored points, to keep the
    // index in range.
    const std::uint32_t count = static_cast<std::uint32_t>(std::max(1, std::min(t.zoneCount, static_cast<int>(t.zonePoints.size()))));
    const ZonePoint point = t.zonePoints.empty() ? ZonePoint{} : t.zonePoints[m_random.Next() % count];
    // Coordinates are in 1/16384 of the zone size: 8192 with zoneSizeX 10 gives 5. The random part
    // is scaled to one zoneWidth-th of the size, 0.5 for a zoneWidth of 20, and hides the grid of
    // the points.
    const float x = static_cast<float>(point.x) / 16384.0f * t.zoneSizeX +
                    m_random.NextSigned() * t.zoneSizeX / static_cast<float>(std::max(1, t.zoneWidth));
    const float y = static_cast<float>(point.y) / 16384.0f * t.zoneSizeY +
                    m_random.NextSigned() * t.zoneSizeY / static_cast<float>(std::max(1, t.zoneHeight));
    return {x, y};
}

void ParticleSprite::Spawn(float dt)
{
    const ParticleTemplate& t = *m_template;
    TransformNode* owner = GetOwner();
    // Nothing can be placed without the owner's matrix. Clearing the emission also lets Step
    // finish the effect once its last particle is gone.
    if (!owner) {
        m_emission = 0.0f;
        return;
    }
    math::matrix3 m = owner->GetWorldMatrix();
    const float speed = t.velocity.Length();
    const bool flip = t.velocity.x < 0.0f || t.velocity.y < 0.0f;

    int count = m_capacity;
    if (dt != 0.0f) {
        // The fraction is carried over so that low rates are not lost: intensity 50 over 0.025 s
        // is 1.25, so one particle spawns and 0.25 waits for the next call.
        const float x = t.intensity * dt + m_spawnRemainder;
        count = static_cast<int>(x);
        m_spawnRemainder = x - static_cast<float>(count);
    }
    const bool zoned = m_zone.IsValid();
    for (int i = 0; i < count && m_liveCount < m_capacity; ++i) {
        ParticleState& p = m_particles[static_cast<std::size_t>(m_liveCount)];
        ++m_liveCount;
        math::vector2 point = SpawnPoint();
        const math::vector2 origin = m.GetTranslation();
        if (!zoned) {
            if (t.intensity != 0.0f) {
                // Spreads the batch along the owner's path since the last step, so a fast emitter
                // leaves a trail and not clumps. With a count of 4 the particles start 25, 50, 75
                // and 100 percent of the way back.
                const float f = static_cast<float>(i + 1) / static_cast<float>(count);
                m.SetTranslation({origin.x + f * (m_previousPosition.x - origin.x),
                                  origin.y + f * (m_previousPosition.y - origin.y)});
            }
            math::vector2 local = point;
            math::TransformPoint(point, local, m);
            // The true origin is restored for the velocity below and for the next particle.
            m.SetTranslation(origin);
        }
        p.origin = point;
        p.position = point;

        math::vector2 v;
        float angle = 0.0f;
        // The low four bits choose the launch: 1 varies the template's velocity, 2 and 3 launch
        // relative to the line from the owner to the particle, and other values start at rest.
        switch (t.modes & 0xF) {
        case 1: {
            // One factor for both components changes the speed but not the direction.
            const float spread = m_random.NextSigned() * t.velocitySpread;
            v = {t.velocity.x + t.velocity.x * spread, t.velocity.y + t.velocity.y * spread};
            angle = math::Lerp(t.angleMin, t.angleMax, m_random.NextFloat());
            v.Rotate(angle);
            break;
        }
        case 2:
        case 3: {
            if ((t.modes & 0xF) == 2)
                angle = kHalfPi;
            v = {p.position.x - origin.x, p.position.y - origin.y};
            // A particle almost on the owner has no usable direction; its tiny vector is left as
            // it is, so it hardly moves.
            if (v.LengthSquared() > 1e-7f)
                v.Normalize();
            v.Scale(m_random.NextSigned() * (speed * t.velocitySpread) + speed);
            // The length of the velocity has lost its sign, so a negative component in the
            // template reverses the launch: (-3, 4) gives speed 5 towards the owner.
            if (flip)
                v = {-v.x, -v.y};
            angle += math::Lerp(t.angleMin, t.angleMax, m_random.NextFloat());
            v.Rotate(angle);
            break;
        }
        default: break;
        }
        p.velocity = v;
        // Particles from a zone model skip the owner's matrix here, as they did for their
        // position.
        if (!zoned) {
            math::vector2 turned;
            m.CombineAxes(turned, v.x, v.y);
            p.velocity = turned;
        }

        p.colour = t.beginColour;
        // The spread is an amount in the unit of the lifetime, not a fraction like velocitySpread.
        const float life = t.lifetime + m_random.NextSigned() * t.lifetimeSpread;
        p.lifetime = p.remaining = life;
        p.phase = m_random.NextFloat() * life;
        p.size = t.beginSize;
        p.clock = 0.0f;
        if (t.num > 1) {
            // rand is the highest start frame: 2 picks among frames 0 to 2, and a value of num or
            // more allows all of them.
            const int k = t.rand < t.num ? t.rand + 1 : t.num;
            const int r = static_cast<int>(m_random.Next() % static_cast<std::uint32_t>(k));
            SetFrame(static_cast<float>(r) / static_cast<float>(t.num), p);
            // The clock is set to the moment the chosen frame would appear, so playback goes on
            // from there: frame 2 of 8 at 16 fps is 0.125 s.
            p.clock = (static_cast<float>(r) / static_cast<float>(t.num)) * (static_cast<float>(t.num) / t.fps);
        }
    }
}

void ParticleSprite::SetTransform(const math::matrix3* world)
{
    // The key follows the y position, cut to a whole number: y 120.7 with base depth 5 gives 125.
    if (world && WantsDepthFromY())
        SetSortKey(static_cast<int>(world->GetTranslation().y) + GetBaseDepth());
}

void ParticleSprite::Render()
{
    Model* model = GetModel();
    const bool faded = model && model->IsFadeable();
    SceneGfx& gfx = SceneGfx::Get();
    for (int i = 0; i < m_liveCount; ++i) {
        const ParticleState& p = m_particles[static_cast<std::size_t>(i)];
        Quad& q = m_quads[static_cast<std::size_t>(i)];
        // Alpha is scaled while still in the top byte, and the mask below drops what spills into
        // the lower bits: 0x80000000 times 0.5 is 0x40000000. A factor above 1 could exceed 32
        // bits.
        const float alpha = static_cast<float>(p.colour & 0xFF000000u) * m_alphaFactor;
        q.SetColor((p.colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) & 0xFF000000u));
        q.SetRect(p.bounds);
        // With a single frame the full texture range set in the constructor stays in force.
        if (m_template->num > 1)
            q.SetUV(p.u0, 0.0f, p.u1, 1.0f);
        if (faded)
            gfx.SubmitQuadFaded(q);
        else
            gfx.SubmitQuad(q);
    }
}
