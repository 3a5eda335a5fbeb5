#pragma once
// The renderer's front end: the window and mode flags, the root scene node,
// textures by file name with reference counts, texture groups and the
// time-budgeted preload queue, the per-frame draw list, the brightness fade
// and the cursor and caption overlay. Gfx_DX8 is its one implementation.

#include "engine/core/Callback.h"
#include "engine/core/SignalManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Polygon.h"
#include "engine/core/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/GfxServices.h"
#include "engine/render/MeshData.h"
#include "engine/render/Quad.h"
#include "engine/render/SceneLink.h"
#include "platform/Message.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct GfxRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct DisplayMode; // window rectangle and style of a screen mode (DisplayModes.h)

class Gfx : public Singleton<Gfx> {
public:
    static constexpr int kMaxLineVertices = DrawList::kMaxLineVertices;

    Gfx();
    virtual ~Gfx();

    // Device and frame.
    virtual bool Init(int width, int height, bool windowed, int bpp, bool vsync, bool depthBuffer) = 0;
    virtual void RenderFrame() = 0;
    virtual void SetResolution(int width, int height);
    // One tile of at most kTileSize x kTileSize pixels of a large image: the
    // tile at column tileX and row tileY of the grid from the top left, as a
    // new texture; rect receives its pixels in the image. -1 when the file
    // does not decode or the tile lies outside the image.
    static constexpr int kTileSize = 1024;
    virtual TextureHandle LoadTextureTile(const char* file, int tileX, int tileY, GfxRect& rect) = 0;

    // Textures.
    virtual TextureHandle CreateTexture(int width, int height) = 0;
    // (-1, -1) for no texture.
    virtual void GetTextureSize(TextureHandle handle, float& width, float& height) = 0;
    virtual int ReleaseTexture(TextureHandle handle) = 0;
    virtual int AddRefTexture(TextureHandle handle) = 0;
    virtual std::uint32_t* LockTexture(TextureHandle handle, int& pitch) = 0;
    virtual void UnlockTexture(TextureHandle handle) = 0;
    virtual bool SaveTexture(TextureHandle handle, const char* path);
    virtual void ReleaseAllTextures() = 0;
    virtual TextureHandle CaptureScreen() = 0;

    // Drawing (called by sprites from DrawSprite::Render).
    virtual void Submit3D(Draw3DItem* item) = 0;
    virtual Vertex* SubmitQuad(const Quad& quad) = 0;
    virtual Vertex* SubmitQuadFaded(const Quad& quad) = 0;
    virtual void AddLine(float fromX, float fromY, float toX, float toY, std::uint32_t color) = 0;
    // The four edges of the rectangle as lines in the colour.
    void DrawOutline(const math::rect& r, std::uint32_t argb);
    // One line per edge of the polygon's last transform, the last point
    // joined to the first.
    void DrawOutline(const math::polygon& shape, std::uint32_t argb);
    // Meshes of the 3D mesh sprite (see MeshData.h).
    virtual MeshHandle CreateMesh(MeshSource& sprite, const std::vector<MeshVertex>& vertices,
                                  const std::vector<MeshFace>& faces) = 0;
    virtual void ReleaseMesh(MeshHandle mesh) = 0;
    // The vertices with their stride and the offset of the colour in each.
    virtual void* LockMeshVertices(MeshHandle mesh, int& stride, int& colorOffset) = 0;
    virtual void UnlockMeshVertices(MeshHandle mesh) = 0;
    virtual void BindTexture(int stage, TextureHandle handle) = 0;
    // Draws the faces of one material of the mesh.
    virtual void DrawMeshSubset(int subset, MeshHandle mesh) = 0;
    virtual void SetWorldMatrix(const math::matrix4& m) = 0;
    virtual math::matrix4 GetWorldMatrix() = 0;
    virtual void SetProjectionMatrix(const math::matrix4& m) = 0;
    virtual math::matrix4 GetProjectionMatrix() = 0;
    // The update walk of the node tree from the root.
    virtual void DrawScene();
    virtual void FlushQueue() {}
    virtual bool ResetDevice() = 0;
    virtual void RegisterTexture(TextureHandle handle, const char* name) = 0;
    // The texture registered under the name, with one reference; -1 when none.
    virtual TextureHandle FindTexture(const char* name) = 0;
    // Whether the device takes textures of any size; when not, images go
    // into textures of powers of two.
    virtual bool TakesAnyTextureSize() const { return false; }

    // Window and modes.
    // The main window and the rectangle and style of each screen mode;
    // given by the application frame before Init.
    void SetWindowParams(platform::WindowHandle window, const DisplayMode* windowed, const DisplayMode* fullscreen,
                         const DisplayMode* wide, std::uint32_t windowedStyle, std::uint32_t fullscreenStyle,
                         std::uint32_t wideStyle);
    bool InitScene(int width, int height, bool windowed, int bpp, bool vsync, bool depthBuffer);
    bool IsWindowed() const { return m_windowed; }
    void GetResolution(int& width, int& height) const { width = m_width, height = m_height; }
    void SetFullscreen(bool on);
    void SetScreenMode(bool fullscreen, bool wide);
    void SetWide(bool on) { m_wideMode = on ? 2 : 1; }
    bool IsWide() const { return m_wideMode == 2; }
    int GetWideMode() const { return m_wideMode; }
    float GetDesktopAspect() const { return m_desktopAspect; }
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool IsPaused() const { return m_paused; }
    void SetClearColor(std::uint32_t color) { m_clearColor = color; }
    // The picture on screen was lost (the window was exposed): the next
    // frame draws and presents even when it would show the same.
    void InvalidateFrame() { m_frameInvalid = true; }
    // When the first frame was presented, in milliseconds after the
    // program's load; negative before.
    double GetFirstPresentTime() const { return m_firstPresentMs; }
    SceneNode* GetRoot() const { return m_root; }

    // Textures by file name.
    static std::uint32_t HashName(const char* name);
    TextureHandle GetTexture(const char* name);
    // Decoded 32-bit pixels of an image file, or null.
    std::unique_ptr<std::uint32_t[]> LoadImageFile(const char* name, int& width, int& height, int& bpp);
    // A texture holding the image: of its own size where the device takes
    // any size, else padded to powers of two (see CopyToTexture).
    TextureHandle UploadImage(const std::uint32_t* pixels, int width, int height);
    static void CopyToTexture(std::uint32_t* dst, const std::uint32_t* src, int width, int height, int pitch,
                              int textureWidth, int textureHeight);
    void GetImageSize(const char* name, float& width, float& height);
    TextureHandle MakeGrayTexture(TextureHandle source, const GfxRect& rect, float factor);

    // Fonts by name, in registration order (see FontRegistry).
    int RegisterFont(const char* name, const char* file) { return m_fonts.RegisterFont(name, file); }
    int FindFont(const char* name) const { return m_fonts.FindFont(name); }
    gfxFont* GetFont(int index) const { return m_fonts.GetFont(index); }
    FontRegistry& GetFonts() { return m_fonts; }

    // Texture groups and the preload queue.
    void AddTextureFlags(const char* name, std::uint32_t flags);
    void SwitchTextureGroup(std::uint32_t mask);
    // While on, the progress of the preload (and each SetProgress) leaves as
    // GfxServices::onLoadingProgress events; off again once the preload has
    // run empty.
    void ReportLoadingProgress(bool on) { m_reportProgress = on; }
    // A loading screen: done runs once when the group's preload has run
    // empty, and the group is switched to. The caller gives the loading
    // panel's textures their extra reference first.
    void StartLoading(std::uint32_t group, const Callback& done);
    void SetGroupDone(const Callback& callback) { m_groupDone = callback; }
    void SetProgress(float value);
    void PreloadStep();
    bool IsPreloading() const { return m_preloading; }
    static bool IsPreloadFinished();
    static void SetCurrentModel(const char* model);

    // Mesh sprites, told about device resets while they live.
    void AddSprite3D(Draw3DItem* sprite);
    void RemoveSprite3D(Draw3DItem* sprite);
    const std::list<Draw3DItem*>& GetSprites3D() const { return m_meshSprites; }

    // Draw list.
    void Submit(DrawSprite* sprite);
    void RemoveSpriteUpdate(DrawSprite* sprite) { m_drawList.RemoveUpdate(sprite); }
    void UpdateSprites() { m_drawList.RunUpdates(); }
    void DrawCross(float x, float y, std::uint32_t color, int size);

    // Fade (signal 12: true dims, false brightens).
    void OnScreenDim(bool dim) { m_fadeStep = dim ? -255 : 255; }
    float GetBrightness() const { return m_brightness; }
    void SetBrightness(float value) { m_brightness = value; }
    void StepFade(float frameTime);

    // Cursor and caption overlay.
    SceneNode* GetOverlay() const { return m_overlay; }
    void SetCursorSprite(const char* modelId, void* cursorHandle);
    void ShowCursor();
    void HideCursor();
    void SetSystemCursor(bool on);
    bool IsSystemCursor() const { return m_systemCursor; }
    bool IsCursorShown() const { return m_cursorShown; }
    void SetCaption(const wchar_t* text, const char* fontName, const float* position);
    void RemoveCaption();

    // Debug text of the frame.
    void DebugPrint(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const std::string& GetDebugText() const { return m_debugText; }

    // What the frame provides, and how the scene graph makes nodes.
    // Empty until the application frame installs its services.
    static void SetServices(const GfxServices& services);
    static const GfxServices& Services();
    static void SetSceneNodeFactory(SceneNodeFactory factory);
    // Made with each renderer; none when it is not installed.
    static void SetSceneAttachmentFactory(SceneAttachmentFactory factory);

    DrawList& GetDrawList() { return m_drawList; }

protected:
    void ReleaseResources();
    double Seconds() const;

    bool m_paused = false;
    bool m_frameInvalid = true;
    double m_firstPresentMs = -1.0;
    std::uint32_t m_clearColor = 0xFF000000;
    bool m_windowed = true;
    float m_desktopAspect = 0.75f;
    int m_wideMode = 0;
    SceneNode* m_root = nullptr;
    int m_height = 600;
    int m_width = 800;
    platform::WindowHandle m_window = nullptr;
    const DisplayMode* m_windowRects[3] = {};
    std::uint32_t m_windowStyles[3] = {};
    bool m_hasWindowParams = false;
    FontRegistry m_fonts{this};
    DrawList m_drawList;
    int m_lineCount = 0;
    LineVertex* m_lineVertices = nullptr;
    float m_brightness = 255.0f;
    int m_fadeStep = 0;
    SignalSlot m_fadeSlot;
    SceneNode* m_overlay = nullptr;
    std::list<Draw3DItem*> m_meshSprites;
    void* m_systemCursorHandle = nullptr;
    bool m_systemCursor = true;
    bool m_cursorShown = true;
    std::map<std::string, std::uint32_t> m_textureGroups;
    Callback m_groupDone;
    bool m_reportProgress = false;
    int m_groupTotal = 0;
    bool m_preloading = false;
    std::list<std::string> m_preloadQueue;
    // Names whose reference the preload holds.
    std::set<std::string> m_preloaded;
    std::string m_debugText;
    float m_progressBase = 0.0f;
    // The scene graph's end of this renderer.
    std::unique_ptr<SceneAttachment> m_scene;
};

// Made by the game's factory; answers a Gfx_DX8.
Gfx* CreateGfxDevice();

template <>
struct SingletonFactory<Gfx> {
    static Gfx* Make() { return CreateGfxDevice(); }
};

float DegToRad(float degrees);
