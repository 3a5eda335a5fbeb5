#pragma once
// Loaders of the music documents. Each "Music" inside "Musics" registers one
// music; a "Music" anywhere else names another music document, which is
// loaded in its place. The end of "Musics" starts the music thread.

#include "engine/resources/Loader.h"

class MusicsLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override {}
    void End(ILoadable* parent) override;
    static ILoadable* Create() { return new MusicsLoad(); }
};

class MusicLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
    static ILoadable* Create() { return new MusicLoad(); }
};
