#pragma once
// Three nested chests at the end of the left tube, each with its own lock:
// the distillate melts the outer one, the torch burns the middle one, the
// tuning fork cracks the inner one, and the innermost chest holds the
// cross. Chest 0 is the innermost, chest 2 the outermost.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/scene/ParticleEmitter.h"
#include "game/adventure/qhAdventure.h"

class qhAdvCh6_TubeLeft : public qhAdventure {
public:
    static constexpr int kChests = 3;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;

    // Shows a lock and plays its frame animation once; the lock hides itself
    // at the end.
    void PlayLockAnim(const char* lock);
    void OnAcidLockDone(CallbackArg);
    void OnFireLockDone(TransformNode* fire);
    void OnForkLockDone(CallbackArg);

    int GetCurrentChest() const { return m_currentChest; }
    ParticleEmitter* GetFireEmitter() const { return m_fireEmitter.Get(); }
    ParticleEmitter* GetSmokeEmitter() const { return m_smokeEmitter.Get(); }

private:
    bool OnHeldItem(TransformNode* zone, TransformNode* held);
    bool OnEmptyHand(TransformNode* zone);
    void OpenLock(int chest);
    void BurnMiddleLock();
    void SwapTo(int chest);

    bool m_lockOpened[kChests] = {};
    int m_currentChest = 0;
    // The burning of the middle lock, while it runs; both belong to the
    // scene panel.
    ref<ParticleEmitter> m_fireEmitter;
    ref<ParticleEmitter> m_smokeEmitter;
    bool m_crossTaken = false;
    bool m_legendRead = false;
};
