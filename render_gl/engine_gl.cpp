/*
 * Brings the OpenGL renderer up on a window and takes it down again. Load sets the display mode
 * and pixel format, creates the rendering context, resolves the extensions, prepares the camera,
 * probes the implementation and then loads the base engine. The handles and findings live in
 * m_Data, which the world block points to, so OpenGLData hands the same state to the other OpenGL
 * classes. The order is fixed by the platform: a window needs its pixel format before a context
 * can be created, and OpenGL calls need that context to be current. SetDisplayMode can also attach
 * an existing context to another window.
 */
#include "render_gl/engine_gl.h"

#include "core/format_string.h"
#include "core/log.h"
#include "core/world_private.h"
#include "engine3d/engine_backend.h"
#include "render_gl/camera_gl.h"
#include "render_gl/gl_probe.h"
#include "render_gl/palette_gl.h"
#include "render_gl/render_gl_module.h"

#include <GL/glew.h>

#include <cstring>
#include <new>
#include <vector>

// The cast does not check the block's type, so this may be called only while m_pRendererData is
// null or was published by the OpenGL engine.
C3DEngineOpenGL12Data* OpenGLData(const CWorldPrivate* privateBlock)
{
    return privateBlock != nullptr ? static_cast<C3DEngineOpenGL12Data*>(privateBlock->m_pRendererData)
                                   : nullptr;
}

C3DEngineOpenGL12::C3DEngineOpenGL12(CWorldPrivate* privateBlock) : C3DEngine(privateBlock), m_Data{}
{
    m_Data.m_pEngine = this;
    m_pPrivate->m_pRendererData = &m_Data;
}

C3DEngineOpenGL12::~C3DEngineOpenGL12()
{
    delete m_p3DCamera;
    m_p3DCamera = nullptr;
    // The world may point to another engine's block by now, so the pointer is cleared only while
    // it is still this one.
    if (m_pPrivate->m_pRendererData == &m_Data)
        m_pPrivate->m_pRendererData = nullptr;
}

ResultCode C3DEngineOpenGL12::FailNoCompatibleContext()
{
    CWorldPrivate* p = m_pPrivate;
    const ModuleDescriptor* selected = p->m_aSelectedModules[MODULE_3D].m_pDescriptor;
    // Without a selected 3D module, the message falls back to the name in the OpenGL module's own
    // descriptor.
    const WCHAR* name = selected != nullptr ? selected->m_szName : RendererModuleDescriptorOpenGL()->m_szName;
    FormatStringN(p->m_szLastError, MAX_PATH, u"No compatible %s was found", name);
    Log(p->m_szLogPath, 0, u"# C3DEngineDX81::Load failed! %s\n", p->m_szLastError);
    p->m_nLastError = RESULT_SYSTEM;
    return RESULT_SYSTEM;
}

// Needs a current context and filled m_Extensions, so Load calls it after both. It also stores the
// texture size limit in the world before the base engine loads.
void C3DEngineOpenGL12::ProbeImplementation()
{
    CWorldPrivate* p = m_pPrivate;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log(p->m_szLogPath, 0, u"# OpenGL implementation (%S)\n", version != nullptr ? version : "");
    // PointSpriteInit uses this flag together with the point parameter entry points.
    m_Data.m_bVersion14 = IsOpenGL14(version) ? 1 : 0;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The per-unit calls need their entry points as well as the name.
    m_Data.m_bMultitexture =
        HasExtensionName(extensions, "GL_ARB_multitexture") && m_Data.m_Extensions.m_bMultitexture ? 1 : 0;

    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_POINT_SMOOTH);
    // Normals stay unit length under a scaled object matrix, as the Direct3D renderer keeps them.
    glEnable(GL_NORMALIZE);
    if (m_Data.m_Extensions.m_bPointSprite)
        glTexEnvf(GL_POINT_SPRITE, GL_COORD_REPLACE, 1.0f);
    // Images are tightly packed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // OpenGL reports one limit for both directions. The zero stays in place if the query writes
    // nothing.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    p->m_nMaxTextureWidth = static_cast<uint32_t>(size);
    p->m_nMaxTextureHeight = static_cast<uint32_t>(size);
}

// The world's V-sync flag decides whether a swap waits for the display's refresh, as the Direct3D
// renderer's presentation interval does. A display that cannot wait swaps at once. The context has just
// been made current: nothing of its states is known.
void C3DEngineOpenGL12::ApplySwapInterval()
{
    // With stale entries the cache would leave out a call for a state it believes set, and the
    // context would keep its own value.
    m_Data.m_States.Forget();
    wglSwapIntervalEXT(m_pPrivate->m_bVSync != 0 ? 1 : 0);
}

ResultCode C3DEngineOpenGL12::Load(HWND window)
{
    CWorldPrivate* p = m_pPrivate;
    // On a first load there is no rendering context yet, so this sets the pixel format and takes
    // the device context from which the next step creates one.
    if (Failed(SetDisplayMode(window, p->m_nVirtualWidth, p->m_nVirtualHeight, p->m_bFullscreen,
                              p->m_nColorDepth, 0)))
        return RESULT_FAIL;

    m_Data.m_hRC = wglCreateContext(m_Data.m_hDC);
    // The tests run from left to right for a reason: entry points can be resolved only once the
    // context is current.
    if (m_Data.m_hRC == nullptr || !wglMakeCurrent(m_Data.m_hDC, m_Data.m_hRC) ||
        !InitOpenGLExtensions(&m_Data.m_Extensions))
        return FailNoCompatibleContext();
    ApplySwapInterval();

    // A camera left from an earlier load is kept and only loaded again.
    if (m_p3DCamera == nullptr)
    {
        m_p3DCamera = new (std::nothrow) C3DCameraOpenGL12(p);
        if (m_p3DCamera == nullptr)
        {
            p->m_nLastError = RESULT_OUT_OF_MEMORY;
            return RESULT_OUT_OF_MEMORY;
        }
    }
    if (Failed(m_p3DCamera->Load()))
        return RESULT_FAIL;

    ProbeImplementation();
    return Failed(C3DEngine::Load(window)) ? RESULT_FAIL : RESULT_OK;
}

ResultCode C3DEngineOpenGL12::Release()
{
    // The base engine and the camera are released while the context is still current.
    // ReleaseDisplayMode then detaches it, and only after that is it deleted.
    if (Failed(C3DEngine::Release()))
        return RESULT_FAIL;
    ReleaseAndDeleteCamera(m_p3DCamera);
    if (Failed(ReleaseDisplayMode(0)))
        return RESULT_FAIL;
    if (m_Data.m_hRC != nullptr)
    {
        const BOOL deleted = wglDeleteContext(m_Data.m_hRC);
        // The handle and the extension flags are cleared before the result is tested, so a
        // repeated Release does not delete the same context twice.
        m_Data.m_hRC = nullptr;
        m_Data.m_Extensions = C3DOpenGLExtensions{};
        if (!deleted)
            return RESULT_FAIL;
    }
    if (m_Data.m_hPalette != nullptr)
    {
        DeleteObject(m_Data.m_hPalette);
        m_Data.m_hPalette = nullptr;
    }
    return RESULT_OK;
}

void C3DEngineOpenGL12::SetupPalette(HDC dc, const PIXELFORMATDESCRIPTOR& format)
{
    // A 4-bit format gets 1 << 4 = 16 entries; from 8 bits upwards the count stays at 256.
    const uint32_t count = format.cColorBits >= 8 ? 256u : 1u << format.cColorBits;
    std::vector<PALETTEENTRY> system(count);
    // The call returns the number of entries it read, 0 on failure, so the vector shrinks to the
    // part that was filled.
    system.resize(GetSystemPaletteEntries(dc, 0, count, system.data()));
    const std::vector<PALETTEENTRY> entries = BuildLogicalPalette(format, system);

    // LOGPALETTE ends in an array of one entry, so the entries continue past the structure and
    // have to share one block with it.
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(entries.size());
    std::memcpy(palette->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));

    if (m_Data.m_hPalette != nullptr)
        DeleteObject(m_Data.m_hPalette);
    m_Data.m_hPalette = CreatePalette(palette);
    if (m_Data.m_hPalette != nullptr)
    {
        SelectPalette(dc, m_Data.m_hPalette, FALSE);
        RealizePalette(dc);
    }
}

ResultCode C3DEngineOpenGL12::SetupPixelFormat()
{
    HDC dc = GetDC(m_Data.m_hWnd);
    if (dc == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_SYSTEM;
        return RESULT_SYSTEM;
    }
    // Always a 32-bit colour request, whatever the display mode.
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.cRedBits = 8;
    request.cRedShift = 16;
    request.cGreenBits = 8;
    request.cGreenShift = 8;
    request.cBlueBits = 8;
    request.cBlueShift = 0;
    request.cAccumBits = 64;
    request.cAccumRedBits = 16;
    request.cAccumGreenBits = 16;
    request.cAccumBlueBits = 16;
    request.cDepthBits = 32;
    request.cStencilBits = 8;
    request.iLayerType = PFD_MAIN_PLANE;

    const int index = ChoosePixelFormat(dc, &request);
    if (index == 0 || !SetPixelFormat(dc, index, &request))
    {
        ReleaseDC(m_Data.m_hWnd, dc);
        return RESULT_FAIL;
    }
    // ChoosePixelFormat returns the nearest match, not the request itself, so the chosen format is
    // read back to learn whether it needs a palette.
    PIXELFORMATDESCRIPTOR chosen = {};
    DescribePixelFormat(dc, index, sizeof(chosen), &chosen);
    if ((chosen.dwFlags & PFD_NEED_PALETTE) != 0 || chosen.iPixelType == PFD_TYPE_COLORINDEX)
        SetupPalette(dc, chosen);
    ReleaseDC(m_Data.m_hWnd, dc);
    return RESULT_OK;
}

ResultCode C3DEngineOpenGL12::SetDisplayMode(HWND window, uint16_t width, uint16_t height, uint8_t fullscreen,
                                             uint8_t colorDepth, uint8_t reset)
{
    // Stored first because SetupPixelFormat takes the window from m_Data, not from an argument.
    m_Data.m_hWnd = window;
    if (window == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_MISSING;
        return RESULT_MISSING;
    }
    if (fullscreen)
    {
        DEVMODEW mode = {};
        mode.dmSize = sizeof(DEVMODEW);
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmBitsPerPel = colorDepth;
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        // A refused mode is no error: the engine goes on in a window.
        if (ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
            fullscreen = 0;
    }
    // The pixel format belongs to the window, so it outlasts the temporary device context that
    // SetupPixelFormat uses, and the lasting one taken below has it too.
    if (Failed(SetupPixelFormat()))
        return RESULT_FAIL;

    // A context of an earlier window is given back before the new one is taken.
    if (m_Data.m_hDC != nullptr)
        ReleaseDC(WindowFromDC(m_Data.m_hDC), m_Data.m_hDC);
    m_Data.m_hDC = GetDC(window);
    if (m_Data.m_hDC == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_SYSTEM;
        return RESULT_SYSTEM;
    }
    // True when the mode changes after Load. The existing context moves to the new device context,
    // which must have the pixel format the context was created with.
    if (m_Data.m_hRC != nullptr)
    {
        if (!wglMakeCurrent(m_Data.m_hDC, m_Data.m_hRC))
        {
            m_pPrivate->m_nLastError = RESULT_SYSTEM;
            return RESULT_SYSTEM;
        }
        ApplySwapInterval();
    }
    return Failed(C3DEngine::SetDisplayMode(window, width, height, fullscreen, colorDepth, reset))
               ? RESULT_FAIL
               : RESULT_OK;
}

ResultCode C3DEngineOpenGL12::ReleaseDisplayMode(uint8_t deviceLost)
{
    if (Failed(C3DEngine::ReleaseDisplayMode(deviceLost)))
        return RESULT_FAIL;
    // A null mode brings back the display settings stored in the registry.
    if (m_pPrivate->m_bFullscreen)
        ChangeDisplaySettingsW(nullptr, 0);
    // The context is detached before its device context is given back. m_hRC stays valid, so
    // SetDisplayMode can attach it again.
    if (!wglMakeCurrent(nullptr, nullptr))
        return RESULT_FAIL;
    if (m_Data.m_hDC != nullptr)
    {
        ReleaseDC(WindowFromDC(m_Data.m_hDC), m_Data.m_hDC);
        m_Data.m_hDC = nullptr;
    }
    return RESULT_OK;
}

ResultCode C3DEngineOpenGL12::CheckStencilShadowSupport()
{
    return RESULT_OK;
}
