#pragma once
// Loaders of the sound documents. "Sounds" opens the sound device; each
// "Sound" inside it declares one sound effect; a "Sound" anywhere else names
// another sound document, which is loaded in its place.

#include "engine/resources/Loader.h"

class SoundsLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    static ILoadable* Create() { return new SoundsLoad(); }
};

class SoundLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    static ILoadable* Create() { return new SoundLoad(); }
};
