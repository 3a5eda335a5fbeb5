/*
 * Draws the game's frames through a replaceable device: sprites put quads, lines and 3D items into
 * a draw list, and a pass turns the list into device calls. Init picks parameters for three screen
 * modes and creates the device, and ResetDevice rebuilds whatever depends on the mode. RenderFrame
 * collects the scene first, compares it word for word with the frame last shown, and draws only
 * when something differs. With a screen target the scene goes into that texture, which a second
 * pass copies to the back buffer. Textures go by registry handles that outlive a reset, while
 * their device ids may change. The m_lost flag ties this together: while it is set, RenderFrame
 * tries a reset before drawing.
 */
#include "engine/render/Gfx_DX8.h"

#include "engine/core/Log.h"
#include "engine/core/TraceScope.h"
#include "engine/render/DisplayModes.h"
#include "engine/render/GlRenderDevice.h"
#include "platform/System.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kNear = 1.0f;
constexpr float kFar = 2500.0f;
// Read only when CreateGfxDevice runs, so a new maker has no effect on renderers that exist
// already.
Gfx_DX8::DeviceMaker g_deviceMaker = &MakeGlRenderDevice;

void Sleep(unsigned ms)
{
    if (Gfx::Services().sleepMs)
        Gfx::Services().sleepMs(ms);
    else
        platform::SleepMs(ms);
}

// Leaves both arguments as they are when the service is empty, so callers set their own default
// first: Init the game's size, ResetDevice zero.
void ScreenSize(int& width, int& height)
{
    if (Gfx::Services().getScreenSize)
        Gfx::Services().getScreenSize(width, height);
}

} // namespace

// The caller owns the result. With a null maker the renderer has no device, and Init then returns
// false.
Gfx* CreateGfxDevice()
{
    return new Gfx_DX8(g_deviceMaker ? g_deviceMaker() : nullptr);
}

void Gfx_DX8::SetDeviceMaker(DeviceMaker maker)
{
    g_deviceMaker = maker;
}

Gfx_DX8::Gfx_DX8(std::unique_ptr<RenderDevice> device) : m_device(std::move(device))
{
    m_screenQuad.Reset();
}

// Textures and meshes are given back while the device still exists. Targets that remain are freed
// by device id alone, since the registry goes away with the object.
Gfx_DX8::~Gfx_DX8()
{
    ReleaseResources();
    ReleaseAllTextures();
    ReleaseTexture(m_screenTarget);
    m_screenTarget = -1;
    for (TextureHandle target : m_textures.RenderTargets()) {
        if (TextureRegistry::Entry* entry = m_textures.Get(target))
            if (m_device && entry->id)
                m_device->ReleaseTexture(entry->id);
    }
    // ReleaseMesh erases the entry from this map, so the loop takes the first one afresh each time
    // instead of holding an iterator.
    while (!m_meshStrides.empty())
        ReleaseMesh(m_meshStrides.begin()->first);
    if (m_device && m_created)
        m_device->ReleaseBuffers();
}

// The result indexes m_params, m_windowRects and m_windowStyles: 0 windowed, 1 full screen, 2
// wide. A mode that is not allowed falls to the next: wide wanted but barred gives 1, and with
// full screen barred too it gives 0, even though m_windowed is false.
int Gfx_DX8::ChosenMode() const
{
    if (m_windowed)
        return 0;
    if (m_wideMode == 2 && m_wideAllowed)
        return 2;
    if (m_fullscreenAllowed)
        return 1;
    return 0;
}

const PresentParams& Gfx_DX8::ChosenParams() const
{
    return m_params[ChosenMode()];
}

// Needs m_window set beforehand. It fails without a device, without a desktop mode for a windowed
// start, or when Create fails. A missing full screen or wide mode only bars that mode.
bool Gfx_DX8::Init(int width, int height, bool windowed, int bpp, bool vsync, bool depthBuffer)
{
    TraceScope scope("Gfx::Init");
    InitScene(width, height, windowed, bpp, vsync, depthBuffer);
    if (!m_device) {
        Out_log("Can't create D3D interface");
        return false;
    }
    m_depthBuffer = depthBuffer;
    VideoMode desktop;
    // An unknown desktop format stops only a windowed start; full screen can still take its format
    // from the mode list.
    if (!m_device->GetDesktopMode(desktop) || desktop.format == DisplayFormat::Unknown) {
        Out_log("Can't determine desktop video mode");
        if (windowed)
            return false;
    }
    PresentParams& win = m_params[0];
    win.width = width;
    win.height = height;
    win.format = desktop.format;
    win.windowed = true;
    win.depthBuffer = depthBuffer;
    win.vsync = false;

    std::vector<VideoMode> modes = m_device->EnumerateModes();
    int mw = 0, mh = 0;
    DisplayFormat format = FindDisplayMode(modes, width, height, true, mw, mh);
    if (format == DisplayFormat::Unknown)
        format = FindDisplayMode(modes, width, height, false, mw, mh);
    if (format == DisplayFormat::Unknown) {
        // No mode of the game's size: full screen takes the desktop's mode
        // and the device shows the picture scaled into it.
        format = desktop.format;
        if (format == DisplayFormat::Unknown) {
            Out_log("Can't find appropriate full screen video mode");
            m_fullscreenAllowed = false;
        }
    }
    PresentParams& full = m_params[1];
    // Each set of parameters starts as a copy of the one before, so the depth option reaches all
    // three and vsync is shared by the two full screen modes.
    full = win;
    full.format = format;
    full.windowed = false;
    full.vsync = vsync;

    // The search starts from the game's size, which stays in use if no service reports a screen
    // size.
    int w = width, h = height;
    ScreenSize(w, h);
    int ww = 0, wh = 0;
    DisplayFormat wideFormat = FindDisplayMode(modes, w, h, true, ww, wh);
    if (wideFormat == DisplayFormat::Unknown)
        wideFormat = FindDisplayMode(modes, w, h, false, ww, wh);
    // The zero size is also what setScreenSize records below. ChosenMode does not pick these
    // parameters while m_wideAllowed is false.
    if (wideFormat == DisplayFormat::Unknown) {
        Out_log("Can't find appropriate wide full screen video mode");
        m_wideAllowed = false;
        ww = wh = 0;
    }
    if (Services().setScreenSize)
        Services().setScreenSize(ww, wh);
    m_params[2] = full;
    m_params[2].width = ww;
    m_params[2].height = wh;

    if (!m_device->Create(m_window, ChosenParams())) {
        Out_log("Can't create D3D device");
        return false;
    }
    // Must be set before ResetDevice, which returns at once without it.
    m_created = true;
    // Stays -1 without the depth option or if the device refuses; frames are then drawn straight
    // to the back buffer and CaptureScreen has nothing to copy.
    m_screenTarget = CreateRenderTarget(width, height);
    if (m_screenTarget != -1) {
        m_screenQuad.Reset();
        m_screenQuad.blend = BLEND_COPY;
        // Like every sprite, the copy sits on the pixel edges (corners minus 0.5).
        m_screenQuad.SetRect(-0.5f, -0.5f, static_cast<float>(width) - 0.5f, static_cast<float>(height) - 0.5f);
        m_screenQuad.texture = m_screenTarget;
    }
    // The result is not needed here: a failed reset leaves m_lost set, and RenderFrame tries
    // again.
    ResetDevice();
    return true;
}

// Of the three parameter sets only the windowed one follows the new size. The device sees it when
// ResetDevice next passes that set.
void Gfx_DX8::SetResolution(int width, int height)
{
    m_params[0].width = width;
    m_params[0].height = height;
    Gfx::SetResolution(width, height);
}

// Frees only the device side. The registry entry keeps its size and handle, and the zero id tells
// RestoreTargetResources to build it again.
void Gfx_DX8::ReleaseTargetResources()
{
    for (TextureHandle target : m_textures.RenderTargets()) {
        TextureRegistry::Entry* entry = m_textures.Get(target);
        if (entry && entry->id) {
            m_device->ReleaseTexture(entry->id);
            entry->id = 0;
        }
    }
}

// Builds each target again under its old handle at its recorded size. An entry whose id is still 0
// afterwards is tried again at the next reset.
void Gfx_DX8::RestoreTargetResources()
{
    for (TextureHandle target : m_textures.RenderTargets()) {
        TextureRegistry::Entry* entry = m_textures.Get(target);
        if (entry && !entry->id) {
            entry->id = m_device->CreateRenderTarget(entry->width, entry->height);
            m_textures.Touch(target); // its picture is gone
        }
    }
}

bool Gfx_DX8::ResetDevice()
{
    TraceScope scope("Gfx::ResetDevice");
    // Set first and cleared only on the last lines, so each early return leaves the device lost
    // and the frame loop retries. The second flag makes the next frame draw even if its contents
    // equal the last one.
    m_lost = true;
    m_frameInvalid = true;
    if (!m_device || !m_created)
        return false;
    if (m_device->TestCooperativeLevel() == DeviceStatus::Lost)
        return false;

    // Buffers, targets and the mesh sprites' resources are given up before Reset and rebuilt after
    // it in the same order. The line pointer led into a buffer that is now gone.
    m_device->ReleaseBuffers();
    m_quadsLocked = false;
    m_lineVertices = nullptr;
    ReleaseTargetResources();
    for (Draw3DItem* sprite : m_meshSprites)
        sprite->OnDeviceLost(*this);

    DeviceStatus status = m_device->Reset(ChosenParams());
    // A device that is still lost is no fault of the mode, so the windowed fallback is kept for
    // other failures.
    if (status == DeviceStatus::Lost) {
        Out_log("can't reset device");
        return false;
    }
    if (status != DeviceStatus::Ok) {
        Out_log("can't reset device:%i", static_cast<int>(status));
        // Fall back to the windowed mode; when even that fails the device
        // stays lost and the next frame tries again.
        bool retried = false;
        if (ChosenMode() != 0) {
            // Stays set even when the retry fails, so later resets ask for the windowed mode as
            // well.
            m_windowed = true;
            retried = m_device->Reset(m_params[0]) == DeviceStatus::Ok;
        }
        if (!retried) {
            Out_log("device stays lost after a failed reset");
            return false;
        }
    }

    m_ortho = OrthoLH(static_cast<float>(m_width), static_cast<float>(m_height), kNear, kFar);
    int screenW = 0, screenH = 0;
    ScreenSize(screenW, screenH);
    m_widePictureWidth = WidePictureWidth(screenW, m_desktopAspect);
    // Widens the projection so that m_width units cover just the picture's part of the screen.
    // With a game width of 800, a screen of 1920 and a picture of 1440, it is 800 * 1920 / 1440 =
    // 1066 units wide, cut to a whole number.
    if (m_widePictureWidth > 0)
        m_wideOrtho = OrthoLH(static_cast<float>(static_cast<int>(static_cast<float>(m_width) *
                                                                  static_cast<float>(screenW) /
                                                                  static_cast<float>(m_widePictureWidth))),
                              static_cast<float>(m_height), kNear, kFar);
    else
        m_wideOrtho = m_ortho;
    // The angle is 45 degrees in radians. The matrix is only stored here; the device starts with
    // the flat projection.
    m_perspective = PerspectiveFovLH(0.7853982f, static_cast<float>(m_width) / static_cast<float>(m_height), kNear,
                                     kFar);
    m_device->SetTransform(TransformKind::View, GameView(m_width, m_height));
    m_device->SetTransform(TransformKind::Projection, m_ortho);

    // Read after the reset, because the fallback above may have turned full screen into windowed.
    int mode = ChosenMode();
    if (Services().placeWindow) {
        const DisplayMode* rect = m_windowRects[mode];
        int r[4] = {};
        if (rect)
            r[0] = rect->left, r[1] = rect->top, r[2] = rect->right, r[3] = rect->bottom;
        Services().placeWindow(mode, rect ? r : nullptr, m_windowStyles[mode]);
    }

    if (!m_device->CreateBuffers(DrawList::kQuadSlots, DrawList::kQuadSlots))
        Out_log("Can't create VB");
    RestoreTargetResources();
    // Told last, when the buffers and render targets exist again.
    for (Draw3DItem* sprite : m_meshSprites)
        sprite->OnDeviceReset(*this);
    ApplyMouseMapping(mode);
    if (Services().onModeChanged)
        Services().onModeChanged(m_windowed);
    if (m_screenTarget != -1)
        m_screenQuad.texture = m_screenTarget;
    m_lost = false;
    return true;
}

// Starts from the identity mapping so that nothing of an earlier wide mode remains, then sets the
// scale and the clip rectangle for the mode. A wide mode without a known picture width is treated
// as plain full screen.
void Gfx_DX8::ApplyMouseMapping(int mode)
{
    const GfxServices& s = Services();
    if (s.setMouseTransform)
        s.setMouseTransform(1, 1, 0, 0);
    if (mode == 0) {
        if (s.clipCursor)
            s.clipCursor(nullptr);
        return;
    }
    if (mode == 1 || m_widePictureWidth <= 0) {
        int rect[4] = {0, 0, m_width, m_height};
        if (s.clipCursor)
            s.clipCursor(rect);
        return;
    }
    int screenW = 0, screenH = 0;
    ScreenSize(screenW, screenH);
    // The picture is centred. Screen 1920x1080, picture 1440 wide and game 800x600 give an offset
    // of 240, a scale of 0.556 both ways, and a pointer kept between x 240 and 1680.
    int offsetX = (screenW - m_widePictureWidth) / 2;
    if (s.setMouseTransform && screenH > 0)
        s.setMouseTransform(static_cast<float>(m_width) / static_cast<float>(m_widePictureWidth),
                            static_cast<float>(m_height) / static_cast<float>(screenH),
                            static_cast<float>(offsetX), 0);
    int rect[4] = {offsetX, 0, screenW - offsetX, screenH};
    if (s.clipCursor)
        s.clipCursor(rect);
}

// Textures and render targets.

TextureHandle Gfx_DX8::CreateTexture(int width, int height)
{
    // A handle of -1 means no texture throughout, while the device uses id 0 for the same thing.
    if (!m_device || width <= 0 || height <= 0)
        return -1;
    DeviceTextureId id = m_device->CreateTexture(width, height);
    if (!id)
        return -1;
    return m_textures.Add(id, width, height, false);
}

TextureHandle Gfx_DX8::CreateRenderTarget(int width, int height)
{
    // A render target carries a depth surface: none without the depth option.
    if (!m_device || !m_depthBuffer || width <= 0 || height <= 0)
        return -1;
    DeviceTextureId id = m_device->CreateRenderTarget(width, height);
    if (!id)
        return -1;
    // The last argument marks the entry as a target: it is then rebuilt at each reset and refused
    // by LockTexture, UnlockTexture and SaveTexture.
    return m_textures.Add(id, width, height, true);
}

// Gives 0 for an unknown handle and for a target waiting to be rebuilt. Bound as a texture, 0
// means none, so such a quad is drawn untextured.
DeviceTextureId Gfx_DX8::DeviceTextureOf(TextureHandle handle) const
{
    const TextureRegistry::Entry* entry = m_textures.Get(handle);
    return entry ? entry->id : 0;
}

// Returns false for a handle that is no render target or has no device texture. Touching the
// target marks its contents as changed for the comparison in RenderFrame.
bool Gfx_DX8::SetRenderTarget(TextureHandle handle)
{
    if (!m_textures.IsRenderTarget(handle))
        return false;
    DeviceTextureId id = DeviceTextureOf(handle);
    // What is drawn next lands in the target.
    m_textures.Touch(handle);
    return id && m_device->SetRenderTarget(id);
}

void Gfx_DX8::RestoreBackBuffer()
{
    // Id 0 selects the back buffer.
    m_device->SetRenderTarget(0);
}

void Gfx_DX8::GetTextureSize(TextureHandle handle, float& width, float& height)
{
    const TextureRegistry::Entry* entry = m_textures.Get(handle);
    width = entry ? static_cast<float>(entry->width) : -1.0f;
    height = entry ? static_cast<float>(entry->height) : -1.0f;
}

int Gfx_DX8::AddRefTexture(TextureHandle handle)
{
    return m_textures.AddRef(handle);
}

// Drops one reference and returns the registry's count. The device texture is destroyed only when
// the registry hands its id back in freed.
int Gfx_DX8::ReleaseTexture(TextureHandle handle)
{
    DeviceTextureId freed = 0;
    int left = m_textures.Release(handle, freed);
    if (freed && m_device)
        m_device->ReleaseTexture(freed);
    return left;
}

// Returns null and a pitch of 0 for render targets and unknown handles. The texture is touched
// here and again at the unlock, so a frame compared at either point counts as changed, even if the
// caller only read the pixels.
std::uint32_t* Gfx_DX8::LockTexture(TextureHandle handle, int& pitch)
{
    pitch = 0;
    if (m_textures.IsRenderTarget(handle))
        return nullptr;
    DeviceTextureId id = DeviceTextureOf(handle);
    if (!id)
        return nullptr;
    m_textures.Touch(handle);
    return m_device->LockTexture(id, pitch);
}

void Gfx_DX8::UnlockTexture(TextureHandle handle)
{
    if (m_textures.IsRenderTarget(handle))
        return;
    if (DeviceTextureId id = DeviceTextureOf(handle)) {
        m_textures.Touch(handle);
        m_device->UnlockTexture(id);
    }
}

bool Gfx_DX8::SaveTexture(TextureHandle handle, const char* path)
{
    if (!path || m_textures.IsRenderTarget(handle))
        return false;
    DeviceTextureId id = DeviceTextureOf(handle);
    return id && m_device->SaveTextureDds(id, path);
}

// Drops one reference per round and asks for the first registered texture again, so a texture with
// three references takes three rounds.
void Gfx_DX8::ReleaseAllTextures()
{
    for (TextureHandle h = m_textures.FirstRegistered(); h != -1; h = m_textures.FirstRegistered())
        ReleaseTexture(h);
}

// Only the hash of the name is stored, so FindTexture has to use the same HashName.
void Gfx_DX8::RegisterTexture(TextureHandle handle, const char* name)
{
    SetTextureHash(handle, HashName(name));
}

void Gfx_DX8::SetTextureHash(TextureHandle handle, std::uint32_t hash)
{
    m_textures.SetHash(handle, hash);
}

// A hit adds a reference, which the caller must give back with ReleaseTexture.
TextureHandle Gfx_DX8::FindTexture(const char* name)
{
    TextureHandle handle = m_textures.Find(HashName(name));
    if (handle != -1)
        m_textures.AddRef(handle);
    return handle;
}

// Draws the screen target once more into a new target that the caller owns and must release. The
// sprite list is emptied first so that the pass holds only the copy; it does not come back
// afterwards.
TextureHandle Gfx_DX8::CaptureScreen()
{
    TextureHandle rt = CreateRenderTarget(m_width, m_height);
    if (rt == -1)
        return -1;
    if (m_screenTarget == -1) {
        ReleaseTexture(rt);
        return -1;
    }
    SetRenderTarget(rt);
    m_device->Clear(m_clearColor, true, true);
    m_drawList.ClearSprites();
    // The copy is of the logical picture: the plain projection.
    math::matrix4 projection = m_device->GetTransform(TransformKind::Projection);
    m_device->SetTransform(TransformKind::Projection, m_ortho);
    m_screenQuad.blend = BLEND_COMMON;
    SubmitQuad(m_screenQuad);
    FlushQueue();
    // Puts the projection and the target back as a frame in progress expects them. Binding the
    // screen target also touches it, so the next frame is drawn rather than taken as unchanged.
    m_device->SetTransform(TransformKind::Projection, projection);
    SetRenderTarget(m_screenTarget);
    m_screenQuad.blend = BLEND_COPY;
    return rt;
}

// Cuts one tile out of an image and reports its place there in pixels; rect stays empty on
// failure. The whole file is decoded at each call.
TextureHandle Gfx_DX8::LoadTextureTile(const char* file, int tileX, int tileY, GfxRect& rect)
{
    rect = GfxRect();
    if (!file || tileX < 0 || tileY < 0)
        return -1;
    int width = 0, height = 0, bpp = 0;
    std::unique_ptr<std::uint32_t[]> pixels = LoadImageFile(file, width, height, bpp);
    if (!pixels) {
        Out_log("Texture not found:%s\n", file);
        return -1;
    }
    // Multiplied in 64 bits so that a large tile number cannot overflow before the test against
    // the image size.
    const long long left = static_cast<long long>(tileX) * kTileSize;
    const long long top = static_cast<long long>(tileY) * kTileSize;
    if (left >= width || top >= height)
        return -1;
    const int x0 = static_cast<int>(left), y0 = static_cast<int>(top);
    // Tiles at the right and bottom edge shrink to what is left. If the tile size were 256, tile 2
    // of an image 600 wide would start at 512 and be 88 wide, and tile 3 would be refused above.
    const int w = std::min(kTileSize, width - x0);
    const int h = std::min(kTileSize, height - y0);
    std::vector<std::uint32_t> tile(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.get() + static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x0),
                    w, tile.begin() + static_cast<std::ptrdiff_t>(y) * w);
    TextureHandle handle = UploadImage(tile.data(), w, h);
    if (handle != -1)
        rect = GfxRect{x0, y0, x0 + w, y0 + h};
    return handle;
}

// Meshes.

MeshHandle Gfx_DX8::CreateMesh(MeshSource& sprite, const std::vector<MeshVertex>& vertices,
                               const std::vector<MeshFace>& faces)
{
    // Indices are stored in 16 bits, so the highest vertex number is 65535.
    if (!m_device || vertices.empty() || faces.empty() || vertices.size() > 65536)
        return -1;
    const int vertexCount = static_cast<int>(vertices.size());
    // Texture coordinates are written to the copy but read from the original, so a vertex shared
    // by several faces is not mapped twice. If those faces use different slots, the last textured
    // one decides.
    std::vector<MeshVertex> copy = vertices;
    for (const MeshFace& face : faces) {
        for (int id : {face.id0, face.id1, face.id2})
            if (id < 0 || id >= vertexCount) {
                Out_log("mesh face names vertex %i of %i", id, vertexCount);
                return -1;
            }
        const MeshTextureSlot& slot = sprite.GetTextureSlot(face.mtl);
        if (slot.texture == -1)
            continue;
        for (int id : {face.id0, face.id1, face.id2}) {
            const MeshVertex& from = vertices[static_cast<std::size_t>(id)];
            MeshVertex& to = copy[static_cast<std::size_t>(id)];
            // Maps 0 to 1 onto the slot's part of the texture: with left 0.25 and right 0.75, a tx
            // of 0.2 becomes 0.25 + 0.5 * 0.2 = 0.35.
            to.tx = slot.left + (slot.right - slot.left) * from.tx;
            to.ty = slot.top + (slot.bottom - slot.top) * from.ty;
        }
    }

    MeshBuffers buffers;
    buffers.vertexColor = sprite.HasVertexColor();
    const int sets = sprite.GetTextureCount();
    buffers.textureSets = sets == 1 || sets == 2 ? sets : 0;
    buffers.vertexCount = vertexCount;
    buffers.vertices.reserve(static_cast<std::size_t>(vertexCount * buffers.Stride() / 4));
    // The order and number of values must agree with Stride(): position, normal, optional colour,
    // then the texture sets, with the second set ahead of the first. Colour and two sets make 6 +
    // 1 + 4 = 11 values.
    for (const MeshVertex& v : copy) {
        buffers.vertices.insert(buffers.vertices.end(), {v.x, v.y, v.z, v.nx, v.ny, v.nz});
        if (buffers.vertexColor) {
            float bits = 0;
            // The colour's bits are copied as they are; a numeric conversion to float would change
            // them.
            std::memcpy(&bits, &v.color, 4);
            buffers.vertices.push_back(bits);
        }
        if (buffers.textureSets == 2)
            buffers.vertices.insert(buffers.vertices.end(), {v.tx1, v.ty1});
        if (buffers.textureSets >= 1)
            buffers.vertices.insert(buffers.vertices.end(), {v.tx, v.ty});
    }
    for (const MeshFace& face : faces) {
        for (int id : {face.id0, face.id1, face.id2})
            buffers.indices.push_back(static_cast<std::uint16_t>(id));
        // The face's material number becomes its subset, the number DrawMeshSubset selects by.
        buffers.attributes.push_back(static_cast<std::uint32_t>(face.mtl));
    }
    DeviceMeshId id = m_device->CreateMesh(buffers);
    if (!id)
        return -1;
    const auto handle = static_cast<MeshHandle>(id);
    // The map doubles as the list of live meshes: the other mesh methods ignore a handle that is
    // not in it.
    m_meshStrides[handle] = buffers.Stride();
    return handle;
}

// The erase reports whether the mesh was known, so a second release does nothing.
void Gfx_DX8::ReleaseMesh(MeshHandle mesh)
{
    if (m_meshStrides.erase(mesh))
        m_device->ReleaseMesh(static_cast<DeviceMeshId>(mesh));
}

void* Gfx_DX8::LockMeshVertices(MeshHandle mesh, int& stride, int& colorOffset)
{
    stride = colorOffset = 0;
    auto it = m_meshStrides.find(mesh);
    if (it == m_meshStrides.end())
        return nullptr;
    stride = it->second;
    // Six floats of position and normal come first, 6 * 4 = 24 bytes. What lies there is a colour
    // only if the mesh was made with vertex colours.
    colorOffset = 24;
    return m_device->LockMeshVertices(static_cast<DeviceMeshId>(mesh));
}

void Gfx_DX8::UnlockMeshVertices(MeshHandle mesh)
{
    if (m_meshStrides.count(mesh))
        m_device->UnlockMeshVertices(static_cast<DeviceMeshId>(mesh));
}

void Gfx_DX8::DrawMeshSubset(int subset, MeshHandle mesh)
{
    if (m_meshStrides.count(mesh))
        m_device->DrawMeshSubset(static_cast<DeviceMeshId>(mesh), static_cast<std::uint32_t>(subset));
}

// Draw list and drawing pass.

int Gfx_DX8::AllocQuad(Vertex*& vertices)
{
    for (;;) {
        // The first quad of a pass locks the buffer, and ResetPassState sets the slot back to 0
        // for the next pass. After a failed lock the slot stays 0, so the next call tries again.
        if (m_quadSlot == 0) {
            m_quadVertices = m_device->LockQuads();
            m_quadsLocked = m_quadVertices != nullptr;
            if (!m_quadVertices)
                return -1;
        }
        // Starts over one short of the end, so the last slot is not handed out.
        if (m_quadSlot + 1 >= DrawList::kQuadSlots) {
            m_quadSlot = 0;
            continue;
        }
        vertices = m_quadVertices + m_quadSlot * 4;
        return m_quadSlot++;
    }
}

// The returned vertices lie in the locked buffer: the caller may change them until DrawPass
// unlocks it, and must not keep them longer. Null means the limit is reached or there is no device
// or buffer.
Vertex* Gfx_DX8::SubmitQuad(const Quad& quad)
{
    if (!m_drawList.CountQuad() || !m_device)
        return nullptr;
    Vertex* vertices = nullptr;
    int slot = AllocQuad(vertices);
    if (slot < 0)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        vertices[i] = quad.v[i];
    // The handle is resolved to a device texture only in DrawPass, so the texture must stay alive
    // until then.
    m_drawList.Record(slot, quad.texture, quad.blend, false);
    return vertices;
}

// Changes the quad after it is stored. All four corners take the first corner's colour scaled by
// brightness / 256, with alpha kept: at 128, 0xFF804020 becomes 0xFF402010. Only the low eight
// bits count, so brightness has to stay within 0 to 255.
Vertex* Gfx_DX8::SubmitQuadFaded(const Quad& quad)
{
    Vertex* v = SubmitQuad(quad);
    if (!v)
        return nullptr;
    std::uint32_t b = static_cast<std::uint32_t>(static_cast<int>(m_brightness)) & 0xFF;
    std::uint32_t c = v[0].color;
    std::uint32_t r = ((c >> 16) & 0xFF) * b / 256;
    std::uint32_t g = ((c >> 8) & 0xFF) * b / 256;
    std::uint32_t bl = (c & 0xFF) * b / 256;
    std::uint32_t color = (c & 0xFF000000u) | (r << 16) | (g << 8) | bl;
    for (int i = 0; i < 4; ++i)
        v[i].color = color;
    return v;
}

// Stores the pointer itself, so the item must live until DrawPass calls it. Its slot gets no
// vertices but keeps record numbers and vertex positions in step.
void Gfx_DX8::Submit3D(Draw3DItem* item)
{
    // The same limit as the quads: a 3D item takes a quad slot.
    if (!item || !m_drawList.CountQuad() || !m_device)
        return;
    Vertex* vertices = nullptr;
    int slot = AllocQuad(vertices);
    if (slot < 0)
        return;
    m_drawList.Record(slot, reinterpret_cast<std::intptr_t>(item), 0, true);
}

void Gfx_DX8::AddLine(float fromX, float fromY, float toX, float toY, std::uint32_t color)
{
    if (!m_device)
        return;
    // Locked at the first line of a pass. Lines beyond the limit are dropped without a message.
    if (m_lineCount == 0)
        m_lineVertices = m_device->LockLines();
    if (m_lineCount >= kMaxLineVertices || !m_lineVertices)
        return;
    LineVertex& a = m_lineVertices[m_lineCount];
    LineVertex& b = m_lineVertices[m_lineCount + 1];
    a.x = fromX, a.y = fromY, a.color = color;
    b.x = toX, b.y = toY, b.color = color;
    m_lineCount += 2;
}

void Gfx_DX8::SetBlendMode(std::uint32_t value)
{
    // Every value turns culling off.
    m_device->SetCulling(CullMode::None);
    BlendState state = BlendState::FromMode(value);
    // A mode that leaves blending alone keeps the blend and alpha test set before it.
    if (!state.blendChanged)
        return;
    m_device->SetBlend(state.source, state.dest);
    m_device->SetAlphaTest(state.alphaTest, state.alphaRef);
}

// Unlocks what is still locked and empties the pass. Frames that never reach drawing depend on it;
// after a normal DrawPass both buffers are unlocked already and only the counters are cleared.
void Gfx_DX8::ResetPassState()
{
    if (m_quadsLocked)
        m_device->UnlockQuads(m_quadSlot);
    if (m_lineVertices)
        m_device->UnlockLines();
    m_quadsLocked = false;
    m_lineVertices = nullptr;
    m_lineCount = 0;
    m_quadSlot = 0;
    m_drawList.ResetPass();
}

// The two halves are separate so that RenderFrame can inspect the collected pass before deciding
// to draw it.
void Gfx_DX8::FlushQueue()
{
    if (!m_device)
        return;
    CollectPass();
    DrawPass();
}

void Gfx_DX8::CollectPass()
{
    if (m_drawList.Count() > 0) {
        m_drawList.Sort();
        // Rendering may not add sprites; the list is walked by index.
        const std::vector<DrawSprite*>& sprites = m_drawList.Sprites();
        for (std::size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->Draw(*this);
    }
    // Runs even without sprites, because quads can be submitted directly, as the screen copy is.
    // It must follow the last quad, since DescribeFrame and DrawPass walk the runs.
    m_drawList.CloseRuns();
}

void Gfx_DX8::DrawPass()
{
    if (!m_device->BeginScene()) {
        Out_log("Can' t begin");
        ResetPassState();
        return;
    }
    const std::vector<int>& runs = m_drawList.Runs();

    m_device->SetTransform(TransformKind::World, math::matrix4(true));
    DeviceTextureId currentTexture = 0;
    std::uint32_t currentBlend = 0;
    // Brings the device in line with the two cached values above; otherwise the first run could
    // skip a change it needs.
    SetBlendMode(0);
    m_device->SetTexture(0, 0);
    // The vertices have to be handed back before the device draws from them.
    if (m_quadsLocked)
        m_device->UnlockQuads(m_quadSlot);
    m_quadsLocked = false;

    int base = 0;
    for (int n : runs) {
        if (n == 0)
            continue;
        const DrawList::QuadRecord& record = m_drawList.RecordAt(base);
        if (record.is3D) {
            m_device->SetDepthState(true, true);
            m_device->SetCulling(CullMode::CounterClockwise);
            reinterpret_cast<Draw3DItem*>(record.item)->Draw3D(*this);
            // The item may have changed any of this state, so it is all set again and the cached
            // texture and blend start over for the quads that follow.
            m_device->SetTransform(TransformKind::World, math::matrix4(true));
            m_device->SetDepthState(false, false);
            m_device->SetCulling(CullMode::None);
            currentTexture = 0;
            m_device->SetTexture(0, 0);
            currentBlend = 0;
            SetBlendMode(0);
        } else {
            DeviceTextureId texture = DeviceTextureOf(static_cast<TextureHandle>(record.item));
            if (texture != currentTexture) {
                currentTexture = texture;
                m_device->SetTexture(0, texture);
            }
            if (record.blend != currentBlend) {
                currentBlend = record.blend;
                SetBlendMode(currentBlend);
            }
            // Each quad has 4 vertices, 6 indices and 2 triangles: a run of 3 at base 10 starts at
            // vertex 40 with 12 vertices, and at index 60 with 6 triangles.
            m_device->DrawIndexedQuads(base * 4, n * 4, base * 6, n * 2);
        }
        base += n;
    }

    // Lines come after all the runs and so lie over the quads. The pointer is cleared so that
    // ResetPassState does not unlock the buffer twice.
    if (m_lineCount > 0) {
        SetBlendMode(0);
        m_device->SetTexture(0, 0);
        m_device->UnlockLines();
        m_lineVertices = nullptr;
        m_device->DrawLines(m_lineCount / 2);
    }
    ResetPassState();
    m_device->EndScene();
}

// Writes down what decides the picture, so that equal words mean an equal frame. Call it between
// CollectPass and DrawPass, while the runs are closed and the vertices still locked. False means
// the frame cannot be compared.
bool Gfx_DX8::DescribeFrame(std::vector<std::uint32_t>& out) const
{
    out.clear();
    auto put64 = [&out](std::uint64_t value) {
        out.push_back(static_cast<std::uint32_t>(value));
        out.push_back(static_cast<std::uint32_t>(value >> 32));
    };
    out.push_back(m_clearColor);
    // The same quads land elsewhere on the screen under the wide projection.
    out.push_back(m_wideMode == 2 && !m_windowed && m_wideAllowed ? 1u : 0u);
    int base = 0;
    for (int n : m_drawList.Runs()) {
        if (n == 0)
            continue;
        const DrawList::QuadRecord& record = m_drawList.RecordAt(base);
        // A 3D item draws through its own calls: such a frame always draws.
        if (record.is3D)
            return false;
        out.push_back(static_cast<std::uint32_t>(n));
        put64(static_cast<std::uint64_t>(record.item));
        out.push_back(record.blend);
        // A texture's contents can change under the same handle; the version shows it.
        put64(m_textures.VersionOf(static_cast<TextureHandle>(record.item)));
        base += n;
    }
    // Appends raw memory as 32-bit words. The byte count must be a multiple of 4, or the copy
    // would run past the space added.
    auto words = [&out](const void* from, std::size_t bytes) {
        const std::size_t at = out.size();
        out.resize(at + bytes / 4);
        std::memcpy(out.data() + at, from, bytes);
    };
    if (base > 0 && m_quadVertices)
        words(m_quadVertices, static_cast<std::size_t>(base) * 4 * sizeof(Vertex));
    out.push_back(static_cast<std::uint32_t>(m_lineCount));
    if (m_lineCount > 0 && m_lineVertices)
        words(m_lineVertices, static_cast<std::size_t>(m_lineCount) * sizeof(LineVertex));
    return true;
}

// The stage argument is ignored: the texture goes to stage 0.
void Gfx_DX8::BindTexture(int, TextureHandle handle)
{
    if (m_device)
        m_device->SetTexture(0, DeviceTextureOf(handle));
}

// Lasts for the current 3D item only, as DrawPass sets the identity again after each.
void Gfx_DX8::SetWorldMatrix(const math::matrix4& m)
{
    m_device->SetTransform(TransformKind::World, m);
}

math::matrix4 Gfx_DX8::GetWorldMatrix()
{
    return m_device->GetTransform(TransformKind::World);
}

void Gfx_DX8::SetProjectionMatrix(const math::matrix4& m)
{
    m_device->SetTransform(TransformKind::Projection, m);
}

math::matrix4 Gfx_DX8::GetProjectionMatrix()
{
    return m_device->GetTransform(TransformKind::Projection);
}

// The frame.

void Gfx_DX8::RenderFrame()
{
    if (!m_device || !m_created)
        return;
    // The pause keeps a lost device from being probed in a tight loop.
    if (m_lost) {
        Sleep(100);
        DeviceStatus status = m_device->TestCooperativeLevel();
        if (status == DeviceStatus::NotReset)
            ResetDevice();
        else if (status == DeviceStatus::Lost)
            return;
    }
    // Reached with m_lost still set when the device answers Ok, or when the reset just above
    // failed and gets a second try.
    if (m_lost && !ResetDevice())
        return;

    StepFade(Services().frameTime ? Services().frameTime() : 0.0f);
    if (m_overlay && Services().rawMousePosition) {
        float x = 0, y = 0;
        Services().rawMousePosition(x, y);
        m_overlay->SetPosition(x, y);
    }
    // The scene's quads are collected first: a frame that would show what
    // the screen shows already is neither drawn nor presented.
    DrawScene();
    CollectPass();
    const bool comparable = DescribeFrame(m_nextFrame);
    // The target's version also counts, because something other than this method may have drawn
    // into it since the last present.
    const bool unchanged = comparable && !m_frameInvalid && m_nextFrame == m_shownFrame &&
                           m_textures.VersionOf(m_screenTarget) == m_shownTargetVersion;
    bool presented = false;
    if (unchanged) {
        // The collected quads are dropped and their buffers unlocked, ready for the next frame.
        ResetPassState();
    } else {
        // Both passes clear the depth of what they draw into before drawing.
        if (m_screenTarget != -1)
            SetRenderTarget(m_screenTarget);
        // The wide projection may still be set from the previous frame's copy.
        m_device->SetTransform(TransformKind::Projection, m_ortho);
        if (!m_device->Clear(m_clearColor, true, m_depthBuffer)) {
            Out_log("Can' t clear");
            ResetPassState();
            return;
        }
        m_device->SetDepthState(false, false);
        DrawPass();

        if (m_screenTarget != -1) {
            RestoreBackBuffer();
            m_device->Clear(m_clearColor, true, m_depthBuffer);
            // Without this FlushQueue would draw the whole scene again on top of the copy.
            m_drawList.ClearSprites();
            m_screenQuad.blend = BLEND_COPY;
            // The quad keeps its size in units, so the wider projection leaves margins in the
            // clear colour.
            if (m_wideMode == 2 && !m_windowed && m_wideAllowed)
                m_device->SetTransform(TransformKind::Projection, m_wideOrtho);
            SubmitQuad(m_screenQuad);
            FlushQueue();
        }
    }

    // Asked before presenting. Any answer but Ok marks the device lost, and the next frame starts
    // with a reset attempt.
    DeviceStatus status = m_device->TestCooperativeLevel();
    if (status == DeviceStatus::Ok) {
        if (unchanged) {
            // A loading screen keeps its pace: the preload is timed per frame.
            if (!m_preloading)
                m_device->PresentUnchanged();
        } else {
            m_device->Present();
            presented = true;
            if (m_firstPresentMs < 0)
                m_firstPresentMs = platform::MillisecondsSinceStart();
        }
    } else if (status == DeviceStatus::NotReset) {
        Out_log("device lost");
        m_lost = true;
    } else {
        m_lost = true;
    }
    // Only a frame that reached the screen becomes the one to compare with. The version is read
    // after drawing, because binding the target raised it during this frame. A frame with 3D items
    // has no full description, so the one after it must be drawn.
    if (presented) {
        m_shownFrame.swap(m_nextFrame);
        m_shownTargetVersion = m_textures.VersionOf(m_screenTarget);
        m_frameInvalid = !comparable;
    }
    m_drawList.ClearSprites();
    // A lost device may have lost its picture, so the next frame is drawn in any case. The preload
    // step waits and the debug text is kept.
    if (m_lost) {
        m_frameInvalid = true;
        return;
    }
    PreloadStep();
    m_debugText.clear();
}
