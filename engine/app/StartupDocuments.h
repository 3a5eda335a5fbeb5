#pragma once
// Context objects of the start-up documents: a document read with NoLogo
// skips its "Logo" elements; one read with AnimationNameData (the animation
// documents' context) names its animations after the file. The loader of
// the "Animations" list is seen by its "Animation" children.

#include "engine/resources/Loader.h"
#include "engine/scene/AnimationLoad.h"

class NoLogo : public IData {};

// "Animations": loads the document its "name" names; its "Animation"
// children each name one animation document.
class AnimationsLoad : public ILoadable {
public:
    static ILoadable* Create() { return new AnimationsLoad(); }
    void Load(ILoadable* parent, IElementLoad& element) override;
};
