#pragma once
// A node that records what animation tracks set on it, and helpers that load
// animation documents from text and run frames at chosen clock times.

#include "engine/core/SignalManager.h"
#include "engine/resources/BinaryDocument.h"
#include "engine/resources/XmlDocument.h"
#include "engine/scene/AnimationLoad.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/TransformNode.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class RecordingNode : public TransformNode {
public:
    explicit RecordingNode(const char* name = "node") { SetName(name); }
    void SetColor(std::uint32_t argb, int mode) override
    {
        color = argb;
        colorMode = mode;
    }
    void SetBlendMode(int mode) override { blend = mode; }
    void SetDepth(int value, bool, bool) override
    {
        depth = value;
        ++depthCalls;
    }
    void BeginMorph(int count) override { morph.assign(size_t(count), math::vector2(-1.0f, -1.0f)); }
    void SetMorphVertex(int index, const math::vector2* v) override { morph[size_t(index)] = *v; }
    void ApplySpecial(int type, const float* values) override { special = *values; }

    std::uint32_t color = 0;
    int colorMode = 0;
    int blend = 0;
    int depth = 0;
    int depthCalls = 0;
    std::vector<math::vector2> morph;
    float special = 0.0f;
};

// Writes the text to a file and loads it as an animation document named by
// that file; with binary set, its qhxmlb conversion is loaded instead.
inline bool LoadAnimationText(const std::string& file, const std::string& text, bool binary = false)
{
    test_support::WriteFileText(file, text);
    AnimationNameData context(file.c_str());
    std::string loaded = file;
    if (binary) {
        loaded = file + "b";
        const std::string command = std::string(QH_BINARY_DIR "/tools/qhxmlb/qhxmlb ") + file + " " + loaded;
        if (std::system(command.c_str()) != 0)
            return false;
    }
    std::unique_ptr<IDocumentLoad> reader(binary ? CreateBinDocumentLoad(nullptr) : CreateXMLDocumentLoad(nullptr));
    reader->SetContext(&context);
    return reader->Load(loaded.c_str()) && !reader->HasError();
}

// Sets the node's clock to the time and runs one manager frame.
inline void RunAt(TransformNode* node, float time)
{
    node->SetTime(time);
    AnimationManager::Instance()->Update();
}

// Counts signal 7 and records the events of signal 9.
struct SignalRecorder {
    SignalRecorder()
    {
        ended.Connect<&SignalRecorder::OnEnded>(GetSignal(SignalAnimationEnded), this);
        event.Connect<&SignalRecorder::OnEvent>(GetSignal(SignalAnimationEvent), this);
    }
    void OnEnded(ref<TransformNode>* node)
    {
        ++endCount;
        delete node;
    }
    void OnEvent(int id) { events.push_back(id); }

    SignalSlot ended;
    SignalSlot event;
    int endCount = 0;
    std::vector<int> events;
};

// A fresh manager per test.
class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override { AnimationManager::Destroy(); }
    void TearDown() override { AnimationManager::Destroy(); }
};
