#pragma once
// Loaders of particle documents: "Particles" holds one "Particle" per
// effect; its children "begin", "middle", "end", "lifetime", "velocity",
// "gravity", "spring", "deviation", "attractor", "zone" and "last" fill the
// effect's template, which is registered with the particle manager under the
// current effect name when the "Particle" element ends.

#include "engine/resources/Loader.h"
#include "engine/scene/ParticleTemplate.h"

#include <string>

class ParticlesLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ParticlesLoad; }
    void Load(ILoadable* parent, IElementLoad& element) override {}
};

class ParticleLoad : public ILoadable {
public:
    static ILoadable* Create() { return new ParticleLoad; }
    void Load(ILoadable* parent, IElementLoad& element) override;
    void End(ILoadable* parent) override;

    ParticleTemplate& GetTemplate() { return m_template; }

    // The name effects register under; it persists between documents.
    static std::string& CurrentName();

private:
    ParticleTemplate m_template;
};

// The child elements: each writes into its parent "Particle"'s template.
class ParticleChildLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;

protected:
    virtual void Fill(ParticleTemplate& t, IElementLoad& element) = 0;
};

#define QH_PARTICLE_CHILD(name)                                                                                        \
    class name##Load : public ParticleChildLoad {                                                                      \
    public:                                                                                                            \
        static ILoadable* Create() { return new name##Load; }                                                          \
                                                                                                                       \
    protected:                                                                                                         \
        void Fill(ParticleTemplate& t, IElementLoad& element) override;                                                \
    };

QH_PARTICLE_CHILD(begin)
QH_PARTICLE_CHILD(middle)
QH_PARTICLE_CHILD(end)
QH_PARTICLE_CHILD(lifetime)
QH_PARTICLE_CHILD(velocity)
QH_PARTICLE_CHILD(gravity)
QH_PARTICLE_CHILD(spring)
QH_PARTICLE_CHILD(deviation)
QH_PARTICLE_CHILD(attractor)
QH_PARTICLE_CHILD(zone)
QH_PARTICLE_CHILD(last)

#undef QH_PARTICLE_CHILD
