/*
 * Turns particle documents into ParticleTemplates. A "Particle" element either loads another
 * document by file name or fills its own template: Load sets defaults and reads the attributes,
 * the child loaders add their parts, and End hands the result to the ParticleManager. The effect
 * name is one static string shared by every loader, so it carries over from an element to the
 * documents it includes and to later elements without a name.
 */
#include "engine/scene/ParticleLoad.h"

#include "engine/core/Log.h"
#include "engine/resources/AttributeParsers.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SceneRegistration.h"

#include <set>

namespace {

// Particle documents being loaded through "filename", to refuse a chain that
// leads back to one of them.
std::set<std::string>& OpenFiles()
{
    static std::set<std::string> files;
    return files;
}

// The value starts at 0, so the result is defined even when the element supplies none.
float Float(IElementLoad& e, const char* name)
{
    float v = 0.0f;
    e.GetFloat(name, v);
    return v;
}

int Int(IElementLoad& e, const char* name)
{
    int v = 0;
    e.GetInt(name, v);
    return v;
}

// "time", "color" and "size" of one moment of a particle's life.
void ReadPhase(IElementLoad& e, float& time, std::uint32_t& colour, float& size)
{
    time = Float(e, "time");
    colour = static_cast<std::uint32_t>(e.GetColor());
    size = Float(e, "size");
}

math::vector2 Point(IElementLoad& e)
{
    math::vector2 p = e.GetPoint();
    return {p.x, p.y};
}

} // namespace

std::string& ParticleLoad::CurrentName()
{
    static std::string name;
    return name;
}

void ParticleLoad::Load(ILoadable*, IElementLoad& element)
{
    const char* file = nullptr;
    const char* name = nullptr;
    element.GetString("name", name);
    if (element.GetString("filename", file)) {
        // Set before the document is loaded, so that a "Particle" in it without a name of its own
        // registers under this one.
        CurrentName() = name ? name : "";
        // Keeps End from registering this element's template; the included document registers its
        // own.
        m_template.hasZone = false;
        // insert reports false when the file is already being loaded: if a.xml includes b.xml and
        // that names a.xml again, the second request for a.xml stops here instead of recursing
        // forever.
        if (!OpenFiles().insert(file).second) {
            Out_log("Particle file loads itself:%s", file);
            return;
        }
        LoadDocument(file, nullptr);
        // Removed once loading is over, so the same file can be used again later, just not from
        // within itself.
        OpenFiles().erase(file);
        return;
    }
    if (name)
        CurrentName() = name;
    ParticleTemplate& t = m_template;
    // Defaults come first, for the fields whose child elements are absent. The attributes below
    // are then assigned unconditionally, so their defaults do not survive.
    t.SetDefaults();
    t.limit = Int(element, "limit");
    t.intensity = Float(element, "intensity");
    t.blend = element.GetBlend();
    const char* texture = nullptr;
    element.GetString("texture", texture);
    // The texture obtained here is held by the template until End decides who keeps it; -1 stands
    // for no texture.
    t.texture = texture ? SceneGfx::Get().GetTexture(texture) : -1;
    t.sort = Int(element, "sort");
    t.num = Int(element, "num");
    t.fps = Float(element, "fps");
    t.rand = Int(element, "rand");
    t.last = false;
    element.GetBool("last", t.last);
}

void ParticleLoad::End(ILoadable*)
{
    // A template with a zone takes its texture along into the manager, which releases it in its
    // destructor. One without a zone is dropped, so its texture is given back here.
    if (m_template.hasZone)
        ParticleManager::Instance()->AddTemplate(CurrentName().c_str(), m_template);
    else if (m_template.texture != -1)
        SceneGfx::Get().ReleaseTexture(m_template.texture);
}

void ParticleChildLoad::Load(ILoadable* parent, IElementLoad& element)
{
    // Under a parent that is not a "Particle" the element is ignored.
    if (auto* owner = dynamic_cast<ParticleLoad*>(parent))
        Fill(owner->GetTemplate(), element);
}

void beginLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    ReadPhase(e, t.beginTime, t.beginColour, t.beginSize);
}

void middleLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    ReadPhase(e, t.middleTime, t.middleColour, t.middleSize);
}

void endLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    ReadPhase(e, t.endTime, t.endColour, t.endSize);
}

void lifetimeLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    t.lifetime = Float(e, "val");
    t.lifetimeSpread = Float(e, "delta");
}

void velocityLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    t.velocity = Point(e);
    t.angleMin = Float(e, "mina");
    t.angleMax = Float(e, "maxa");
    t.friction = Float(e, "friction");
    t.velocitySpread = Float(e, "delta");
    // OR-ed in rather than assigned, because attractorLoad puts its bits into the same field and
    // the two elements may come in either order.
    t.modes |= e.GetParticleMode(particle_mode::kVelocityMask);
}

void gravityLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    t.gravity = Point(e);
}

void springLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    t.spring = Float(e, "val");
}

void deviationLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    t.timeDeviationScale = Float(e, "time_scale");
    t.timeDeviationFrequency = Float(e, "time_freq");
    t.timeDeviationOffset = Float(e, "time_offset");
    t.velocityDeviationScale = Float(e, "vel_scale");
    t.velocityDeviationFrequency = Float(e, "vel_freq");
    t.velocityDeviationOffset = Float(e, "vel_offset");
}

void attractorLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    t.attractor = Point(e);
    t.influence = Float(e, "influence");
    t.modes |= e.GetParticleMode(particle_mode::kInfluenceMask);
    t.modes |= e.GetParticleMode(particle_mode::kForceMask);
}

void zoneLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    const char* texture = nullptr;
    if (e.GetString("texture", texture))
        t.LoadZone(texture);
    t.zoneSizeX = Float(e, "sizex");
    t.zoneSizeY = Float(e, "sizey");
    // The sprite multiplies its spawn points by these sizes, so a 0 would squeeze the zone into a
    // line or a point. It becomes 10 instead, separately for each axis.
    if (t.zoneSizeX == 0.0f)
        t.zoneSizeX = 10.0f;
    if (t.zoneSizeY == 0.0f)
        t.zoneSizeY = 10.0f;
}

void lastLoad::Fill(ParticleTemplate& t, IElementLoad& e)
{
    // The colour a particle blends towards between its end time and the end of its life.
    t.lastColour = static_cast<std::uint32_t>(e.GetColor());
}

// Ties each element name to the factory of its loader, which has to be done before a particle
// document is loaded.
void RegisterParticleLoaders()
{
    RegisterLoader("Particles", &ParticlesLoad::Create);
    RegisterLoader("Particle", &ParticleLoad::Create);
    RegisterLoader("begin", &beginLoad::Create);
    RegisterLoader("middle", &middleLoad::Create);
    RegisterLoader("end", &endLoad::Create);
    RegisterLoader("lifetime", &lifetimeLoad::Create);
    RegisterLoader("velocity", &velocityLoad::Create);
    RegisterLoader("gravity", &gravityLoad::Create);
    RegisterLoader("spring", &springLoad::Create);
    RegisterLoader("deviation", &deviationLoad::Create);
    RegisterLoader("attractor", &attractorLoad::Create);
    RegisterLoader("zone", &zoneLoad::Create);
    RegisterLoader("last", &lastLoad::Create);
}
