#pragma once
// The penalty cursor of a hidden-object search: after too many clicks at
// random the cursor spins on its own ("crazy") while no click counts.

#include "engine/core/math/Vector.h"
#include "engine/scene/Model.h"

class qhAdventure;

class CrazyCursor : public Model {
public:
    explicit CrazyCursor(qhAdventure* scene);

    void Start();
    // End of "crazy": the cursor is back where it was and the model goes.
    static void OnAnimationEnd(CallbackArg node);

    const math::vector2& GetRememberedPosition() const { return m_position; }

private:
    void Finish();

    math::vector2 m_position;
    qhAdventure* m_scene = nullptr;
};
