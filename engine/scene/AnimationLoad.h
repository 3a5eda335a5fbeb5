#pragma once
// Loaders of animation documents: "Splines" (one named animation), "Spline"
// (one track, by its "type" in the track type table), "Point" (one key) and
// "Vertex2" (one morph vertex). A finished "Splines" registers its chain
// with the AnimationManager.

#include "engine/resources/Loader.h"

#include <memory>
#include <string>
#include <vector>

class Animation;
class AnimMorph;
class IElementLoad;

// Context of a document loaded for an "Animation" list entry: its file name
// names the animation unless the document gives "aniname".
class AnimationNameData : public IData {
public:
    explicit AnimationNameData(const char* file) : m_file(file ? file : "") {}
    const char* GetFileName() const { return m_file.c_str(); }

private:
    std::string m_file;
};

// "Animations" (a start-up element): loads the document its "name" names;
// its "Animation" children each name one animation document.
class AnimationsLoad : public ILoadable {
public:
    static ILoadable* Create() { return new AnimationsLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
};

class SplineLoad;

class SplinesLoad : public ILoadable {
public:
    static ILoadable* Create() { return new SplinesLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
    void End(ILoadable* parent) override;
    void AddChild(ILoadable* child) override;
    const std::string& GetAniName() const { return m_aniname; }

private:
    bool m_loop = false;
    std::string m_aniname;
    std::vector<SplineLoad*> m_splines;
    std::vector<SplinesLoad*> m_nested;
};

class SplineLoad : public ILoadable {
public:
    static ILoadable* Create() { return new SplineLoad(); }
    ~SplineLoad() override;
    void Load(ILoadable* parent, IElementLoad& element) override;
    void End(ILoadable* parent) override;

    Animation* GetTrack() const { return m_track; }
    // Hands the track over to a chain.
    Animation* TakeTrack();
    const std::string& GetTargetPattern() const { return m_target; }
    void SetFramesFlag() { m_frames = true; }
    const char* GetFileName() const { return m_file.c_str(); }

private:
    int m_num = 0;
    std::string m_target;
    float m_time = 1.0f;
    Animation* m_track = nullptr; // owned until taken
    bool m_frames = false;
    std::string m_file;
};

class PointLoad : public ILoadable {
public:
    static ILoadable* Create() { return new PointLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
};

class Vertex2Load : public ILoadable {
public:
    static ILoadable* Create() { return new Vertex2Load(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
    // One key ("t", "x", "y") of the vertex's curve.
    void AddKey(IElementLoad& element);

private:
    AnimMorph* m_morph = nullptr;
    int m_id = 0;
};

// The key time of a "Point": frame "f" when present and not negative (the
// spline is then frame-timed), else "t".
float ReadKeyTime(ILoadable* parent, IElementLoad& element);

// The base name of a file: after the last '\' or '/', cut at the first '.'.
std::string AnimationBaseName(const char* file);

