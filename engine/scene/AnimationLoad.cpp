/*
 * Builds animation tracks from document elements and registers them as chains. A "Spline" creates
 * its track when it is loaded, so that the "Point" and "Vertex2" elements inside can add keys to
 * it. Its End finishes the curve, names the track and hands the loader to the enclosing "Splines".
 * That element's End takes the tracks out of their loaders, links them and gives the head to the
 * AnimationManager. Until then each loader owns its track.
 */
#include "engine/scene/AnimationLoad.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/scene/AnimTracks.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/SceneRegistration.h"

#include <cstring>
#include <map>
#include <strings.h>

namespace {

const char* ReadText(IElementLoad& element, const char* name)
{
    const char* text = nullptr;
    element.GetString(name, text);
    return text;
}

int ReadInterpolation(IElementLoad& element)
{
    const char* text = ReadText(element, "ipol");
    // Letter case is ignored here, unlike in the track type names; a missing or unknown text means
    // linear.
    if (text && strcasecmp(text, "step") == 0)
        return Animation::Step;
    if (text && strcasecmp(text, "bezier") == 0)
        return Animation::Bezier;
    return Animation::Linear;
}

template <class Track>
Animation* MakeTrack(IElementLoad&)
{
    return new Track();
}

template <class Track>
Animation* MakeInterpolatedTrack(IElementLoad& element)
{
    auto* track = new Track();
    track->SetInterpolation(ReadInterpolation(element));
    return track;
}

Animation* MakeColorTrack(IElementLoad& element)
{
    auto* track = new AnimColor();
    track->SetInterpolation(ReadInterpolation(element));
    const char* mode = ReadText(element, "clrtype");
    // Only the first five letters are compared, so longer words with the same start match too.
    // Anything else selects the whole value.
    if (mode && std::strncmp(mode, "alpha", 5) == 0)
        track->SetColorMode(2);
    else if (mode && std::strncmp(mode, "color", 5) == 0)
        track->SetColorMode(1);
    else
        track->SetColorMode(3);
    return track;
}

Animation* MakeMorphTrack(IElementLoad& element)
{
    int count = 0;
    element.GetInt("num", count);
    return new AnimMorph(count);
}

Animation* MakeSpecialTrack(IElementLoad& element)
{
    int type = 0;
    element.GetInt("animtype", type);
    return new AnimSpecial(type);
}

struct TrackType {
    const char* name;
    Animation* (*factory)(IElementLoad& element);
};

// Searched from the top until an entry without a factory, so new kinds must go above that last
// one.
const TrackType kTrackTypes[] = {
    {"position", &MakeInterpolatedTrack<AnimPosition>},
    {"mod_position", &MakeInterpolatedTrack<AnimModulatePosition>},
    {"rotation", &MakeInterpolatedTrack<AnimRotation>},
    {"scale", &MakeInterpolatedTrack<AnimScale>},
    {"color", &MakeColorTrack},
    {"alpha", &MakeInterpolatedTrack<AnimAlpha>},
    {"particle", &MakeTrack<AnimParticle>},
    {"sort", &MakeTrack<AnimSort>},
    {"event", &MakeTrack<AnimEvent>},
    {"alpharef", &MakeInterpolatedTrack<AnimAlphaRef>},
    {"morph", &MakeMorphTrack},
    {"special", &MakeSpecialTrack},
    {"show", &MakeTrack<AnimShow>},
    {"sound", &MakeTrack<AnimSound>},
    {"", nullptr},
};

} // namespace

void AnimationsLoad::Load(ILoadable*, IElementLoad& element)
{
    const char* name = element.Attribute("name").GetString();
    if (name && !ReadDocument(name, nullptr))
        Error(FormatText("Can't load file:%s", name));
}

// Strips the folders and everything from the first dot on: "ui/menu.fade.xml" gives "menu". A null
// file gives an empty name.
std::string AnimationBaseName(const char* file)
{
    if (!file)
        return std::string();
    // A bounded copy: file names longer than this are cut.
    std::string name(file, strnlen(file, 511));
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// A frame number of 0 or more wins over "t". It also flags the spline, whose End then divides all
// times by the last one: frames 0, 15 and 30 become 0, 0.5 and 1. One such key is enough to
// rescale the whole curve, so the two kinds of time should not be mixed in a spline.
float ReadKeyTime(ILoadable* parent, IElementLoad& element)
{
    const char* frameText = ReadText(element, "f");
    const int frame = frameText ? ParseInt(frameText) : -1;
    if (frame >= 0) {
        if (auto* spline = dynamic_cast<SplineLoad*>(parent))
            spline->SetFramesFlag();
        return float(frame);
    }
    float time = 0.0f;
    element.GetFloat("t", time);
    return time;
}

// "Splines"

void SplinesLoad::Load(ILoadable* parent, IElementLoad& element)
{
    element.GetBool("loop", m_loop);
    const char* name = ReadText(element, "aniname");
    m_aniname = name ? name : "";
}

void SplinesLoad::AddChild(ILoadable* child)
{
    if (auto* spline = dynamic_cast<SplineLoad*>(child))
        m_splines.push_back(spline);
    else if (auto* nested = dynamic_cast<SplinesLoad*>(child))
        m_nested.push_back(nested);
}

void SplinesLoad::End(ILoadable* parent)
{
    // Comes before the early return, so the outer element also learns of a nested one that has no
    // splines of its own.
    if (auto* outer = dynamic_cast<SplinesLoad*>(parent))
        outer->AddChild(this);
    if (m_splines.empty())
        return;

    std::map<std::string, int> indices;
    for (SplineLoad* spline : m_splines) {
        Animation* track = spline->GetTrack();
        track->SetRepeat(m_loop);
        // Splines with the same pattern share one target slot: patterns a, b, a get the indices 0,
        // 1, 0. An already known pattern keeps its first index.
        const auto found = indices.emplace(spline->GetTargetPattern(), int(indices.size())).first;
        track->SetTargetIndex(found->second);
    }

    Animation* head = m_splines.front()->TakeTrack();
    // AppendTrack inserts right behind the head, so going backwards keeps document order: 0, then
    // 0 2, then 0 1 2. With a single spline the loop does not run.
    for (size_t i = m_splines.size() - 1; i >= 1; --i)
        head->AppendTrack(m_splines[i]->TakeTrack());
    AnimationManager::Instance()->AddAnimation(head);
    m_splines.clear();
}

// "Spline"

SplineLoad::~SplineLoad()
{
    // Deletes only a track that was never taken; TakeTrack leaves null behind.
    delete m_track;
}

Animation* SplineLoad::TakeTrack()
{
    Animation* track = m_track;
    m_track = nullptr;
    return track;
}

void SplineLoad::Load(ILoadable* parent, IElementLoad& element)
{
    // A file name from the document's context comes first, and the parent's animation name is used
    // only without such a context.
    if (auto* context = dynamic_cast<AnimationNameData*>(element.GetDocument().GetContext()))
        m_file = context->GetFileName();
    else if (auto* splines = dynamic_cast<SplinesLoad*>(parent))
        m_file = splines->GetAniName();

    // Cleared before the keys are read, as they may set it again through ReadKeyTime.
    m_frames = false;
    element.GetInt("num", m_num);
    const char* target = ReadText(element, "name");
    m_target = target ? target : "";
    m_time = 0.0f;
    element.GetFloat("time", m_time);
    // A missing or zero duration becomes 1.
    if (m_time == 0.0f)
        m_time = 1.0f;

    const char* type = ReadText(element, "type");
    for (const TrackType* entry = kTrackTypes; type && entry->factory; ++entry) {
        if (std::strcmp(entry->name, type) == 0) {
            m_track = entry->factory(element);
            return;
        }
    }
    Out_log("can't create animation:%s", type ? type : "unknown");
}

void SplineLoad::End(ILoadable* parent)
{
    if (!m_track)
        return;
    // The argument is only a switch: a non-null parent makes the curve normalise its times, null
    // leaves them as read.
    m_track->End(m_frames ? this : nullptr);

    std::string name = AnimationBaseName(m_file.c_str());
    auto* splines = dynamic_cast<SplinesLoad*>(parent);
    // The animation name of the enclosing element overrides the one made from the file name.
    if (splines && !splines->GetAniName().empty())
        name = splines->GetAniName();
    m_track->SetName(name.c_str());
    // An empty pattern is stored as null, which ResolveTargets takes as the start node.
    m_track->SetTargetName(m_target.empty() ? nullptr : m_target.c_str());
    m_track->SetDuration(m_time);

    // A "Spline" outside a "Splines" is dropped with its loader.
    if (splines)
        splines->AddChild(this);
}

// "Point" and "Vertex2"

void PointLoad::Load(ILoadable* parent, IElementLoad& element)
{
    if (auto* spline = dynamic_cast<SplineLoad*>(parent)) {
        if (Animation* track = spline->GetTrack())
            track->Load(parent, element);
    } else if (auto* vertex = dynamic_cast<Vertex2Load*>(parent)) {
        vertex->AddKey(element);
    }
}

void Vertex2Load::Load(ILoadable* parent, IElementLoad& element)
{
    if (auto* spline = dynamic_cast<SplineLoad*>(parent))
        m_morph = dynamic_cast<AnimMorph*>(spline->GetTrack());
    element.GetInt("id", m_id);
}

void Vertex2Load::AddKey(IElementLoad& element)
{
    if (!m_morph)
        return;
    math::animCurve<math::vector2>* curve = m_morph->GetVertexCurve(m_id);
    // The id was outside the morph's vertex range, so the key is dropped.
    if (!curve)
        return;
    float time = 0.0f;
    // Only "t" is read here, with no frame numbers, since morph curves are not normalised
    // afterwards.
    element.GetFloat("t", time);
    const math::vector2 point = element.GetPoint();
    curve->AddKey(time, point);
}

void RegisterAnimationLoaders()
{
    RegisterLoader("Animations", &AnimationsLoad::Create);
    RegisterLoader("Splines", &SplinesLoad::Create);
    RegisterLoader("Spline", &SplineLoad::Create);
    RegisterLoader("Point", &PointLoad::Create);
    RegisterLoader("Vertex2", &Vertex2Load::Create);
}
