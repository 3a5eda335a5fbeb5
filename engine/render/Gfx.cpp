/*
 * Implements the device-independent half of the renderer: window modes, textures by name, group
 * preloading, fading, cursor and caption. GetTexture answers a registered texture or decodes,
 * uploads and registers the file, with one reference for the caller. SwitchTextureGroup gives back
 * the preload references of names outside the group and queues the others; repeated PreloadStep
 * calls then load them within a time budget until the group's callback runs. The services, the
 * factories and the preload flag are static, so they are shared between renderers and outlive
 * them.
 */
#include "engine/render/Gfx.h"

#include "engine/core/Log.h"
#include "engine/core/TraceScope.h"
#include "engine/render/Font.h"
#include "engine/render/TextureRegistry.h"
#include "platform/System.h"

#include "engine/render/ImageDecoder.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

GfxServices g_services; // the application frame installs its services
SceneNodeFactory g_nodeFactory = nullptr;
SceneAttachmentFactory g_attachmentFactory = nullptr;
bool g_preloadFinished = false;
std::string g_currentModel;

constexpr int kCursorDepth = 0x0FFFFFFF;
constexpr int kCaptionDepth = 0x10000001;
// In the unit of Seconds(): how long one PreloadStep call goes on taking names from the queue.
constexpr double kPreloadBudget = 0.1;


} // namespace

Gfx::Gfx()
{
    // The factory is read only here, so it must be installed before the renderer is made. It
    // receives an object whose derived part is not built yet, so it may keep the reference but
    // must not call the pure virtual methods.
    if (g_attachmentFactory)
        m_scene = g_attachmentFactory(*this);
    m_fonts.Install();
}

// The implementation's destructor has run ReleaseResources: no font is left
// to give a texture back to a renderer that is gone.
Gfx::~Gfx()
{
    m_fonts.Uninstall();
    m_scene.reset();
}

void Gfx::DrawOutline(const math::rect& r, std::uint32_t argb)
{
    AddLine(r.min.x, r.min.y, r.max.x, r.min.y, argb);
    AddLine(r.min.x, r.max.y, r.max.x, r.max.y, argb);
    AddLine(r.min.x, r.min.y, r.min.x, r.max.y, argb);
    AddLine(r.max.x, r.min.y, r.max.x, r.max.y, argb);
}

void Gfx::DrawOutline(const math::polygon& shape, std::uint32_t argb)
{
    const std::vector<math::vector2>& points = shape.GetWorldPoints();
    const std::size_t n = points.size();
    // The modulo joins the last point to the first: with 4 points, i = 3 draws from point 3 to
    // point 0. An empty polygon never reaches the modulo.
    for (std::size_t i = 0; i < n; ++i) {
        const math::vector2& from = points[i];
        const math::vector2& to = points[(i + 1) % n];
        AddLine(from.x, from.y, to.x, to.y, argb);
    }
}

void Gfx::SetServices(const GfxServices& services)
{
    g_services = services;
}

const GfxServices& Gfx::Services()
{
    return g_services;
}

void Gfx::SetSceneNodeFactory(SceneNodeFactory factory)
{
    g_nodeFactory = factory;
}

void Gfx::SetSceneAttachmentFactory(SceneAttachmentFactory factory)
{
    g_attachmentFactory = factory;
}

bool Gfx::IsPreloadFinished()
{
    return g_preloadFinished;
}

void Gfx::SetCurrentModel(const char* model)
{
    g_currentModel = model ? model : "";
}

double Gfx::Seconds() const
{
    if (g_services.seconds)
        return g_services.seconds();
    return static_cast<double>(platform::PerformanceCounter()) /
           static_cast<double>(platform::PerformanceFrequency());
}

void Gfx::SetResolution(int width, int height)
{
    m_width = width;
    m_height = height;
    ResetDevice();
}

bool Gfx::SaveTexture(TextureHandle, const char*)
{
    return true;
}

void Gfx::DrawScene()
{
    if (m_root)
        m_root->Walk(*this);
}

void Gfx::SetWindowParams(platform::WindowHandle window, const DisplayMode* windowed, const DisplayMode* fullscreen,
                          const DisplayMode* wide, std::uint32_t windowedStyle, std::uint32_t fullscreenStyle,
                          std::uint32_t wideStyle)
{
    m_window = window;
    // Only the pointers are kept, so the three modes must live as long as the renderer uses them.
    m_windowRects[0] = windowed, m_windowRects[1] = fullscreen, m_windowRects[2] = wide;
    m_windowStyles[0] = windowedStyle, m_windowStyles[1] = fullscreenStyle, m_windowStyles[2] = wideStyle;
    m_hasWindowParams = true;
}

bool Gfx::InitScene(int width, int height, bool windowed, int, bool, bool)
{
    TraceScope scope("Gfx::InitScene");
    m_windowed = windowed;
    m_width = width;
    m_height = height;
    // The root is made once, and a second call keeps the tree. Without a factory both nodes stay
    // null, and the cursor and caption methods then skip their nodes.
    if (g_nodeFactory && !m_root) {
        m_root = g_nodeFactory("root", nullptr);
        if (m_root)
            m_overlay = g_nodeFactory("overlay", m_root);
    }
    m_fadeSlot.Connect<&Gfx::OnScreenDim>(SignalManager::Instance()->GetSignal(SignalScreenDim), this);
    if (g_services.setSystemCursor)
        g_services.setSystemCursor(true, nullptr);
    int desktopWidth = 0, desktopHeight = 0;
    if (g_services.getDesktopSize)
        g_services.getDesktopSize(desktopWidth, desktopHeight);
    if (desktopWidth > 0 && desktopHeight > 0)
        m_desktopAspect = static_cast<float>(desktopHeight) / static_cast<float>(desktopWidth);
    // Zero means that no width mode was chosen yet, so a SetWide before this call wins. A 1920 x
    // 1080 desktop has the aspect 0.5625 and gets 2; 1024 x 768 has 0.75 and gets 1.
    if (m_wideMode == 0)
        m_wideMode = m_desktopAspect < 0.7f ? 2 : 1;
    return true;
}

void Gfx::SetFullscreen(bool on)
{
    if (on != m_windowed)
        return;
    m_windowed = !on;
    if (m_hasWindowParams)
        ResetDevice();
}

void Gfx::SetScreenMode(bool fullscreen, bool wide)
{
    // A request that changes nothing returns before the device is reset. When the window stays a
    // window, the wide argument is ignored.
    if (m_windowed && !fullscreen)
        return;
    if (!m_windowed && fullscreen && wide && m_wideMode == 2)
        return;
    if (!m_windowed && fullscreen && !wide && m_wideMode == 1)
        return;
    m_windowed = !fullscreen;
    SetWide(wide);
    if (m_hasWindowParams)
        ResetDevice();
}

std::uint32_t Gfx::HashName(const char* name)
{
    return TextureRegistry::HashName(name);
}

TextureHandle Gfx::GetTexture(const char* name)
{
    if (!name || !*name)
        return -1;
    TextureHandle result = FindTexture(name);
    // The screen is captured anew at each request, so the reference FindTexture just took is given
    // back instead of being returned.
    if (std::strcmp(name, "_background_") == 0) {
        ReleaseTexture(result);
        return CaptureScreen();
    }
    if (result != -1)
        return result;
    if (g_preloadFinished && !g_currentModel.empty()) {
        platform::DebugOutput(FormatText("model not cash:%s texture:%s\n", g_currentModel.c_str(), name));
        Out_log("model not cash:%s texture:%s", g_currentModel.c_str(), name);
    }
    int width = 0, height = 0, bpp = 0;
    if (std::unique_ptr<std::uint32_t[]> pixels = LoadImageFile(name, width, height, bpp))
        result = UploadImage(pixels.get(), width, height);
    if (result == -1) {
        Out_log("Texture not found:%s\n", name);
        return -1;
    }
    RegisterTexture(result, name);
    return result;
}

std::unique_ptr<std::uint32_t[]> Gfx::LoadImageFile(const char* name, int& width, int& height, int& bpp)
{
    width = height = bpp = 0;
    DecodedImage image = DecodeImageFile(name);
    if (!image.IsValid())
        return nullptr;
    width = image.width;
    height = image.height;
    bpp = image.bitsPerPixel;
    return std::move(image.pixels);
}

void Gfx::CopyToTexture(std::uint32_t* dst, const std::uint32_t* src, int width, int height, int pitch,
                        int textureWidth, int textureHeight)
{
    auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dst) + y * pitch); };
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = row(y);
        std::memcpy(out, src + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * 4);
        // One extra column and row repeat the image's edge, so that filtering at the border blends
        // with equal pixels. A 100 x 60 image in a 128 x 64 texture fills column 100 from column
        // 99 and row 60 from row 59, 101 pixels wide.
        if (width < textureWidth && width > 0)
            out[width] = out[width - 1];
    }
    if (height < textureHeight && height > 0) {
        int copy = std::min(width + 1, textureWidth);
        std::memcpy(row(height), row(height - 1), static_cast<std::size_t>(copy) * 4);
    }
}

TextureHandle Gfx::UploadImage(const std::uint32_t* pixels, int width, int height)
{
    const bool exact = TakesAnyTextureSize();
    int w2 = exact ? width : NextPowerOfTwo(width);
    int h2 = exact ? height : NextPowerOfTwo(height);
    TextureHandle handle = CreateTexture(w2, h2);
    if (handle == -1)
        return -1;
    int pitch = 0;
    if (std::uint32_t* bits = LockTexture(handle, pitch)) {
        CopyToTexture(bits, pixels, width, height, pitch, w2, h2);
        UnlockTexture(handle);
    }
    return handle;
}

void Gfx::GetImageSize(const char* name, float& width, float& height)
{
    width = height = -1.0f;
    if (!name || !*name)
        return;
    DecodedImage image = DecodeImageFile(name, false);
    if (image.IsValid()) {
        width = static_cast<float>(image.width);
        height = static_cast<float>(image.height);
    }
}

TextureHandle Gfx::MakeGrayTexture(TextureHandle source, const GfxRect& rect, float factor)
{
    int rw = rect.right - rect.left;
    int rh = rect.bottom - rect.top;
    if (source == -1 || rw <= 0 || rh <= 0)
        return -1;
    float sw = 0, sh = 0;
    GetTextureSize(source, sw, sh);
    // The loop below reads the locked pixels without further checks, so a rectangle reaching
    // outside the source is refused here.
    if (rect.left < 0 || rect.top < 0 || rect.right > static_cast<int>(sw) || rect.bottom > static_cast<int>(sh))
        return -1;
    TextureHandle dst = CreateTexture(NextPowerOfTwo(rw), NextPowerOfTwo(rh));
    if (dst == -1)
        return -1;
    int srcPitch = 0, dstPitch = 0;
    std::uint32_t* from = LockTexture(source, srcPitch);
    std::uint32_t* to = from ? LockTexture(dst, dstPitch) : nullptr;
    // Both locks must succeed. If only the second failed, the source is unlocked again, and the
    // new texture is released in either case, so that a failure leaves nothing held.
    if (!from || !to) {
        if (from)
            UnlockTexture(source);
        ReleaseTexture(dst);
        return -1;
    }
    for (int y = 0; y < rh; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(from) +
                                                                 (rect.top + y) * srcPitch) + rect.left;
        auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(to) + y * dstPitch);
        for (int x = 0; x < rw; ++x) {
            std::uint32_t c = in[x];
            float r = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
            float g = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
            float b = static_cast<float>(c & 0xFF) / 255.0f;
            // The weights add up to 1, so the factor alone scales the brightness. Pure red with
            // factor 1 gives 76.5, stored as 76; the clamp keeps a factor above 1 from spilling
            // into the neighbouring channel.
            float grey = (0.3f * r + 0.59f * g + 0.11f * b) * factor * 255.0f;
            std::uint32_t v = static_cast<std::uint32_t>(std::clamp(grey, 0.0f, 255.0f));
            out[x] = (c & 0xFF000000u) | (v << 16) | (v << 8) | v;
        }
    }
    UnlockTexture(dst);
    UnlockTexture(source);
    return dst;
}

void Gfx::AddTextureFlags(const char* name, std::uint32_t flags)
{
    // Flags add up over calls: 1 and then 4 give 5, and a mask with either bit then selects the
    // name.
    if (name)
        m_textureGroups[name] |= flags;
}

void Gfx::SwitchTextureGroup(std::uint32_t mask)
{
    TraceScope scope("Gfx::SwitchTextureGroup");
    g_preloadFinished = false;
    m_groupTotal = 0;
    m_preloadQueue.clear();
    for (const auto& [name, flags] : m_textureGroups) {
        if (flags & mask) {
            ++m_groupTotal;
            continue;
        }
        // Only the reference an earlier preload took is given back.
        auto held = m_preloaded.find(name);
        if (held == m_preloaded.end())
            continue;
        TextureHandle handle = FindTexture(name.c_str());
        if (handle != -1) {
            // FindTexture has added a reference of its own, so two are released: that one and the
            // one m_preloaded stands for.
            ReleaseTexture(handle);
            ReleaseTexture(handle);
        }
        m_preloaded.erase(held);
    }
    m_preloading = true;
    if (m_groupTotal > 0)
        for (const auto& [name, flags] : m_textureGroups)
            if (flags & mask)
                m_preloadQueue.push_back(name);
    RenderFrame();
}

void Gfx::StartLoading(std::uint32_t group, const Callback& done)
{
    TraceScope scope("Gfx::StartLoading");
    // Stored before the switch, which renders a frame, so that the callback is already in place
    // should a preload step run within that frame.
    m_groupDone = done;
    SwitchTextureGroup(group);
}

void Gfx::SetProgress(float value)
{
    if (m_reportProgress && g_services.onLoadingProgress)
        g_services.onLoadingProgress(value);
    // The value becomes an offset to the progress that PreloadStep reports. Clearing m_preloading
    // halts the queue until SwitchTextureGroup sets it again.
    m_progressBase = value;
    m_preloading = false;
    RenderFrame();
}

void Gfx::PreloadStep()
{
    if (!m_preloading)
        return;
    double start = Seconds();
    for (;;) {
        if (m_preloadQueue.empty()) {
            g_preloadFinished = true;
            // The load's decode buffers and documents are freed by now;
            // the heap gives their pages back instead of keeping them.
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            // The callback is copied and the state cleared before it runs, because it may start
            // another load: clearing afterwards would wipe the new callback and stop the new
            // preload.
            Callback done = m_groupDone;
            m_preloading = false;
            m_reportProgress = false;
            m_groupDone.Clear();
            if (done.GetObject())
                done.Invoke(0);
            if (g_services.resetTimerSamples)
                g_services.resetTimerSamples();
            return;
        }
        std::string name = m_preloadQueue.front();
        m_preloadQueue.pop_front();
        // A name kept across switches keeps its one preload reference.
        if (m_preloaded.count(name) == 0) {
            // Either call takes one reference, which m_preloaded records so that
            // SwitchTextureGroup can give it back. A name that fails to load is not recorded and
            // is tried again when a later switch queues it.
            TextureHandle handle = FindTexture(name.c_str());
            if (handle == -1)
                handle = GetTexture(name.c_str());
            if (handle != -1)
                m_preloaded.insert(name);
        }
        // In a group of 4 names with 3 still queued, 1 - 3/4 reports 0.25 plus the base. Names
        // already held or not found count as progress too.
        if (m_reportProgress && g_services.onLoadingProgress && m_groupTotal > 0)
            g_services.onLoadingProgress(1.0f -
                                         static_cast<float>(m_preloadQueue.size()) / static_cast<float>(m_groupTotal) +
                                         m_progressBase);
        // Checked after the work, so a call with names queued handles at least one, and a single
        // slow texture may overrun the budget.
        if (Seconds() - start >= kPreloadBudget)
            return;
    }
}

void Gfx::Submit(DrawSprite* sprite)
{
    if (!sprite)
        return;
    // Filed for the update before PrepareDraw is asked, so an animated sprite that is not drawn
    // this frame still gets its update.
    if (sprite->IsAnimated())
        m_drawList.AddUpdate(sprite);
    if (!sprite->PrepareDraw())
        return;
    m_drawList.Add(sprite);
}

void Gfx::DrawCross(float x, float y, std::uint32_t color, int size)
{
    // The halving is done in integers: size 5 gives 2, so each line is 4 long.
    float half = static_cast<float>(size / 2);
    AddLine(x - half, y, x + half, y, color);
    AddLine(x, y - half, x, y + half, color);
}

void Gfx::StepFade(float frameTime)
{
    if (m_fadeStep == 0)
        return;
    // A step of -255 with a frameTime of 0.1 takes off 25.5, so 255 becomes 229.5. Reaching 119 or
    // 255 clears the step, which ends the fade and makes later calls return at once.
    m_brightness += static_cast<float>(m_fadeStep) * frameTime;
    if (m_brightness <= 119.0f) {
        m_brightness = 119.0f;
        m_fadeStep = 0;
    } else if (m_brightness >= 255.0f) {
        m_brightness = 255.0f;
        m_fadeStep = 0;
    }
}

void Gfx::SetCursorSprite(const char* modelId, void* cursorHandle)
{
    if (m_overlay) {
        SceneNode* cursor = m_overlay->FindModel("_cursor_");
        if (!cursor)
            cursor = m_overlay->CreateModel("_cursor_");
        if (cursor) {
            cursor->SetModelByName(modelId);
            cursor->SetDepth(kCursorDepth);
        }
    }
    m_systemCursorHandle = cursorHandle;
    if (m_cursorShown)
        ShowCursor();
    else
        HideCursor();
}

void Gfx::ShowCursor()
{
    m_cursorShown = true;
    SceneNode* cursor = m_overlay ? m_overlay->FindModel("_cursor_") : nullptr;
    if (g_services.setSystemCursor)
        g_services.setSystemCursor(m_systemCursor, m_systemCursorHandle);
    // The sprite and the system cursor exclude each other: the node is visible just when the
    // system cursor is switched off.
    if (cursor)
        cursor->SetVisible(!m_systemCursor);
}

void Gfx::HideCursor()
{
    m_cursorShown = false;
    if (SceneNode* cursor = m_overlay ? m_overlay->FindModel("_cursor_") : nullptr)
        cursor->SetVisible(false);
    if (g_services.setSystemCursor)
        g_services.setSystemCursor(false, nullptr);
}

void Gfx::SetSystemCursor(bool on)
{
    m_systemCursor = on;
    if (m_cursorShown)
        ShowCursor();
}

void Gfx::SetCaption(const wchar_t* text, const char* fontName, const float* position)
{
    if (!m_overlay)
        return;
    // The node is found again by its name, so a second caption replaces the text of the first
    // instead of adding another node.
    SceneNode* caption = m_overlay->FindModel("_caption_");
    if (!caption)
        caption = m_overlay->CreateModel("_caption_");
    if (!caption)
        return;
    caption->SetText(text, fontName, position);
    caption->SetDepth(kCaptionDepth);
}

void Gfx::RemoveCaption()
{
    if (SceneNode* caption = m_overlay ? m_overlay->FindModel("_caption_") : nullptr)
        caption->Release();
}

void Gfx::DebugPrint(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (!m_debugText.empty())
        m_debugText += "\n";
    m_debugText += line;
}

void Gfx::AddSprite3D(Draw3DItem* sprite)
{
    // The list does not own its sprites, so each must be removed before it is destroyed. One added
    // twice stands in the list twice, and a single RemoveSprite3D drops both entries.
    if (sprite)
        m_meshSprites.push_back(sprite);
}

void Gfx::RemoveSprite3D(Draw3DItem* sprite)
{
    m_meshSprites.remove(sprite);
}

// Must run while the derived renderer still exists: clearing the fonts ends in ReleaseTexture,
// which is pure virtual in this class and cannot be reached from its destructor.
void Gfx::ReleaseResources()
{
    if (g_services.clipCursor)
        g_services.clipCursor(nullptr);
    if (m_root)
        m_root->Release();
    m_root = nullptr;
    m_overlay = nullptr;
    // Nothing of the scene is left to reach the renderer.
    if (m_scene)
        m_scene->ReleaseScene();
    m_meshSprites.clear();
    m_drawList.ResetPass();
    // The fonts give their textures back while the renderer still holds them.
    m_fonts.Clear();
    m_textureGroups.clear();
    m_preloaded.clear();
    m_preloadQueue.clear();
}

float DegToRad(float degrees)
{
    return degrees * 3.1415927f / 180.0f;
}
