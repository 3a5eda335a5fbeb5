#pragma once
// The highlights of an adventure scene: a sparkle (particle effect) or an
// animated ring (model) over the things worth clicking, by strength. A
// highlight whose use has been recorded (the node's "<name>_highlight"
// scene variable) can be skipped when it is added again; on the hardest
// difficulty only the forced ones show.

#include "engine/core/Ref.h"

#include <list>
#include <string>

class Model;
class ParticleEmitter;
class qhLevel;
class TransformNode;

enum class HighlightLevel { Strong = 1, Middle = 2, Plain = 3 };

// How a highlight is added, written at the call as
// {.unlessUsed = true, .forced = true}.
struct HighlightOptions {
    // Plain only: a sparkle instead of the animated ring.
    bool sparkle = false;
    // A sparkle follows the node's zone; else it is placed where the node is.
    bool attached = true;
    // Not added when the node's highlight has been used.
    bool unlessUsed = false;
    // Shown on the hardest difficulty too.
    bool forced = false;
};

// A sparkle (particle effect) or an animated ring (model) over a node.
struct HighlightRecord {
    TransformNode* node = nullptr;
    std::string effect; // particle effect, or model name of the model form
    bool attach = false;
    bool model = false;
    bool forced = false;
    int id = 0;
    int level = 3; // 1 strong, 2 middle, 3 normal
    bool shown = false;
    ref<ParticleEmitter> emitter;
    ref<Model> modelNode;
};

// Level ascending, then id ascending.
bool CompareHighlightRecords(const HighlightRecord& a, const HighlightRecord& b);

class qhHighlights {
public:
    // The scene whose panel the sparkles are made in.
    explicit qhHighlights(const qhLevel& scene) : m_scene(scene) {}
    ~qhHighlights();
    qhHighlights(const qhHighlights&) = delete;
    qhHighlights& operator=(const qhHighlights&) = delete;

    void Add(TransformNode* node, HighlightLevel level, const HighlightOptions& options = {});
    // Removes the node's highlight; its use is recorded when markUsed.
    void Remove(TransformNode* node, bool markUsed);
    void ShowAll(bool show);
    // Hidden and shown again, for a change of difficulty.
    void Refresh();
    // The highlights over nodes of that name show on every difficulty from now.
    void Force(const char* nodeName);

    const std::list<HighlightRecord>& Records() const { return m_records; }

private:
    void Show(HighlightRecord& record);
    void Hide(HighlightRecord& record);

    const qhLevel& m_scene;
    std::list<HighlightRecord> m_records;
    int m_nextId = 0;
};
