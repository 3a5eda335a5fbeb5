/*
 * Draws with OpenGL 2.1's fixed-function pipeline in an SDL window. Create makes the context and
 * ends in ApplyParams, which Reset shares: it sizes the window, places the picture in it and
 * returns the OpenGL states to their start values. Setters pass a state on at once or only store
 * it; the draw calls, accepted between BeginScene and EndScene, have SetupArrays and LoadMatrices
 * send what changed. Serials and flags remember what OpenGL has bound or loaded, so code that
 * changes a binding by another way must reset them, as the buffer creators do.
 */
#include "platform/gfx/GfxDevice.h"

#include "platform/Window.h"

#include "platform/gfx/GlFunctions.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace platform {

namespace {

// False for an unknown code, with out left as it was. The combined "both" codes also end there,
// since they set two factors at once; SetBlendFactors replaces them first.
bool GlBlendFactor(int factor, GLenum& out)
{
    switch (factor) {
    case BlendZero: out = GL_ZERO; return true;
    case BlendOne: out = GL_ONE; return true;
    case BlendSrcColor: out = GL_SRC_COLOR; return true;
    case BlendInvSrcColor: out = GL_ONE_MINUS_SRC_COLOR; return true;
    case BlendSrcAlpha: out = GL_SRC_ALPHA; return true;
    case BlendInvSrcAlpha: out = GL_ONE_MINUS_SRC_ALPHA; return true;
    case BlendDestAlpha: out = GL_DST_ALPHA; return true;
    case BlendInvDestAlpha: out = GL_ONE_MINUS_DST_ALPHA; return true;
    case BlendDestColor: out = GL_DST_COLOR; return true;
    case BlendInvDestColor: out = GL_ONE_MINUS_DST_COLOR; return true;
    case BlendSrcAlphaSat: out = GL_SRC_ALPHA_SATURATE; return true;
    default: return false;
    }
}

void ClearGlErrors()
{
    // OpenGL may hold several error flags and glGetError takes one at a time, hence the loop.
    // Without a current context it might never end.
    while (glGetError() != GL_NO_ERROR) {
    }
}

GfxResult GlResult()
{
    return glGetError() == GL_NO_ERROR ? GfxResult::Ok : GfxResult::Fail;
}

// The steady clock keeps the pacing right when the system time is changed. PaceToDisplay turns the
// number back into a time point of the same clock.
std::uint64_t SteadyNs()
{
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Turns the 0..1 depth of the projections into OpenGL's -1..1.
const Matrix4 DepthToGl = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1}};

} // namespace

// SDL reads these when it creates a window, so a caller that brings its own window to Create has
// to call this before making it.
void GfxDevice::PrepareWindowAttributes(bool depthBuffer)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBuffer ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<GfxDevice> GfxDevice::Create(SDL_Window* window, const PresentParams& params, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return std::unique_ptr<GfxDevice>();
    };
    // Made before anything can fail: on each failure below the destructor undoes what was done so
    // far, guided by context, ownsWindow and startedVideo. A window passed in stays the caller's.
    std::unique_ptr<GfxDevice> device(new GfxDevice);
    if (!window) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                return fail(std::string("no video: ") + SDL_GetError());
            device->startedVideo = true;
        }
        PrepareWindowAttributes(params.depthBuffer);
        window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, params.width, params.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return fail(std::string("no window: ") + SDL_GetError());
        device->ownsWindow = true;
    }
    device->window = window;
    device->context = SDL_GL_CreateContext(window);
    if (!device->context)
        return fail(std::string("no OpenGL context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window, device->context);

    const char* missing = nullptr;
    // The context has to be current by now, for the functions are looked up in it and the strings
    // below are read from it.
    if (!gl::LoadFunctions(&missing))
        return fail(std::string("OpenGL function missing: ") + missing);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // SetupArrays passes GL_BGRA as the size of the colour array, which needs this extension.
    if (!extensions || !std::strstr(extensions, "GL_ARB_vertex_array_bgra"))
        return fail("OpenGL lacks GL_ARB_vertex_array_bgra");
    const AdapterInfo adapter = device->Adapter();
    device->anyTextureSize =
        adapter.version[0] >= 2 || std::strstr(extensions, "GL_ARB_texture_non_power_of_two") != nullptr;

    // Stands in when no texture is set: multiplying by white leaves the vertex colour as it is. It
    // must exist before ApplyParams, whose start states bind it.
    device->white.reset(new Texture(1, 1, false));
    if (!device->white->Allocate())
        return fail("cannot create the white texture");
    int pitch = 0;
    *static_cast<std::uint32_t*>(device->white->Lock(pitch)) = 0xFFFFFFFFu;
    device->white->Unlock();

    if (device->ApplyParams(params) != GfxResult::Ok)
        return fail(std::string("cannot set the display mode: ") + SDL_GetError());
    return device;
}

GfxDevice::~GfxDevice()
{
    // The order matters: the texture is freed while the context still exists, the context goes
    // before its window, and the window before the video system.
    white.reset();
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (ownsWindow)
        SDL_DestroyWindow(window);
    if (startedVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

AdapterInfo GfxDevice::Adapter() const
{
    AdapterInfo info;
    auto text = [](GLenum what) {
        const char* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "");
    };
    info.driver = text(GL_VENDOR);
    info.description = text(GL_RENDERER);
    const std::string version = text(GL_VERSION);
    // Numbers the version string lacks keep their initial value: "4.6.0" fills three of the
    // fields.
    std::sscanf(version.c_str(), "%d.%d.%d.%d", &info.version[0], &info.version[1], &info.version[2],
                &info.version[3]);
    return info;
}

// Walks a loss through its stages: the first call after it answers DeviceLost, the following ones
// DeviceNotReset, until a Reset succeeds.
GfxResult GfxDevice::TestCooperativeLevel()
{
    switch (loss) {
    case LossState::None: return GfxResult::Ok;
    case LossState::Lost:
        // The loss is over once it has been seen: the next test allows a reset.
        loss = LossState::NotReset;
        return GfxResult::DeviceLost;
    case LossState::NotReset: return GfxResult::DeviceNotReset;
    }
    return GfxResult::Ok;
}

void GfxDevice::SimulateDeviceLoss()
{
    loss = LossState::Lost;
}

GfxResult GfxDevice::Reset(const PresentParams& newParams)
{
    Record(GfxCall::Reset, newParams.width, newParams.height, newParams.windowed ? 1 : 0);
    // A loss that TestCooperativeLevel has not reported yet cannot be reset.
    if (loss == LossState::Lost)
        return GfxResult::DeviceLost;
    const GfxResult result = ApplyParams(newParams);
    // A failed reset leaves the device in NotReset even if it was not lost before, so Present
    // refuses until another Reset works.
    loss = result == GfxResult::Ok ? LossState::None : LossState::NotReset;
    return result;
}

// Brings window, swap interval, viewport and states in line with newParams. Sizes that are not
// positive are refused before anything changes; a later failure can leave the window partly
// changed while params still holds the old values.
GfxResult GfxDevice::ApplyParams(const PresentParams& newParams)
{
    if (newParams.width <= 0 || newParams.height <= 0)
        return GfxResult::InvalidCall;
    inScene = false;
    bool desktopMode = false;
    // Each change of the window is made only when it is needed: the desktop
    // answers a full-screen switch or a resize late (without a window
    // manager not at all), and the window system waits for it each time.
    const std::uint32_t flags = SDL_GetWindowFlags(window);
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    auto sizeTo = [&](int width, int height) {
        if (shownWidth != width || shownHeight != height)
            SDL_SetWindowSize(window, width, height);
    };
    if (newParams.windowed) {
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so this one
        // test catches both kinds of full screen.
        const bool fromFullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
        // Comes before the border is changed, because SDL does not change the border of a
        // full-screen window.
        if (SDL_SetWindowFullscreen(window, 0) != 0)
            return GfxResult::Fail;
        if (fromFullScreen) {
            SDL_SetWindowSize(window, newParams.width, newParams.height);
            // A window that started in full screen has no frame yet.
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            sizeTo(newParams.width, newParams.height);
        }
    } else {
        SDL_DisplayMode wanted{};
        wanted.w = newParams.width;
        wanted.h = newParams.height;
        SDL_DisplayMode found{};
        const int display = SDL_GetWindowDisplayIndex(window);
        // SDL may offer a larger mode as the closest. Only an exact size counts: if 640x480 is
        // wanted and 800x600 is found, the desktop's mode is used and the picture scaled.
        desktopMode = !SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &found) ||
                      found.w != wanted.w || found.h != wanted.h;
        if (desktopMode) {
            // No mode of the picture's size: the desktop's mode, the picture
            // scaled into it. The window covers the display itself too, for
            // a desktop without a window manager to do it.
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
                return GfxResult::Fail;
            int x = 0, y = 0;
            SDL_GetWindowPosition(window, &x, &y);
            const bool covering = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP &&
                                  (flags & SDL_WINDOW_BORDERLESS) && x == bounds.x && y == bounds.y &&
                                  shownWidth == bounds.w && shownHeight == bounds.h;
            if (!covering) {
                // Full screen is left first so that border, position and size apply to a plain
                // window, which then covers the display before it is made full screen again.
                if (SDL_SetWindowFullscreen(window, 0) != 0)
                    return GfxResult::Fail;
                SDL_SetWindowBordered(window, SDL_FALSE);
                SDL_SetWindowPosition(window, bounds.x, bounds.y);
                SDL_SetWindowSize(window, bounds.w, bounds.h);
                if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                    return GfxResult::Fail;
            }
        } else {
            SDL_DisplayMode current{};
            // The wider mask tells a real mode switch from desktop full screen, which has the same
            // bit set and one more.
            const bool sameMode = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN &&
                                  SDL_GetWindowDisplayMode(window, &current) == 0 && current.w == found.w &&
                                  current.h == found.h && current.format == found.format &&
                                  current.refresh_rate == found.refresh_rate;
            if (!sameMode && SDL_SetWindowDisplayMode(window, &found) != 0)
                return GfxResult::Fail;
            sizeTo(newParams.width, newParams.height);
            if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
                return GfxResult::Fail;
        }
    }
    // A window of our own follows the display; a hidden test window and full
    // screen do as the settings say.
    const bool paced = newParams.windowed && !ownsWindow;
    // SDL_GL_SetSwapInterval returns 0 on success. If the driver refuses, driverVsync stays false
    // and PaceToDisplay sleeps for the full period instead.
    driverVsync = (newParams.vsync || paced) && SDL_GL_SetSwapInterval(1) == 0;
    if (!driverVsync)
        SDL_GL_SetSwapInterval(0);
    params = newParams;
    int depthBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    // Depth has to be both asked for and granted: the context may have been made without it, and
    // Clear relies on this answer.
    backBufferDepth = params.depthBuffer && depthBits > 0;

    // Errors left from earlier calls would otherwise be reported as the result of this one.
    ClearGlErrors();
    gl::Get().BindFramebuffer(GL_FRAMEBUFFER, 0);
    // ApplyViewport looks at target and at placement, so the back buffer is selected and the
    // picture placed before it runs.
    target = nullptr;
    PlacePicture(desktopMode);
    ApplyViewport();
    ApplyStartStates();
    return GlResult();
}

// Works out the rectangle of the window that shows the picture. Unscaled, it is the picture's own
// size at the top left; in desktop mode it is fitted into the desktop with bars on two sides where
// the aspects differ.
void GfxDevice::PlacePicture(bool desktopMode)
{
    placement = Placement{0, 0, params.width, params.height, 0, false};
    // The desktop's size, not the drawable's: the window may not have
    // reached it yet.
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (desktopMode && SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0 && desktop.w > 0 &&
        desktop.h > 0) {
        // The largest size of the picture's aspect that fits, centred.
        if (std::int64_t(desktop.w) * params.height <= std::int64_t(desktop.h) * params.width) {
            // The width is the limit. A 640x480 picture on a 1280x1024 desktop: 1280 * 480 =
            // 614400 is not above 1024 * 640 = 655360, so it becomes 1280x960 with y = 32.
            placement.width = desktop.w;
            placement.height = int(std::int64_t(desktop.w) * params.height / params.width);
        } else {
            // The height is the limit. The same picture on 1920x1080 becomes 1440x1080 with x =
            // 240. The products are taken in 64 bits so that large sizes do not overflow.
            placement.height = desktop.h;
            placement.width = int(std::int64_t(desktop.h) * params.width / params.height);
        }
        placement.x = (desktop.w - placement.width) / 2;
        placement.y = (desktop.h - placement.height) / 2;
        placement.windowHeight = desktop.h;
        placement.scaled = true;
    }
    SetPicturePlacement(window, placement.scaled, placement.x, placement.y, placement.width, placement.height,
                        params.width, params.height);
}

// Puts OpenGL and the device's own copies of its state to the same start values. Stream, indices
// and transforms are dropped as well, so callers set them again after a Reset.
void GfxDevice::ApplyStartStates()
{
    const gl::Functions& f = gl::Get();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    // These copies must match the glBlendFunc above, since SetBlendFactors skips the call when the
    // factors equal them.
    blendSource = GL_ONE;
    blendDestination = GL_ZERO;
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_LEQUAL, 0.0f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    f.ActiveTexture(GL_TEXTURE0);
    f.ClientActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    world = view = projection = MatrixIdentity();
    stream = nullptr;
    indices = nullptr;
    f.BindBuffer(GL_ARRAY_BUFFER, 0);
    f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Has to come before BindTexture, which would otherwise skip a texture it believes to be
    // bound.
    ForgetBindings();
    BindTexture(*white);
    flipTexture = false;
}

// Zero means that nothing is known to be bound, so the next use binds and loads afresh.
void GfxDevice::ForgetBindings()
{
    boundTexture = 0;
    arraysOf = 0;
    boundIndices = 0;
    matricesLoaded = false;
}

void GfxDevice::BindTexture(const Texture& texture)
{
    // Serials are compared instead of OpenGL names, because OpenGL may give the name of a deleted
    // texture to a new one.
    if (boundTexture == texture.Serial())
        return;
    glBindTexture(GL_TEXTURE_2D, texture.GlName());
    boundTexture = texture.Serial();
}

void GfxDevice::BindIndices(const IndexBuffer& indexBuffer)
{
    if (boundIndices == indexBuffer.Serial())
        return;
    gl::Get().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.GlName());
    boundIndices = indexBuffer.Serial();
}

// Has to run after each change of target or placement. A render target is drawn over its whole
// area without a scissor.
void GfxDevice::ApplyViewport()
{
    if (target) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, target->Width(), target->Height());
        return;
    }
    // OpenGL counts window rows from the bottom: keep the picture at the top
    // left when the drawable is larger than the back buffer.
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    if (placement.scaled)
        drawableHeight = placement.windowHeight;
    // For an unscaled 640x480 picture in a drawable 600 high, bottom is 600 - 0 - 480 = 120, which
    // leaves the spare rows below the picture.
    const int bottom = drawableHeight - placement.y - placement.height;
    glViewport(placement.x, bottom, placement.width, placement.height);
    // Clears of a scaled picture stay inside it; the bars stay black.
    if (placement.scaled) {
        glScissor(placement.x, bottom, placement.width, placement.height);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

bool GfxDevice::TargetHasDepth() const
{
    return target ? target->HasDepth() : backBufferDepth;
}

GfxResult GfxDevice::BeginScene()
{
    Record(GfxCall::BeginScene);
    if (inScene)
        return GfxResult::InvalidCall;
    inScene = true;
    // A swap leaves the back buffer undefined, so the bars are cleared anew for such a scene.
    // glClear obeys the scissor, which therefore goes off first; ApplyViewport turns it on again.
    if (placement.scaled && !target) {
        // The bars around a scaled picture, when the scene is drawn into
        // the back buffer.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ApplyViewport();
    }
    return GfxResult::Ok;
}

GfxResult GfxDevice::EndScene()
{
    Record(GfxCall::EndScene);
    if (!inScene)
        return GfxResult::InvalidCall;
    inScene = false;
    glFlush();
    return GfxResult::Ok;
}

GfxResult GfxDevice::Clear(unsigned flags, std::uint32_t color, float depth)
{
    Record(GfxCall::Clear, int(flags), int(color));
    // Depth asked for where there is none refuses the whole call, so the colour is not cleared
    // either.
    if ((flags & ClearDepth) && !TargetHasDepth())
        return GfxResult::InvalidCall;
    GLbitfield mask = 0;
    if (flags & ClearTarget) {
        // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF0000
        // gives red 1 and alpha 128 / 255.
        glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                     float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    GLboolean depthWrites = GL_TRUE;
    // glClear leaves depth alone while depth writes are off. They are turned on for the clear, and
    // the caller's setting is put back afterwards.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (flags & ClearDepth) {
        glClearDepth(depth);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    ClearGlErrors();
    if (mask)
        glClear(mask);
    glDepthMask(depthWrites);
    return GlResult();
}

GfxResult GfxDevice::Present()
{
    Record(GfxCall::Present);
    if (loss != LossState::None)
        return GfxResult::DeviceLost;
    if (params.windowed && !ownsWindow)
        PaceToDisplay(driverVsync);
    SDL_GL_SwapWindow(window);
    // Taken after the swap, so that time spent waiting in it is not counted towards the next
    // period.
    lastPresentNs = SteadyNs();
    return GfxResult::Ok;
}

// Keeps the frame rate when there is nothing new to show. No swap happens that could wait, so the
// sleep covers the full period, in full screen too. The call is not recorded.
GfxResult GfxDevice::PresentUnchanged()
{
    if (loss != LossState::None)
        return GfxResult::DeviceLost;
    if (!ownsWindow) {
        PaceToDisplay(false);
        lastPresentNs = SteadyNs();
    }
    return GfxResult::Ok;
}

void GfxDevice::PaceToDisplay(bool swapWaits)
{
    SDL_DisplayMode mode{};
    int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
    // SDL gives 0 for an unknown rate; that and implausible values count as 60.
    if (rate <= 0 || rate > 1000)
        rate = 60;
    // With the driver's vertical sync the swap itself waits; the sleep then
    // ends a little early so it never costs a refresh, and only holds back
    // a driver that says it waits and does not.
    std::uint64_t period = 1000000000ull / std::uint64_t(rate);
    // At 60 Hz the period of 16666666 ns loses the full 2000000 and becomes 14666666; at 144 Hz an
    // eighth is less, and 6944444 becomes 6076389.
    if (swapWaits)
        period -= std::min<std::uint64_t>(period / 8, 2000000);
    auto due = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(lastPresentNs + period));
    // Before the first present lastPresentNs is 0 and there is nothing to wait for.
    if (lastPresentNs && std::chrono::steady_clock::now() < due)
        std::this_thread::sleep_until(due);
}

std::unique_ptr<Texture> GfxDevice::CreateTexture(int width, int height)
{
    std::unique_ptr<Texture> texture(new Texture(width, height, false));
    if (!texture->Allocate())
        return nullptr;
    return texture;
}

std::unique_ptr<RenderTarget> GfxDevice::CreateRenderTarget(int width, int height, bool withDepth)
{
    std::unique_ptr<RenderTarget> rt(new RenderTarget(*this, width, height, withDepth));
    if (!rt->CreateDeviceResources())
        return nullptr;
    return rt;
}

std::unique_ptr<VertexBuffer> GfxDevice::CreateVertexBuffer(int vertexCount, unsigned format)
{
    std::unique_ptr<VertexBuffer> vb(new VertexBuffer(vertexCount, format));
    // Done before the result is looked at, so the next draw sets its arrays again even when the
    // allocation failed.
    arraysOf = 0; // the buffer was bound and unbound
    if (!vb->Allocate())
        return nullptr;
    return vb;
}

std::unique_ptr<IndexBuffer> GfxDevice::CreateIndexBuffer(int indexCount)
{
    std::unique_ptr<IndexBuffer> ib(new IndexBuffer(indexCount));
    boundIndices = 0; // the buffer was bound and unbound
    if (!ib->Allocate())
        return nullptr;
    return ib;
}

std::unique_ptr<Mesh> GfxDevice::CreateMesh(int faceCount, int vertexCount, unsigned format)
{
    // Indices have 16 bits and reach vertex 65535, hence at most 65536 vertices. The position is
    // required because SetupArrays takes the start of each vertex as one.
    if (faceCount <= 0 || vertexCount <= 0 || vertexCount > 65536 || !(format & VertexPosition))
        return nullptr;
    auto vb = CreateVertexBuffer(vertexCount, format);
    auto ib = CreateIndexBuffer(faceCount * 3);
    if (!vb || !ib)
        return nullptr;
    // The mesh takes over both buffers. If only one of them could be made, it is freed on the
    // return above.
    return std::unique_ptr<Mesh>(new Mesh(faceCount, std::move(vb), std::move(ib)));
}

// Null selects the back buffer. A target without device resources is refused and the current one
// stays in use.
bool GfxDevice::SetRenderTarget(RenderTarget* newTarget)
{
    Record(GfxCall::SetRenderTarget, 0, 0, 0, 0, newTarget);
    if (newTarget && !newTarget->HasDeviceResources())
        return false;
    target = newTarget;
    gl::Get().BindFramebuffer(GL_FRAMEBUFFER, target ? target->GlFramebuffer() : 0);
    ApplyViewport();
    matricesLoaded = false; // the projection of pre-transformed vertices is the target's size
    return true;
}

// Keeps target from pointing at an object that is going away: if it is the current one, drawing
// returns to the back buffer.
void GfxDevice::ForgetRenderTarget(const RenderTarget* gone)
{
    if (target == gone)
        SetRenderTarget(nullptr);
}

// Gives the pixels with the top row first, alpha in the top byte and blue in the lowest. On
// failure out is untouched, though width and height may already be set. The back buffer has to be
// read before Present, as its contents are undefined after a swap.
bool GfxDevice::ReadPixels(const RenderTarget* from, std::vector<std::uint32_t>& out, int& width, int& height)
{
    const gl::Functions& f = gl::Get();
    int x = 0, y = 0;
    if (from) {
        if (!from->HasDeviceResources())
            return false;
        width = from->Width();
        height = from->Height();
        f.BindFramebuffer(GL_READ_FRAMEBUFFER, from->GlFramebuffer());
    } else {
        // The picture as shown: a scaled one at its shown size.
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        if (placement.scaled)
            drawableHeight = placement.windowHeight;
        width = placement.width;
        height = placement.height;
        x = placement.x;
        y = drawableHeight - placement.y - height;
        f.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    std::vector<std::uint32_t> bottomUp(std::size_t(width) * std::size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    ClearGlErrors();
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    const bool ok = glGetError() == GL_NO_ERROR;
    // Setting a target binds it for drawing and reading alike; this makes the read side match the
    // draw side again.
    f.BindFramebuffer(GL_READ_FRAMEBUFFER, target ? target->GlFramebuffer() : 0);
    if (!ok)
        return false;
    out.resize(bottomUp.size());
    // OpenGL delivers the bottom row first. With a height of 480, row 0 is copied from row 479.
    for (int row = 0; row < height; ++row)
        std::memcpy(out.data() + std::size_t(row) * std::size_t(width),
                    bottomUp.data() + std::size_t(height - 1 - row) * std::size_t(width),
                    std::size_t(width) * 4);
    return true;
}

// Only stores the matrix. LoadMatrices multiplies and sends at the next draw, so setting several
// in a row costs one load.
void GfxDevice::SetTransform(TransformKind kind, const Matrix4& m)
{
    Record(GfxCall::SetTransform, int(kind));
    matricesLoaded = false;
    switch (kind) {
    case TransformKind::World: world = m; break;
    case TransformKind::View: view = m; break;
    case TransformKind::Projection: projection = m; break;
    }
}

const Matrix4& GfxDevice::GetTransform(TransformKind kind) const
{
    switch (kind) {
    case TransformKind::World: return world;
    case TransformKind::View: return view;
    case TransformKind::Projection: break;
    }
    return projection;
}

// Null selects the white texture. Stages other than 0 are recorded but have no effect on drawing.
void GfxDevice::SetTexture(int stage, const Texture* texture)
{
    Record(GfxCall::SetTexture, stage, 0, 0, 0, texture);
    if (stage != 0)
        return;
    if (texture)
        texture->Store();
    BindTexture(texture ? *texture : *white);
    // OpenGL stores a rendered picture bottom row first, so its texture coordinates have to be
    // flipped; LoadMatrices does it at the next draw.
    flipTexture = texture && texture->IsRenderTarget();
}

bool GfxDevice::SetBlendFactors(int source, int destination)
{
    Record(GfxCall::SetBlend, source, destination);
    // A combined code as source decides both factors and the given destination is ignored:
    // BlendBothSrcAlpha with BlendOne gives source alpha and inverse source alpha. As destination
    // it replaces only the destination.
    if (source == BlendBothSrcAlpha) {
        source = BlendSrcAlpha;
        destination = BlendInvSrcAlpha;
    } else if (source == BlendBothInvSrcAlpha) {
        source = BlendInvSrcAlpha;
        destination = BlendSrcAlpha;
    } else if (destination == BlendBothSrcAlpha) {
        destination = BlendInvSrcAlpha;
    } else if (destination == BlendBothInvSrcAlpha) {
        destination = BlendSrcAlpha;
    }
    GLenum src = GL_ONE, dst = GL_ZERO;
    // An unknown factor leaves the blending as it was.
    if (!GlBlendFactor(source, src) || !GlBlendFactor(destination, dst))
        return false;
    if (src != blendSource || dst != blendDestination)
        glBlendFunc(src, dst);
    blendSource = src;
    blendDestination = dst;
    return true;
}

void GfxDevice::SetAlphaTest(bool on, std::uint8_t reference)
{
    Record(GfxCall::SetAlphaTest, on ? 1 : 0, reference);
    if (on)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
    // A fragment passes when its alpha is at most the reference: with 128, alpha up to 128 / 255.
    glAlphaFunc(GL_LEQUAL, float(reference) / 255.0f);
}

void GfxDevice::SetDepthTest(bool on)
{
    Record(GfxCall::SetDepthTest, on ? 1 : 0);
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void GfxDevice::SetDepthWrite(bool on)
{
    Record(GfxCall::SetDepthWrite, on ? 1 : 0);
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GfxDevice::SetCullMode(CullMode mode)
{
    Record(GfxCall::SetCullMode, int(mode));
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    // The projections keep the screen's orientation, so a triangle that
    // winds clockwise on the screen also winds clockwise in OpenGL.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Back faces are culled, so the winding to keep is named as the front: to cull
    // counter-clockwise triangles, clockwise ones become the front.
    glFrontFace(mode == CullMode::CounterClockwise ? GL_CW : GL_CCW);
}

// Sends the matrices a draw needs, if they differ from those loaded. transformed selects vertices
// already in screen pixels, which bypass world, view and projection.
void GfxDevice::LoadMatrices(bool transformed)
{
    // The texture matrix is tracked apart from the others, since SetTexture can change the flip
    // without clearing matricesLoaded.
    if (flipTexture != loadedFlip || !matricesLoaded) {
        glMatrixMode(GL_TEXTURE);
        if (flipTexture) {
            // Turns t into 1 - t: the coordinate 0.25 becomes 0.75.
            static const float flip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
            glLoadMatrixf(flip);
        } else {
            glLoadIdentity();
        }
        glMatrixMode(GL_MODELVIEW);
        loadedFlip = flipTexture;
    }
    if (matricesLoaded && transformed == loadedTransformed)
        return;
    matricesLoaded = true;
    loadedTransformed = transformed;
    glMatrixMode(GL_PROJECTION);
    if (transformed) {
        // Screen pixels with the origin at the top left and pixel centres on
        // whole numbers; depth 0..1.
        int width = target ? target->Width() : params.width;
        int height = target ? target->Height() : params.height;
        glLoadIdentity();
        // With a width of 640 the range is -0.5 to 639.5, so x = 0 falls on the centre of the
        // first pixel. The near and far values 0 and -1 map depth z to 2z - 1.
        glOrtho(-0.5, width - 0.5, height - 0.5, -0.5, 0.0, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else {
        // Row vectors times a matrix read, in OpenGL's column order, as the
        // same sixteen numbers; then the half-pixel move of whole-number
        // pixel centres (one pixel is 2 / size in clip space).
        const float width = float(target ? target->Width() : params.width);
        const float height = float(target ? target->Height() : params.height);
        Matrix4 halfPixel = MatrixIdentity();
        if (wholePixelCentres && width > 0 && height > 0) {
            // These entries are multiplied by w, so the shift is still half a pixel after the
            // perspective division, at any depth.
            halfPixel.m[12] = 1.0f / width;
            halfPixel.m[13] = -1.0f / height;
        }
        // With row vectors the leftmost matrix acts first: projection, then the depth range, then
        // the half-pixel shift.
        const Matrix4 p = MatrixMultiply(MatrixMultiply(projection, DepthToGl), halfPixel);
        glLoadMatrixf(p.m);
        glMatrixMode(GL_MODELVIEW);
        const Matrix4 mv = MatrixMultiply(world, view);
        glLoadMatrixf(mv.m);
    }
}

// Readies buffer, matrices and vertex arrays for a draw that uses vertices [0, end). False when
// Prepare refuses, as for a locked buffer; nothing may be drawn then.
bool GfxDevice::SetupArrays(const VertexBuffer& vertices, int end)
{
    const bool arraysSet = arraysOf == vertices.Serial();
    // Comes before the pointer calls because they refer to the buffer bound at that moment.
    if (!vertices.Prepare(end, arraysSet))
        return false;
    // Checked even when the arrays are already set, since transforms, target or texture may have
    // changed since the last draw.
    LoadMatrices((vertices.Format() & VertexTransformed) != 0);
    // The arrays point into the buffer object, whatever storage it is given.
    if (arraysSet)
        return true;
    arraysOf = vertices.Serial();
    const unsigned format = vertices.Format();
    const auto stride = GLsizei(vertices.Stride());
    std::size_t offset = 0;
    // Returns the offset of the next field and steps past it, so the calls below must follow the
    // order of the fields in a vertex. Position, colour and texture coordinates lie at 0, 12 and
    // 16.
    auto at = [&offset](std::size_t size) {
        const void* p = reinterpret_cast<const void*>(offset);
        offset += size;
        return p;
    };
    glEnableClientState(GL_VERTEX_ARRAY);
    // A transformed position takes 16 bytes but only its first three floats are used; the fourth
    // is stepped over.
    glVertexPointer(3, GL_FLOAT, stride, at((format & VertexTransformed) ? 16 : 12));
    if (format & VertexNormal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, at(12));
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (format & VertexDiffuse) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, at(4));
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        // Without a colour array OpenGL uses the current colour, which is undefined after a draw
        // that had one. White leaves the texture unchanged.
        glColor4ub(255, 255, 255, 255);
    }
    if (format & (VertexTex1 | VertexTex2)) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Only the first pair of coordinates is used, also for a format with two.
        glTexCoordPointer(2, GL_FLOAT, stride, at(8));
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoord2f(0.0f, 0.0f);
    }
    return true;
}

// Draws from the current stream. Four triangles from vertex 6 take 12 vertices, so vertices [0,
// 18) have to be with the driver.
GfxResult GfxDevice::DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount)
{
    Record(GfxCall::DrawPrimitive, int(type), startVertex, primitiveCount);
    if (!inScene || !stream || startVertex < 0 || primitiveCount <= 0)
        return GfxResult::InvalidCall;
    const int perPrimitive = type == PrimitiveType::LineList ? 2 : 3;
    const int count = primitiveCount * perPrimitive;
    // Comes before SetupArrays so that an error while sending vertices also shows in the result.
    ClearGlErrors();
    if (!SetupArrays(*stream, startVertex + count))
        return GfxResult::InvalidCall;
    glDrawArrays(type == PrimitiveType::LineList ? GL_LINES : GL_TRIANGLES, startVertex, count);
    return GlResult();
}

// The indices used must refer to vertices in [minVertex, minVertex + vertexCount): only those up
// to that end are made ready, and the range is promised to OpenGL.
GfxResult GfxDevice::DrawIndexedTriangles(int minVertex, int vertexCount, int startIndex, int triangleCount)
{
    Record(GfxCall::DrawIndexed, minVertex, vertexCount, startIndex, triangleCount);
    if (!inScene || !stream || !indices || indices->IsLocked() || minVertex < 0 || vertexCount <= 0 ||
        startIndex < 0 || triangleCount <= 0 || startIndex + triangleCount * 3 > indices->Count())
        return GfxResult::InvalidCall;
    ClearGlErrors();
    if (!SetupArrays(*stream, minVertex + vertexCount))
        return GfxResult::InvalidCall;
    BindIndices(*indices);
    // The last vertex is inclusive, so minVertex 4 with 8 vertices gives 4 to 11. The start is a
    // byte offset at 2 bytes an index: index 6 lies at byte 12.
    gl::Get().DrawRangeElements(GL_TRIANGLES, GLuint(minVertex), GLuint(minVertex + vertexCount - 1), triangleCount * 3,
                        GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(std::size_t(startIndex) * 2));
    return GlResult();
}

// Uses the mesh's own buffers and leaves the stream and indices set on the device alone. An
// attribute without runs draws nothing and still gives Ok.
GfxResult GfxDevice::DrawMeshSubset(const Mesh& mesh, std::uint32_t attribute)
{
    Record(GfxCall::DrawMeshSubset, int(attribute), 0, 0, 0, &mesh);
    if (!inScene || mesh.Indices().IsLocked())
        return GfxResult::InvalidCall;
    ClearGlErrors();
    if (!SetupArrays(mesh.Vertices(), mesh.VertexCount()))
        return GfxResult::InvalidCall;
    BindIndices(mesh.Indices());
    const gl::Functions& f = gl::Get();
    // Runs count in faces of three 16-bit indices, 6 bytes each: a run of 5 faces from face 10
    // starts at byte 60 and draws 15 indices.
    for (const auto& [first, count] : mesh.SubsetRuns(attribute))
        f.DrawRangeElements(GL_TRIANGLES, 0, GLuint(mesh.VertexCount() - 1), count * 3, GL_UNSIGNED_SHORT,
                            reinterpret_cast<const void*>(std::size_t(first) * 6));
    return GlResult();
}

// Callers record before they check their arguments, so the log also holds calls that were then
// refused.
void GfxDevice::Record(GfxCall call, int a, int b, int c, int d, const void* object)
{
    if (callLog)
        callLog->Add(GfxCallRecord{call, a, b, c, d, object});
}

} // namespace platform
