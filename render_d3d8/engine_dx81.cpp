/*
 * Runs the Direct3D 8 device through its life: creation in Load, the frame, recovery after loss,
 * mode changes and teardown in Release. Its state sits in m_Data, which the constructor publishes
 * in the world so that cameras and index buffers can find the device. A frame starts with a
 * cooperative-level check; a lost device is led through ReleaseDisplayMode and SetDisplayMode, and
 * drawing resumes on a later frame. Load must succeed before frames can run, and the state block
 * has to be deleted before the device is reset or released.
 */
#include "render_d3d8/engine_dx81.h"

#include "core/log.h"
#include "core/math3d.h"
#include "core/module_registry.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/engine_backend.h"
#include "platform/d3d8/float_bits.h"
#include "platform/win32/kernel.h"
#include "render_d3d8/camera_dx81.h"

#include <cmath>
#include <limits>
#include <new>

namespace
{
constexpr DWORD kHardwareVertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING;
constexpr DWORD kSdkVersion = 220;

} // namespace

// The cast is unchecked: m_pRendererData must be null or point to a C3DEngineDX81Data.
C3DEngineDX81Data* DX81Data(const CWorldPrivate* privateBlock)
{
    return privateBlock != nullptr ? static_cast<C3DEngineDX81Data*>(privateBlock->m_pRendererData) : nullptr;
}

IDirect3DDevice8* DX81Device(const CWorldPrivate* privateBlock)
{
    C3DEngineDX81Data* data = DX81Data(privateBlock);
    return data != nullptr ? data->m_pDevice : nullptr;
}

C3DEngineDX81::C3DEngineDX81(CWorldPrivate* privateBlock) : C3DEngine(privateBlock), m_Data()
{
    // The published address is that of a member, so it is valid just as long as this engine lives;
    // the destructor withdraws it.
    m_Data.m_pEngine = this;
    if (m_pPrivate != nullptr)
        m_pPrivate->m_pRendererData = &m_Data;
}

C3DEngineDX81::~C3DEngineDX81()
{
    delete m_p3DCamera;
    m_p3DCamera = nullptr;
    // The pointer is cleared only while it still names this block, so a block published later by
    // another engine stays in place.
    if (m_pPrivate != nullptr && m_pPrivate->m_pRendererData == &m_Data)
        m_pPrivate->m_pRendererData = nullptr;
}

// Rewrites the mode-dependent fields for both Load and SetDisplayMode. In a window, m_DesktopMode
// must already be filled, since the back buffer takes its format from there.
void C3DEngineDX81::FillPresentation(HWND window, uint32_t width, uint32_t height, bool fullscreen,
                                     uint8_t colorDepth)
{
    D3DPRESENT_PARAMETERS& pp = m_Data.m_PresentParameters;
    const bool vsync = m_pPrivate->m_bVSync != 0;
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    // Full screen knows two formats: depth 32 gives X8R8G8B8, and any other value, 24 included,
    // gives the 16-bit R5G6B5.
    if (fullscreen)
        pp.BackBufferFormat = colorDepth == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    else
        pp.BackBufferFormat = m_Data.m_DesktopMode.Format;
    pp.BackBufferCount = 1;
    // Direct3D 8 takes a presentation interval only in full screen, so a window gets its vertical
    // sync through the COPY_VSYNC swap effect and must leave the interval at the default below.
    pp.SwapEffect = !fullscreen && vsync ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = fullscreen ? 0 : 1;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    pp.FullScreen_RefreshRateInHz = 0;
    if (fullscreen)
        pp.FullScreen_PresentationInterval = vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    else
        pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

ResultCode C3DEngineDX81::CreateDevice()
{
    // The stored choice comes first, then hardware, mixed and software processing, so the least
    // capable mode is the last resort.
    const DWORD attempts[] = {m_Data.m_nVertexProcessing, kHardwareVertexProcessing,
                              D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    const D3DDEVTYPE type = m_Data.m_bReferenceDevice ? D3DDEVTYPE_REF : D3DDEVTYPE_HAL;
    for (DWORD flags : attempts)
    {
        // Stored before each attempt, so after a success it holds the flags the kept device was
        // created with.
        m_Data.m_nCreationFlags = flags;
        IDirect3DDevice8* device = nullptr;
        if (SUCCEEDED(m_Data.m_pDirect3D->CreateDevice(0, type, m_Data.m_hWnd, flags,
                                                       &m_Data.m_PresentParameters, &device)) &&
            device != nullptr)
        {
            if (SUCCEEDED(device->TestCooperativeLevel()))
            {
                m_Data.m_pDevice = device;
                return RESULT_OK;
            }
            // A device that cannot render is not kept.
            device->Release();
        }
    }
    return RESULT_FAIL;
}

// A handle of 0 means that no block exists, so a repeated call does nothing. Without a device the
// handle is simply forgotten.
void C3DEngineDX81::DeleteEngineStateBlock()
{
    if (m_Data.m_nStateBlock != 0 && m_Data.m_pDevice != nullptr)
        m_Data.m_pDevice->DeleteStateBlock(m_Data.m_nStateBlock);
    m_Data.m_nStateBlock = 0;
}

// Needs a live device, and the earlier block must already be deleted, because its handle is
// overwritten here.
void C3DEngineDX81::RecordEngineStateBlock()
{
    IDirect3DDevice8* device = m_Data.m_pDevice;
    device->BeginStateBlock();
    DWORD handle = 0;
    device->EndStateBlock(&handle);
    m_Data.m_nStateBlock = handle;
    device->CaptureStateBlock(handle);
}

ResultCode C3DEngineDX81::Load(HWND window)
{
    m_Data.m_hWnd = window;
    if (window == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_MISSING;
        return RESULT_MISSING;
    }
    m_Data.m_pDirect3D = Direct3DCreate8(kSdkVersion);
    if (m_Data.m_pDirect3D == nullptr)
    {
        const ModuleDescriptor* module = &RendererTable[2];
        StringCopyW(m_pPrivate->m_szLastError, MAX_PATH, u"No compatible ");
        StringAppendW(m_pPrivate->m_szLastError, MAX_PATH, module->m_szName);
        StringAppendW(m_pPrivate->m_szLastError, MAX_PATH, u" was found");
        Log(m_pPrivate->m_szLogPath, 0, u"# C3DEngineDX81::Load failed! %s\n", m_pPrivate->m_szLastError);
        m_pPrivate->m_nLastError = RESULT_SYSTEM;
        return RESULT_SYSTEM;
    }
    // Must come before FillPresentation, which reads the desktop format for windowed mode.
    m_Data.m_pDirect3D->GetAdapterDisplayMode(0, &m_Data.m_DesktopMode);

    m_Data.m_bReferenceDevice = 0;
    m_Data.m_nVertexProcessing = kHardwareVertexProcessing;
    // FillPresentation leaves the multisample and depth-stencil fields alone, so they are cleared
    // here, set once below, and then carried through later mode changes.
    m_Data.m_PresentParameters = D3DPRESENT_PARAMETERS();
    FillPresentation(window, m_pPrivate->m_nRealWidth, m_pPrivate->m_nRealHeight,
                     m_pPrivate->m_bFullscreen != 0, m_pPrivate->m_nColorDepth);
    m_Data.m_PresentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    m_Data.m_PresentParameters.EnableAutoDepthStencil = 1;
    m_Data.m_PresentParameters.AutoDepthStencilFormat = D3DFMT_D24S8;

    // All four vertex-processing modes are tried on the hardware device first, then again on the
    // reference device, so up to eight creations run before the load gives up.
    if (Failed(CreateDevice()))
    {
        m_Data.m_bReferenceDevice = 1;
        if (Failed(CreateDevice()))
        {
            Log(m_pPrivate->m_szLogPath, 0,
                u"# No compatible device found.\nYour video card is not installed correctly.\nOr your video "
                u"card is too old.\nThe application must exit now.\n");
            m_pPrivate->m_nLastError = RESULT_SYSTEM;
            return RESULT_SYSTEM;
        }
    }
    // The capabilities are kept because the fog setup, the stencil shadow check and the texture
    // limits below read them.
    if (FAILED(m_Data.m_pDevice->GetDeviceCaps(&m_Data.m_Caps)))
        return RESULT_FAIL;
    DeleteEngineStateBlock();
    RecordEngineStateBlock();

    // The new camera is allocated before the old one is deleted, so running out of memory leaves
    // m_p3DCamera as it was.
    C3DCameraDX81* camera = new (std::nothrow) C3DCameraDX81(m_pPrivate);
    if (camera == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    delete m_p3DCamera;
    m_p3DCamera = camera;
    if (Failed(camera->Load()))
        return RESULT_FAIL;
    m_pPrivate->m_nMaxTextureWidth = m_Data.m_Caps.MaxTextureWidth;
    m_pPrivate->m_nMaxTextureHeight = m_Data.m_Caps.MaxTextureHeight;
    return Failed(C3DEngine::Load(window)) ? RESULT_FAIL : RESULT_OK;
}

// The base goes first, and if it fails the device and camera stay untouched. The state block is
// deleted while the device still exists, since the device is what deletes it.
ResultCode C3DEngineDX81::Release()
{
    if (Failed(C3DEngine::Release()))
        return RESULT_FAIL;
    ReleaseAndDeleteCamera(m_p3DCamera);
    DeleteEngineStateBlock();
    if (m_Data.m_pDirect3D != nullptr)
        m_Data.m_pDirect3D->Release();
    m_Data.m_pDirect3D = nullptr;
    if (m_Data.m_pDevice != nullptr)
    {
        // COM's Release returns the references that remain. Anything above 0 means something still
        // holds the device: a count of 3 logs "(3 lost)". This is reported but does not fail the
        // release.
        const ULONG left = m_Data.m_pDevice->Release();
        if (left > 0)
            Log(m_pPrivate->m_szLogPath, 0, u"# C3DEngineDX81 detected memory leaks in DX81! (%u lost)\n",
                static_cast<unsigned>(left));
    }
    m_Data.m_pDevice = nullptr;
    return RESULT_OK;
}

ResultCode C3DEngineDX81::SetDisplayMode(HWND window, uint16_t width, uint16_t height, uint8_t fullscreen,
                                         uint8_t colorDepth, uint8_t reset)
{
    m_Data.m_hWnd = window;
    if (window == nullptr)
    {
        m_pPrivate->m_nLastError = RESULT_MISSING;
        return RESULT_MISSING;
    }
    if (m_Data.m_pDevice == nullptr)
        return RESULT_FAIL;
    // The back buffer takes the real size, as at load; the base gets the virtual size.
    const uint32_t realWidth = static_cast<uint32_t>(std::floor(width * m_pPrivate->m_fScaleX));
    const uint32_t realHeight = static_cast<uint32_t>(std::floor(height * m_pPrivate->m_fScaleY));
    // A size that scales down to 0 falls back to the unscaled one: 800 at scale 0.5 gives 400,
    // while 800 at scale 0 gives 0 and so uses 800.
    FillPresentation(window, realWidth != 0 ? realWidth : width, realHeight != 0 ? realHeight : height,
                     fullscreen != 0, colorDepth);
    if (FAILED(m_Data.m_pDevice->Reset(&m_Data.m_PresentParameters)))
    {
        // A failed reset may mean that the device is still lost. It is polled up to ten times, 100
        // ms apart, so about one second, and then the reset is tried once more whatever the last
        // answer was.
        for (int wait = 0; wait < 10; ++wait)
        {
            if (m_Data.m_pDevice->TestCooperativeLevel() == D3DERR_DEVICENOTRESET)
                break;
            Sleep(100);
        }
        if (FAILED(m_Data.m_pDevice->Reset(&m_Data.m_PresentParameters)))
        {
            m_pPrivate->m_nLastError = RESULT_SYSTEM;
            return RESULT_SYSTEM;
        }
    }
    if (Failed(C3DEngine::SetDisplayMode(window, width, height, fullscreen, colorDepth, reset)))
        return RESULT_FAIL;
    // Recorded after the reset, because a state block does not carry over from before it.
    RecordEngineStateBlock();
    return RESULT_OK;
}

ResultCode C3DEngineDX81::ReleaseDisplayMode(uint8_t deviceLost)
{
    if (Failed(C3DEngine::ReleaseDisplayMode(deviceLost)))
        return RESULT_FAIL;
    // Direct3D 8 requires state blocks to be gone before Reset, so RestoreLostDevice calls this
    // method ahead of SetDisplayMode.
    DeleteEngineStateBlock();
    return RESULT_OK;
}

ResultCode C3DEngineDX81::RestoreLostDevice(HRESULT deviceResult)
{
    // A device that is still lost cannot be reset yet. The short sleep keeps the frame loop from
    // spinning, and RESULT_OK here means "try again later", not "restored".
    if (deviceResult == D3DERR_DEVICELOST)
    {
        Sleep(100);
        return RESULT_OK;
    }
    if (deviceResult != D3DERR_DEVICENOTRESET)
        return RESULT_FAIL;
    if (Failed(ReleaseDisplayMode(1)))
        return RESULT_FAIL;
    // The virtual size is passed because SetDisplayMode applies the scale itself. With 800 at
    // scale 1.5 the back buffer becomes 1200; passing the real size would scale it again to 1800.
    return Failed(SetDisplayMode(m_Data.m_hWnd, m_pPrivate->m_nVirtualWidth, m_pPrivate->m_nVirtualHeight,
                                 m_pPrivate->m_bFullscreen, m_pPrivate->m_nColorDepth, 1))
               ? RESULT_FAIL
               : RESULT_OK;
}

void C3DEngineDX81::ClearTarget()
{
    // No rectangles means the whole viewport is cleared. Depth goes to 1.0, the far end, and
    // stencil to 0. The stencil flag relies on the D24S8 depth buffer chosen in Load.
    if (m_Data.m_pDevice != nullptr)
        m_Data.m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                m_pPrivate->m_nClearColor, 1.0f, 0);
}

ResultCode C3DEngineDX81::BeginFrame()
{
    IDirect3DDevice8* device = m_Data.m_pDevice;
    if (device == nullptr)
        return RESULT_FAIL;
    const HRESULT level = device->TestCooperativeLevel();
    if (FAILED(level))
    {
        // The frame is given up even when the restore succeeds, so a caller must not draw after
        // RESULT_FAIL; the next BeginFrame checks the device afresh.
        RestoreLostDevice(level);
        return RESULT_FAIL;
    }
    ClearTarget();
    device->BeginScene();
    // Fog, lighting and the camera matrices are sent again for each frame, which also brings them
    // back after a Reset has put the device states to their defaults.
    FogingInit();
    LightingInit(0xFFFFFFFFu);
    if (m_p3DCamera != nullptr)
        m_p3DCamera->Set3DProjection();
    C3DEngine::BeginFrame();
    return RESULT_OK;
}

ResultCode C3DEngineDX81::EndFrame()
{
    IDirect3DDevice8* device = m_Data.m_pDevice;
    if (device == nullptr)
        return RESULT_FAIL;
    device->EndScene();
    // The scene must be ended before Present. Null arguments show the whole back buffer in the
    // device window. Loss of the device can surface here, and then the base EndFrame is skipped.
    const HRESULT presented = device->Present(nullptr, nullptr, nullptr, nullptr);
    if (FAILED(presented))
    {
        RestoreLostDevice(presented);
        return RESULT_FAIL;
    }
    C3DEngine::EndFrame();
    return RESULT_OK;
}

void C3DEngineDX81::Clear()
{
    ClearTarget();
}

ResultCode C3DEngineDX81::SetLight(uint32_t light)
{
    // The world records and m_aLights are used with two slots, 0 and 1; higher numbers are refused
    // before they index either array.
    if (light > 1 || m_Data.m_pDevice == nullptr)
        return RESULT_FAIL;
    LightRecord& record = m_pPrivate->m_aLights[light];
    if (record.m_bEnable)
    {
        D3DLIGHT8& description = m_Data.m_aLights[light];
        // Zeroing first leaves the unset fields, such as Attenuation1 and Attenuation2, at 0.
        description = D3DLIGHT8();
        description.Type = record.m_nType == 0 ? D3DLIGHT_DIRECTIONAL : D3DLIGHT_POINT;
        // Each strength is a single number, spread evenly over red, green and blue, so the light
        // is grey to white.
        description.Diffuse = {record.m_fDiffuse, record.m_fDiffuse, record.m_fDiffuse, 0.0f};
        description.Specular = {record.m_fSpecular, record.m_fSpecular, record.m_fSpecular, 0.0f};
        description.Ambient = {record.m_fAmbient, record.m_fAmbient, record.m_fAmbient, 0.0f};
        description.Position = {record.m_fPosX, record.m_fPosY, record.m_fPosZ};
        float* direction = record.m_afReserved;
        if (description.Type == D3DLIGHT_POINT)
        {
            direction[0] = direction[1] = direction[2] = 0.0f;
        }
        else
        {
            // A directional light shines from its position towards the origin, so the position is
            // negated and brought to length 1: (0, 3, 4) becomes (0, -0.6, -0.8). A position at
            // the origin gives a zero direction instead of a division by zero.
            const float negated[3] = {-record.m_fPosX, -record.m_fPosY, -record.m_fPosZ};
            const float length =
                std::sqrt(negated[0] * negated[0] + negated[1] * negated[1] + negated[2] * negated[2]);
            for (int i = 0; i < 3; ++i)
                direction[i] = length > 0.0f ? negated[i] / length : 0.0f;
        }
        description.Direction = {direction[0], direction[1], direction[2]};
        // This is the largest range Direct3D 8 accepts. With only Attenuation0 set, to 1, the
        // light does not weaken with distance.
        description.Range = std::sqrt(std::numeric_limits<float>::max());
        description.Attenuation0 = 1.0f;
        m_Data.m_pDevice->SetLight(light, &description);
    }
    // Runs for disabled lights too, which are switched off without their description being
    // rewritten.
    m_Data.m_pDevice->LightEnable(light, record.m_bEnable);
    return RESULT_OK;
}

ResultCode C3DEngineDX81::PointSpriteInit()
{
    return RESULT_OK;
}

ResultCode C3DEngineDX81::FogingInit()
{
    const DWORD raster = m_Data.m_Caps.RasterCaps;
    m_Data.m_bWFog = (raster & D3DPRASTERCAPS_WFOG) != 0;
    m_Data.m_bZFog = (raster & D3DPRASTERCAPS_ZFOG) != 0;
    m_Data.m_bVertexFog = (raster & D3DPRASTERCAPS_FOGVERTEX) != 0;
    // Table fog counts as available only when depth can be measured by W or by Z as well.
    m_Data.m_bTableFog = (raster & D3DPRASTERCAPS_FOGTABLE) != 0 && (m_Data.m_bWFog || m_Data.m_bZFog);
    FogRecord& fog = m_pPrivate->m_Fog;
    IDirect3DDevice8* device = m_Data.m_pDevice;
    if (fog.m_bEnable && m_Data.m_bWFog && device != nullptr)
    {
        device->SetRenderState(D3DRS_FOGCOLOR, fog.m_nColor);
        // SetRenderState takes a DWORD, so the float's bit pattern is passed: 1.0f travels as
        // 0x3F800000, where a plain conversion would send 1.
        device->SetRenderState(D3DRS_FOGSTART, FloatBits(fog.m_fStart));
        device->SetRenderState(D3DRS_FOGEND, FloatBits(fog.m_fEnd));
        device->SetRenderState(D3DRS_FOGDENSITY, FloatBits(fog.m_fDensity));
        fog.m_nRenderer[0] = m_Data.m_bTableFog;
        if (m_Data.m_bTableFog)
        {
            // Vertex fog is turned off so that the table mode alone decides the fog.
            device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
            device->SetRenderState(D3DRS_FOGTABLEMODE, fog.m_nRenderer[1]);
            return RESULT_OK;
        }
    }
    // Reached whenever table fog was not set up: fog disabled, no W fog, no device or no table
    // support. The world's own flags are cleared, so fog stays off in later frames until something
    // enables it again.
    fog.m_bEnable = 0;
    fog.m_bEnableSetting = 0;
    return RESULT_OK;
}

ResultCode C3DEngineDX81::CheckStencilShadowSupport()
{
    constexpr DWORD needed = D3DSTENCILCAPS_DECR | D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INCR |
                             D3DSTENCILCAPS_INVERT | D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_REPLACE |
                             D3DSTENCILCAPS_ZERO;
    // All the listed stencil operations must be present; one missing bit fails the check. Before
    // Load the capabilities are zero, so the answer is RESULT_FAIL.
    return (m_Data.m_Caps.StencilCaps & needed) == needed ? RESULT_OK : RESULT_FAIL;
}
