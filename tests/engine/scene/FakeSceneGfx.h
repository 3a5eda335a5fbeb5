/*
 * Keeps images, textures and drawn quads in memory, so that scene code can run without a graphics
 * device. An image is registered first and becomes a texture on its first request; later requests
 * for the name share that texture and raise its count. The constructor installs the object as the
 * scene renderer and the destructor removes it, so it should outlive the nodes that draw through
 * it.
 */
#pragma once
// A renderer for scene tests: textures are named sizes with pixel buffers,
// submitted sprites are drawn at once and their quads recorded.

#include "engine/scene/SceneGfx.h"
#include "engine/scene/Sprite.h"

#include <map>
#include <string>
#include <vector>

class FakeSceneGfx : public SceneGfx {
public:
    struct Texture {
        std::string name;
        int w, h;
        std::vector<std::uint32_t> pixels;
        // Dropping to zero frees nothing: the entry stays, so a test can still read the count of a
        // released handle.
        int refs = 0;
    };

    FakeSceneGfx() { Install(this); }
    ~FakeSceneGfx() override { Install(nullptr); }

    // Names given here load; any other name gives -1.
    void AddImage(const std::string& name, int w, int h, std::uint32_t fill = 0xFFFFFFFF)
    {
        m_files[name] = {name, w, h, std::vector<std::uint32_t>(std::size_t(w) * h, fill)};
    }
    // The pointer holds only until another texture is added, because growing the vector can move
    // its elements.
    Texture* Find(TextureHandle t) { return t >= 0 && t < int(textures.size()) ? &textures[t] : nullptr; }

    TextureHandle GetTexture(const char* name) override
    {
        if (!name || !m_files.count(name))
            return -1;
        for (std::size_t i = 0; i < textures.size(); ++i)
            if (textures[i].name == name) {
                ++textures[i].refs;
                return TextureHandle(i);
            }
        // The texture gets its own copy of the pixels, so writing to it leaves the registered
        // image as it was.
        textures.push_back(m_files[name]);
        textures.back().refs = 1;
        return TextureHandle(textures.size() - 1);
    }
    void GetImageSize(const char* name, float& w, float& h) override
    {
        auto it = m_files.find(name ? name : "");
        w = it != m_files.end() ? float(it->second.w) : -1.0f;
        h = it != m_files.end() ? float(it->second.h) : -1.0f;
    }
    int AddRefTexture(TextureHandle t) override { return Find(t) ? ++Find(t)->refs : 0; }
    int ReleaseTexture(TextureHandle t) override { return Find(t) ? --Find(t)->refs : 0; }
    void GetTextureSize(TextureHandle t, float& w, float& h) override
    {
        Texture* x = Find(t);
        w = x ? float(x->w) : -1.0f;
        h = x ? float(x->h) : -1.0f;
    }
    TextureHandle CreateTexture(int w, int h) override
    {
        textures.push_back({"", w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 0), 1});
        return TextureHandle(textures.size() - 1);
    }
    std::uint32_t* LockTexture(TextureHandle t, int& pitch) override
    {
        Texture* x = Find(t);
        // The pitch is in bytes, four per pixel: a width of 64 gives 256.
        pitch = x ? x->w * 4 : 0;
        return x ? x->pixels.data() : nullptr;
    }
    void Submit(Sprite* sprite) override
    {
        if (sprite->PrepareDraw())
            sprite->Render();
    }
    void SubmitQuad(const Quad& quad) override { quads.push_back(quad); }

    std::vector<Texture> textures;
    std::vector<Quad> quads;

private:
    std::map<std::string, Texture> m_files;
};
