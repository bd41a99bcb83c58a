/*
 * Sets up and resets the device of one window, tracks its loss, presents its picture and creates
 * its resources. Create and Reset both go through ApplyPresentParameters, which checks the
 * request, switches the window and builds the back buffer, and then through SetDefaults. GL calls
 * act on the current context, so methods call MakeCurrent before they use GL. A full-screen device
 * goes from operational to lost to not reset, and a successful Reset brings it back. The
 * back-buffer surface shares the device's reference count and works on a copy of the pixels in
 * memory.
 */
#include "platform/d3d8/device.h"

#include "platform/d3d8/buffers.h"
#include "platform/d3d8/device_caps.h"
#include "platform/d3d8/direct3d.h"
#include "platform/d3d8/display_modes.h"
#include "platform/d3d8/texture.h"
#include "platform/win32/full_screen.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/window.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace
{
// The device whose context is current on this thread.
CDirect3DDevice8* g_pCurrent = nullptr;

// Needs a current context, as GLEW looks up its entry points there. Direct state access is part of
// OpenGL 4.5; an older context from 3.3 on must offer it as an extension.
bool GlReady()
{
    const GLenum result = glewInit();
    // GLEW looks for a GLX display; an EGL context has none, yet every entry
    // point resolves.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
        return false;
    return GLEW_VERSION_4_5 || (GLEW_VERSION_3_3 && GLEW_ARB_direct_state_access);
}
} // namespace

CDirect3DDevice8::CDirect3DDevice8(CDirect3D8* direct3d, HWND focusWindow)
    : m_pDirect3D(direct3d), m_hFocus(focusWindow)
{
    m_pDirect3D->AddRef();
    // A 1 x 1 state stands in until the back buffer exists; SetDefaults then fills in the real
    // size.
    SetDefaultState(&m_state, 1, 1, false);
    // An identity ramp: 257 spreads 0..255 evenly over 16 bits, as 255 * 257 = 65535.
    for (int i = 0; i < 256; ++i)
        m_gamma.red[i] = m_gamma.green[i] = m_gamma.blue[i] = static_cast<WORD>(i * 257);
}

// The context comes first, since the buffers and the back buffer are GL objects. On failure the
// output pointer is left untouched.
HRESULT CDirect3DDevice8::Create(CDirect3D8* direct3d, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                                 IDirect3DDevice8** device)
{
    const HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
    SDL_Window* sdl = SdlWindowFromHandle(window);
    if (sdl == nullptr)
        return D3DERR_INVALIDCALL;
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (context == nullptr)
        return D3DERR_NOTAVAILABLE;
    if (SDL_GL_MakeCurrent(sdl, context) != 0 || !GlReady())
    {
        SDL_GL_DeleteContext(context);
        // The attempt may have taken the thread's context from another device; with no device
        // noted, that one's next MakeCurrent binds its context again.
        g_pCurrent = nullptr;
        return D3DERR_NOTAVAILABLE;
    }
    CDirect3DDevice8* created = new CDirect3DDevice8(direct3d, focusWindow);
    created->m_pContext = context;
    g_pCurrent = created;
    created->m_gl.Init();
    FillDeviceCaps(D3DDEVTYPE_HAL, &created->m_caps);
    created->m_pBackBufferSurface = std::make_unique<CBackBufferSurface>(created);
    glCreateBuffers(1, &created->m_nUserVertices);
    glCreateBuffers(1, &created->m_nUserIndices);
    const HRESULT result = created->ApplyPresentParameters(parameters);
    if (FAILED(result))
    {
        // By now the device owns the context and GL objects, so giving up goes through Release and
        // the destructor, not just through deleting the context.
        created->Release();
        return result;
    }
    // Must follow ApplyPresentParameters, because the defaults depend on the back buffer's size
    // and on whether it has a depth buffer.
    created->SetDefaults();
    *device = created;
    return D3D_OK;
}

// The order matters: GL objects are deleted while the context is current, then the window leaves
// full screen, and the context is released and deleted after that. The Direct3D object is let go
// last.
CDirect3DDevice8::~CDirect3DDevice8()
{
    MakeCurrent();
    m_pRecording.reset();
    m_stateBlocks.Clear();
    UnbindAll();
    m_programs.Clear();
    m_arena.Destroy();
    glDeleteBuffers(1, &m_nUserVertices);
    glDeleteBuffers(1, &m_nUserIndices);
    m_backBuffer.Destroy();
    m_gl.Destroy();
    LeaveFullScreen();
    SDL_GL_MakeCurrent(Window(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pContext));
    g_pCurrent = nullptr;
    m_pDirect3D->Release();
}

HRESULT CDirect3DDevice8::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3DDevice8*>(this), riid, {&IID_IDirect3DDevice8}, object);
}

ULONG CDirect3DDevice8::AddRef()
{
    return ++m_nRef;
}

ULONG CDirect3DDevice8::Release()
{
    return ReleaseReference(m_nRef, [this] { delete this; });
}

HWND CDirect3DDevice8::DeviceWindow() const
{
    return m_present.hDeviceWindow != nullptr ? m_present.hDeviceWindow : m_hFocus;
}

SDL_Window* CDirect3DDevice8::Window() const
{
    return SdlWindowFromHandle(DeviceWindow());
}

void CDirect3DDevice8::MakeCurrent()
{
    // Both tests are needed: the note says which device was last made current, while SDL tells
    // whether the context still is, on the calling thread.
    if (g_pCurrent == this && SDL_GL_GetCurrentContext() == m_pContext)
        return;
    // Without its window (destroyed meanwhile) the context is made current
    // on no surface, which is enough to give resources back.
    SDL_GL_MakeCurrent(Window(), static_cast<SDL_GLContext>(m_pContext));
    g_pCurrent = this;
}

// Called with a positive or negative change as resources come and go. The sum is done in signed
// numbers so that a negative change works; Reset refuses to run until the count is 0.
void CDirect3DDevice8::CountResource(D3DPOOL pool, int delta)
{
    if (pool == D3DPOOL_DEFAULT)
        m_nDefaultPoolResources = static_cast<UINT>(static_cast<int>(m_nDefaultPoolResources) + delta);
}

void CDirect3DDevice8::ForgetGlTexture(GLuint texture)
{
    m_gl.ForgetTexture(texture);
}

void CDirect3DDevice8::ForgetGlBuffer(GLuint buffer)
{
    m_gl.ForgetBuffer(buffer);
}

// Does nothing when not in full screen. If the full-screen window is already destroyed, only the
// handle is forgotten.
void CDirect3DDevice8::LeaveFullScreen()
{
    if (m_hFullScreen == nullptr)
        return;
    if (SDL_Window* sdl = SdlWindowFromHandle(m_hFullScreen))
    {
        LeaveScaledFullScreen(m_hFullScreen);
        // The window gets its size from before full screen back.
        int width = 0, height = 0;
        SDL_GetWindowSize(sdl, &width, &height);
        if (width != m_nWindowedWidth || height != m_nWindowedHeight)
            SDL_SetWindowSize(sdl, m_nWindowedWidth, m_nWindowedHeight);
    }
    m_hFullScreen = nullptr;
}

// Works on a copy and stores it in m_present only when everything has succeeded. The argument
// checks come before any change to the window or context; a later failure can leave the window
// switched, and Reset then marks the device as not reset.
HRESULT CDirect3DDevice8::ApplyPresentParameters(D3DPRESENT_PARAMETERS* parameters)
{
    D3DPRESENT_PARAMETERS pp = *parameters;
    const HWND window = pp.hDeviceWindow != nullptr ? pp.hDeviceWindow : m_hFocus;
    SDL_Window* sdl = SdlWindowFromHandle(window);
    // A back buffer count of 0 is taken as 1; more than one back buffer and multisampling are
    // refused.
    if (sdl == nullptr || pp.BackBufferCount > 1 || pp.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    if (pp.EnableAutoDepthStencil && !IsDepthStencilFormat(pp.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    // Only a windowed device may leave the format open; it takes the desktop's.
    if (pp.Windowed && pp.BackBufferFormat == D3DFMT_UNKNOWN)
        pp.BackBufferFormat = DesktopDisplayMode().Format;
    if (!IsBackBufferFormat(pp.BackBufferFormat))
        return D3DERR_INVALIDCALL;
    if (!pp.Windowed && (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0))
        return D3DERR_INVALIDCALL;
    if (pp.BackBufferWidth > kMaxTextureSize || pp.BackBufferHeight > kMaxTextureSize)
        return D3DERR_INVALIDCALL;
    pp.BackBufferCount = 1;

    // Bound to the new window directly: MakeCurrent would use m_present, which still names the old
    // one.
    if (SDL_GL_MakeCurrent(sdl, static_cast<SDL_GLContext>(m_pContext)) != 0)
        return D3DERR_INVALIDCALL;
    g_pCurrent = this;
    // Full screen is left before the drawable is measured, so a windowed back buffer takes its
    // size from the restored window. A Reset that stays in full screen on the same window skips
    // this.
    if (m_hFullScreen != nullptr && (pp.Windowed || m_hFullScreen != window))
        LeaveFullScreen();
    int windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(sdl, &windowWidth, &windowHeight);
    // A window without a size given: the back buffer takes the client area's.
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0)
    {
        pp.BackBufferWidth = static_cast<UINT>(std::max(windowWidth, 1));
        pp.BackBufferHeight = static_cast<UINT>(std::max(windowHeight, 1));
    }
    if (!pp.Windowed)
    {
        // The size is noted only on entering. A Reset within full screen would otherwise save the
        // full-screen size as the one to restore.
        if (m_hFullScreen != window)
            SDL_GetWindowSize(sdl, &m_nWindowedWidth, &m_nWindowedHeight);
        // The desktop keeps its mode: the back buffer is shown on it scaled to fit.
        if (!EnterScaledFullScreen(window, static_cast<int>(pp.BackBufferWidth),
                                   static_cast<int>(pp.BackBufferHeight)))
            return D3DERR_NOTAVAILABLE;
        m_hFullScreen = window;
        // Drawn into a framebuffer object whatever the window's size is now.
        windowWidth = windowHeight = -1;
    }
    // A windowed device waits for the display only with the copy-vsync swap effect; in full screen
    // it waits unless the immediate interval is asked for.
    const bool vsync = pp.Windowed ? pp.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC
                                   : pp.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    SetSdlSwapInterval(vsync ? 1 : 0);
    if (!m_backBuffer.Create(pp.BackBufferWidth, pp.BackBufferHeight, pp.BackBufferFormat,
                             pp.EnableAutoDepthStencil != FALSE, windowWidth, windowHeight, m_gl))
        return D3DERR_NOTAVAILABLE;
    m_present = pp;
    // The caller sees the values really used, such as a size or format taken from the window or
    // desktop.
    parameters->BackBufferWidth = pp.BackBufferWidth;
    parameters->BackBufferHeight = pp.BackBufferHeight;
    parameters->BackBufferFormat = pp.BackBufferFormat;
    parameters->BackBufferCount = 1;
    return D3D_OK;
}

void CDirect3DDevice8::UnbindAll()
{
    for (CTexture*& texture : m_state.m_apTexture)
        Rebind<CTexture>(texture, nullptr);
    Rebind<CVertexBuffer>(m_state.m_pStream, nullptr);
    Rebind<CIndexBuffer>(m_state.m_pIndices, nullptr);
}

void CDirect3DDevice8::SetDefaults()
{
    // The bound resources are given back while m_state still holds their pointers, before the
    // defaults are written over it.
    UnbindAll();
    SetDefaultState(&m_state, m_backBuffer.Width(), m_backBuffer.Height(), m_backBuffer.HasDepthStencil());
    // Everything is marked out of date and the chosen program dropped, so the next draw does not
    // rely on what was set before. The versions are raised rather than zeroed, so a number noted
    // earlier does not match again.
    m_nDirty = kDirtyAll;
    m_nSamplerDirty = 0xFF;
    m_bLayoutValid = false;
    m_pProgram = nullptr;
    for (uint64_t& version : m_aVersion)
        ++version;
}

// Works out the state when called, from the window as it is now; TestCooperativeLevel, Reset and
// Present each call it first. Getting the window back leads from lost to not reset, never straight
// to operational. A windowed device is not lost this way, but a failed Reset can still leave it as
// not reset.
void CDirect3DDevice8::UpdateLostState()
{
    if (m_present.Windowed)
        return;
    const HWND window = DeviceWindow();
    // The full-screen window destroyed (a switch to a window makes a new one): the device waits for a
    // Reset onto another window, not for this one to come back.
    if (!IsWindow(window))
    {
        m_eLost = kNotReset;
        return;
    }
    const bool usable = GetActiveWindow() == window && !IsIconic(window);
    if (m_eLost == kOperational && !usable)
        m_eLost = kLost;
    else if (m_eLost == kLost && usable)
        m_eLost = kNotReset;
}

HRESULT CDirect3DDevice8::TestCooperativeLevel()
{
    UpdateLostState();
    switch (m_eLost)
    {
    case kLost:
        return D3DERR_DEVICELOST;
    case kNotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

HRESULT CDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps)
{
    if (caps == nullptr)
        return D3DERR_INVALIDCALL;
    *caps = m_caps;
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetDisplayMode(D3DDISPLAYMODE* mode)
{
    if (mode == nullptr)
        return D3DERR_INVALIDCALL;
    // In full screen the desktop keeps its own mode, so the mode reported is the one the program
    // asked for.
    if (m_present.Windowed)
        *mode = DesktopDisplayMode();
    else
        *mode = D3DDISPLAYMODE{m_present.BackBufferWidth, m_present.BackBufferHeight,
                               m_present.FullScreen_RefreshRateInHz, m_present.BackBufferFormat};
    return D3D_OK;
}

// A device that is still lost is refused without change. Other failures after that leave it as not
// reset, so Present keeps failing until a Reset succeeds.
HRESULT CDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    if (parameters == nullptr)
        return D3DERR_INVALIDCALL;
    UpdateLostState();
    if (m_eLost == kLost)
        return D3DERR_DEVICELOST;
    // Default-pool resources live in the lost memory: they must be gone.
    if (m_nDefaultPoolResources > 0)
    {
        m_eLost = kNotReset;
        return D3DERR_INVALIDCALL;
    }
    MakeCurrent();
    // A state block still being recorded is dropped; finished ones stay.
    m_pRecording.reset();
    const HRESULT result = ApplyPresentParameters(parameters);
    if (FAILED(result))
    {
        m_eLost = kNotReset;
        return result;
    }
    SetDefaults();
    m_bInScene = false;
    m_eLost = kOperational;
    // The ramp is kept across the Reset and sent to the window again, which may be a new one or
    // have just entered full screen.
    if (!m_present.Windowed)
        SetGammaRamp(D3DSGR_NO_CALIBRATION, &m_gamma);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::Present(const RECT* /*sourceRect*/, const RECT* /*destRect*/,
                                  HWND /*destWindowOverride*/, const RGNDATA* /*dirtyRegion*/)
{
    UpdateLostState();
    // Not reset is also reported as lost here; TestCooperativeLevel tells the two apart.
    if (m_eLost != kOperational)
        return D3DERR_DEVICELOST;
    SDL_Window* sdl = Window();
    if (sdl == nullptr)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    int pictureWidth = 0, pictureHeight = 0;
    CScreenFit fit;
    // Full screen places the picture by the fit worked out for the window; a windowed device, or
    // one without a fit, stretches it over the whole drawable.
    if (!m_present.Windowed && ScaledFullScreenFit(DeviceWindow(), true, &pictureWidth, &pictureHeight, &fit))
        m_backBuffer.ShowOnScreen(fit, height, m_gl);
    else
        m_backBuffer.CopyToWindow(width, height, m_gl);
    // The swap shows the window's own framebuffer, so that one is bound for it. The back buffer's
    // is bound again below, or later drawing would miss it.
    m_gl.BindFramebuffer(0);
    SwapSdlGlWindow(sdl);
    // The window's size changed under the back buffer: draw into a
    // framebuffer object of the back buffer's size from now on.
    if (m_backBuffer.IsWindow() && (static_cast<int>(m_backBuffer.Width()) != width ||
                                    static_cast<int>(m_backBuffer.Height()) != height))
        m_backBuffer.Create(m_present.BackBufferWidth, m_present.BackBufferHeight, m_present.BackBufferFormat,
                            m_present.EnableAutoDepthStencil != FALSE, -1, -1, m_gl);
    m_gl.BindFramebuffer(m_backBuffer.Framebuffer());
    // The colour mask counts as out of date after the copy and is set again before it is relied
    // on.
    m_nDirty |= kDirtyColorMask;
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface)
{
    if (surface == nullptr || index != 0 || type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    // The device owns the surface and the surface counts on the device, so a caller that keeps the
    // surface keeps the device alive and must release it.
    m_pBackBufferSurface->AddRef();
    *surface = m_pBackBufferSurface.get();
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** surface)
{
    return GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface);
}

void CDirect3DDevice8::SetGammaRamp(DWORD /*flags*/, const D3DGAMMARAMP* ramp)
{
    if (ramp == nullptr)
        return;
    // Reset passes the stored ramp itself, which needs no copy. In a window the ramp is still
    // stored, so GetGammaRamp returns it and a later full-screen Reset applies it.
    if (ramp != &m_gamma)
        m_gamma = *ramp;
    // As on the platform, the ramp reaches the display only in full screen.
    if (!m_present.Windowed)
        if (SDL_Window* sdl = Window())
            SDL_SetWindowGammaRamp(sdl, m_gamma.red, m_gamma.green, m_gamma.blue);
}

void CDirect3DDevice8::GetGammaRamp(D3DGAMMARAMP* ramp)
{
    if (ramp != nullptr)
        *ramp = m_gamma;
}

HRESULT CDirect3DDevice8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture8** texture)
{
    if (texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const CPixelFormat* info = FindPixelFormat(format);
    if (info == nullptr || width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        pool > D3DPOOL_SYSTEMMEM || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0)
        return D3DERR_INVALIDCALL;
    // Zero levels mean the whole chain down to 1 x 1. A longer chain is refused here, whereas
    // D3DXCreateTexture shortens it first.
    const UINT chain = FullMipChain(width, height);
    if (levels == 0)
        levels = chain;
    if (levels > chain)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    *texture = new CTexture(this, width, height, levels, usage, *info, pool);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer8** buffer)
{
    if (buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    CVertexLayout layout;
    // A format code of 0 leaves the vertex layout open, so only the length is checked. Otherwise
    // the code must decode and the buffer must hold at least one vertex.
    if (length == 0 || pool > D3DPOOL_SYSTEMMEM ||
        (fvf != 0 && (!DecodeVertexFormat(fvf, &layout) || length < layout.m_nStride)))
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    *buffer = new CVertexBuffer(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer8** buffer)
{
    if (buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || pool > D3DPOOL_SYSTEMMEM || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    // The context is made current first so that GL work done for the new buffer lands in this
    // device's context.
    MakeCurrent();
    *buffer = new CIndexBuffer(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT CBackBufferSurface::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3DSurface8*>(this), riid, {&IID_IDirect3DSurface8}, object);
}

ULONG CBackBufferSurface::AddRef()
{
    // The surface has no count of its own: its references are the device's.
    return m_pDevice->AddRef();
}

ULONG CBackBufferSurface::Release()
{
    return m_pDevice->Release();
}

HRESULT CBackBufferSurface::GetDevice(IDirect3DDevice8** device)
{
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *device = m_pDevice;
    return D3D_OK;
}

HRESULT CBackBufferSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    const CBackBuffer& target = m_pDevice->BackBuffer();
    const CPixelFormat* format = FindPixelFormat(target.Format());
    // Four bytes a texel are assumed when the format is not in the table. A 640 x 480 buffer of
    // 2-byte texels reports 614400 bytes.
    const UINT bytes = format != nullptr ? format->m_nBytes : 4;
    *desc = D3DSURFACE_DESC{target.Format(),
                            D3DRTYPE_SURFACE,
                            D3DUSAGE_RENDERTARGET,
                            D3DPOOL_DEFAULT,
                            target.Width() * target.Height() * bytes,
                            D3DMULTISAMPLE_NONE,
                            target.Width(),
                            target.Height()};
    return D3D_OK;
}

// Reads the whole back buffer into m_abTexels even when a rectangle is given; the rectangle only
// moves the returned pointer. A second lock before UnlockRect is refused, as both would share that
// memory.
HRESULT CBackBufferSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    CBackBuffer& target = m_pDevice->BackBuffer();
    const CPixelFormat* format = FindPixelFormat(target.Format());
    if (locked == nullptr || m_bLocked || format == nullptr || !m_pDevice->LockableBackBuffer())
        return D3DERR_INVALIDCALL;
    const UINT width = target.Width(), height = target.Height();
    size_t offset = 0;
    if (rect != nullptr)
    {
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            static_cast<UINT>(rect->right) > width || static_cast<UINT>(rect->bottom) > height)
            return D3DERR_INVALIDCALL;
        // Rows are as wide as the full picture: at width 640 with 4 bytes a texel, left 10 and top
        // 2 give (2 * 640 + 10) * 4 = 5160.
        offset =
            (static_cast<size_t>(rect->top) * width + static_cast<size_t>(rect->left)) * format->m_nBytes;
    }
    m_pDevice->MakeCurrent();
    std::vector<BYTE> bgra;
    target.Read(&bgra, m_pDevice->Gl());
    // The format has no alpha, so its unused byte is made to read as opaque whatever was rendered
    // there.
    if (format->m_eFormat == D3DFMT_X8R8G8B8)
        for (size_t i = 3; i < bgra.size(); i += 4)
            bgra[i] = 0xFF;
    // The 32-bit formats already have the layout that was read and are taken over without
    // conversion; others go through float RGBA.
    if (format->m_eFormat == D3DFMT_A8R8G8B8 || format->m_eFormat == D3DFMT_X8R8G8B8)
        m_abTexels.swap(bgra);
    else
    {
        const size_t count = static_cast<size_t>(width) * height;
        std::vector<float> rgba(count * 4);
        DecodeTexels(D3DFMT_A8R8G8B8, bgra.data(), static_cast<UINT>(count), rgba.data());
        m_abTexels.assign(count * format->m_nBytes, 0);
        EncodeTexels(format->m_eFormat, rgba.data(), static_cast<UINT>(count), m_abTexels.data());
    }
    m_bLocked = true;
    m_bReadOnly = (flags & D3DLOCK_READONLY) != 0;
    locked->Pitch = static_cast<INT>(width * format->m_nBytes);
    locked->pBits = m_abTexels.data() + offset;
    return D3D_OK;
}

HRESULT CBackBufferSurface::UnlockRect()
{
    if (!m_bLocked)
        return D3DERR_INVALIDCALL;
    // Cleared before the read-only return, so either kind of lock can be taken again afterwards.
    m_bLocked = false;
    if (m_bReadOnly)
        return D3D_OK;
    CBackBuffer& target = m_pDevice->BackBuffer();
    const D3DFORMAT format = target.Format();
    const size_t count = static_cast<size_t>(target.Width()) * target.Height();
    std::vector<BYTE> bgra;
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8)
        bgra = m_abTexels;
    else
    {
        std::vector<float> rgba(count * 4);
        DecodeTexels(format, m_abTexels.data(), static_cast<UINT>(count), rgba.data());
        bgra.resize(count * 4);
        EncodeTexels(D3DFMT_A8R8G8B8, rgba.data(), static_cast<UINT>(count), bgra.data());
    }
    m_pDevice->MakeCurrent();
    // The whole picture goes back, not just the locked rectangle, so anything drawn between lock
    // and unlock is overwritten.
    target.Write(bgra, m_pDevice->Gl());
    return D3D_OK;
}
