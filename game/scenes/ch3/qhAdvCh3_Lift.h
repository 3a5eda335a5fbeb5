#pragma once
// The lift: the pump is fuelled to drain the shaft, the lift's puzzle is
// solved, and the lift rides down to the dig site. Clicking the lift door
// too early opens the note on it.

#include "engine/core/Ref.h"
#include "game/adventure/qhAdventure.h"

class PanelControl;
class ParticleEmitter;

class qhAdvCh3_Lift : public qhAdventure {
public:
    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void ReviewCommand(CommandRecord& record) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    bool OnZoneHover(TransformNode* zone, TransformNode* held, bool enter) override;

    // The note's close button.
    void CloseNote();
    bool IsNoteOpen() const { return m_noteOpen; }

private:
    void CloseCover(CallbackArg);
    void OpenChain(CallbackArg);
    void DrainWater(CallbackArg);
    static void ShowForeground(CallbackArg);
    void OpenNote();

    bool m_pumpFuelled = false;
    bool m_puzzleSolved = false;
    bool m_noteOpen = false;
    ref<ParticleEmitter> m_sparks;
};

// Action "LiftNoteClose": the top lift scene closes its note.
void OnLiftNoteClose(PanelControl* control);
