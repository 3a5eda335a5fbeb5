#pragma once
// The curator's office, where the chapter ends: the curator's scare puts
// out the four lamps; with four new lamps the books can be read, which
// plays the departure movie.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "game/adventure/qhAdventure.h"

class Model;

class qhAdvCh5_Office : public qhAdventure {
public:
    static constexpr int kLampCount = 4;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // The lamp a zone or node name ends with (0 to 3), or -1 for none.
    static int LampIndex(const char* name);

    // The scare, in the order it runs.
    void StartCuratorScene();
    void PlayScripSound(CallbackArg);
    void StartWhiteFlash(CallbackArg);
    // End callbacks of the white screen's fades; they get the white screen
    // and do the scene's part only while the office is still the scene.
    static void OnWhiteShown(CallbackArg whiteScreen);
    static void EndCuratorScene(CallbackArg whiteScreen);

    Model* GetWhiteScreen() const { return m_whiteScreen.Get(); }

private:
    void SetLamp(int lamp, bool on, bool store);
    void PutLampsOut();

    bool m_lit[kLampCount] = {};
    bool m_scareOver = false;
    int m_litCount = 0;
    ref<Model> m_whiteScreen;
};
