/*
 * Runs the engine's life cycle: SetParameters stores the readers and opens the archive, Load
 * creates and starts the modules, Frame drives them and Unload takes them down. Each module is
 * made and destroyed through the entry selected for its kind, so the selection must be in place
 * before Load and stay the same until Unload. The 3D module is required, while audio, input and
 * network may be unselected or fail to load. The private block carries the shared state, including
 * copies of the math and clock pointers. A Load that fails leaves what it has already made in the
 * members, where Unload finds it.
 */
#include "core/world.h"

#include "core/file_presence.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/math3d.h"
#include "core/module_registry.h"
#include "core/param.h"
#include "core/random.h"
#include "core/stubs.h"
#include "core/text.h"
#include "core/timer_factor.h"
#include "core/world_3d_module.h"
#include "core/world_module.h"
#include "platform/win32/file_io.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>

uint16_t FloorToSize(float value)
{
    const float floored = std::floor(value);
    // Written as a negation so that NaN, which fails every ordered comparison, also gives 0.
    // Converting NaN or an out-of-range float to uint16_t would be undefined.
    if (!(floored > 0.0f))
        return 0;
    if (floored >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(floored);
}

void SetLastErrorText(CWorldPrivate* privateBlock, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatStringV(privateBlock->m_szLastError, MAX_PATH, format, args);
    va_end(args);
}

namespace
{
// Width / height for the log, 0 for a zero height.
double Ratio(uint32_t width, uint32_t height)
{
    return height == 0 ? 0.0 : static_cast<double>(width) / height;
}

C3DModuleCamera* CameraOf(const C3DModule* engine)
{
    return engine != nullptr ? engine->GetCamera() : nullptr;
}

// Nulling the handle allows repeated calls and makes a packer stream on this record refuse further
// reads.
void CloseMainArchive(CWorldPrivate* p)
{
    if (p->m_MainPacker.m_pFile != nullptr)
    {
        std::fclose(p->m_MainPacker.m_pFile);
        p->m_MainPacker.m_pFile = nullptr;
    }
}

// Makes the kind's selected module, when one is selected; RESULT_FAIL when the factory gives nothing, or
// something other than a module of the expected interface (which is then destroyed).
template <typename Module> ResultCode CreateSelectedModule(CWorldPrivate* p, uint32_t kind, Module** out)
{
    const ModuleEntry& entry = p->m_aSelectedModules[kind];
    // An empty entry counts as success and leaves *out as it was, so a caller that needs the
    // module must test the entry itself.
    if (entry.m_pfnCreate == nullptr)
        return RESULT_OK;
    CBaseObject* made = entry.m_pfnCreate(p);
    *out = dynamic_cast<Module*>(made);
    if (*out != nullptr)
        return RESULT_OK;
    // The cast gives null for a missing object and for one of the wrong type; made tells them
    // apart, so only a real object is destroyed.
    if (made != nullptr)
        DestroyModuleWith(entry, made);
    return RESULT_FAIL;
}

// Releases a module, destroys it through its entry and clears the pointer.
template <typename Module> void ReleaseModule(Module*& module, const ModuleEntry& entry)
{
    if (module == nullptr)
        return;
    // Release runs while the object is still whole. The entry that made the module also destroys
    // it, so both sides use the same factory's functions.
    module->Release();
    DestroyModuleWith(entry, module);
    module = nullptr;
}

// Loads a module that the world can do without: one that fails is given back, with the warning.
template <typename Module>
void LoadOptionalModule(CWorldPrivate* p, HWND window, uint32_t kind, Module*& module, const WCHAR* warning)
{
    // A null module was never selected, so it is skipped without a warning.
    if (module == nullptr || !Failed(module->Load(window)))
        return;
    StringCopyW(p->m_szLastWarning, MAX_PATH, warning);
    Log(p->m_szLogPath, 0, u"# CWorld::Load warning! %s\n", p->m_szLastWarning);
    ReleaseModule(module, p->m_aSelectedModules[kind]);
}
} // namespace

CWorld::CWorld()
    : m_pPrivate(new (std::nothrow) CWorldPrivate()), m_p3DEngine(nullptr), m_pSoundEngine(nullptr),
      m_pInputEngine(nullptr), m_pNetworkEngine(nullptr), m_p3DMath(nullptr), m_pTimerFactor(nullptr)
{
    // A constructor cannot return an error, so a failed allocation is left for SetParameters and
    // Load to report.
    if (m_pPrivate == nullptr)
        return;
    m_pPrivate->m_nResourceNameOffset = -1;
    // Factors of 1 leave sizes unscaled until SetResolution computes others.
    m_pPrivate->m_fScaleX = 1.0f;
    m_pPrivate->m_fScaleY = 1.0f;
    m_pPrivate->m_fScaleZ = 1.0f;
    m_pPrivate->m_pWorld = this;
}

CWorld::~CWorld()
{
    // The lists hang from the private block and must go before it. Modules, clock, math object and
    // archive are not released here: that is Unload's work and has to come first.
    if (m_pPrivate != nullptr)
        FreeModuleLists(m_pPrivate);
    delete m_pPrivate;
}

ResultCode CWorld::SetParameters(CParam* engineReader, CParam* gameReader, StaticDataFinder staticFinder,
                                 const WCHAR* archivePath, uint32_t archiveBaseOffset,
                                 PackerFinder archiveFinder, const WCHAR* logPath)
{
    CWorldPrivate* p = m_pPrivate;
    if (p == nullptr)
        return RESULT_OUT_OF_MEMORY;
    // Load asks this reader for settings, so it must still be alive then.
    p->m_pParamWorld = engineReader;
    p->m_pParamPath = gameReader;
    p->m_pfnStaticFinder = staticFinder;
    p->m_pfnPackerFinder = archiveFinder;
    if (logPath != nullptr)
        StringCopyW(p->m_szLogPath, MAX_PATH, logPath);

    // An archive needs both a path and a finder. Without either the call succeeds and leaves the
    // archive handle as it is.
    if (archivePath == nullptr || archiveFinder == nullptr)
        return RESULT_OK;
    // Closes the handle of an earlier call before the next line overwrites it.
    CloseMainArchive(p);
    p->m_MainPacker.m_pFile = _wfopen(archivePath, u"rb");
    p->m_MainPacker.m_nBaseOffset = archiveBaseOffset;
    StringCopyW(p->m_MainPacker.m_szPath, MAX_PATH, archivePath);
    // An archive whose entries do not fill it as they say is not kept open.
    if (p->m_MainPacker.m_pFile != nullptr &&
        Failed(CheckPackerEntries(p->m_MainPacker.m_pFile, archiveBaseOffset)))
        CloseMainArchive(p);
    // Reached both when the file did not open and when its entries were refused, as
    // CloseMainArchive nulls the handle. FileIsPresent then selects the wording of the error text.
    if (p->m_MainPacker.m_pFile == nullptr)
    {
        Log(p->m_szLogPath, 0, u"# CWorld::SetParameters failed! (\"%s\")\n", archivePath);
        SetLastErrorText(p, FileFailureFormat(FileIsPresent(archivePath)), archivePath);
        p->m_nLastError = RESULT_ARCHIVE_MISSING;
        return RESULT_ARCHIVE_MISSING;
    }
    return RESULT_OK;
}

ResultCode CWorld::Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth, uint8_t fullscreen,
                        uint8_t resizable, uint8_t vsync, uint32_t rotation, const WCHAR* dataFolder,
                        uint16_t virtualWidth, uint16_t virtualHeight)
{
    // The data folder belongs to the storage rules of the derived worlds (SetStorage).
    StubEmptyArg1(dataFolder);
    CWorldPrivate* p = m_pPrivate;
    if (p == nullptr)
        return RESULT_OUT_OF_MEMORY;
    const WCHAR* logPath = p->m_szLogPath;

    // The virtual size is the window's; the real size scales the given virtual size (or the window's).
    p->m_nVirtualWidth = width;
    p->m_nVirtualHeight = height;
    const uint16_t baseWidth = virtualWidth == WORLD_NO_VIRTUAL_SIZE ? width : virtualWidth;
    const uint16_t baseHeight = virtualHeight == WORLD_NO_VIRTUAL_SIZE ? height : virtualHeight;
    // With a 1280-pixel window, no virtual width and a factor of 1.5, the real width is 1920; with
    // a virtual width of 640 it is 960.
    p->m_nRealWidth = FloorToSize(baseWidth * p->m_fScaleX);
    p->m_nRealHeight = FloorToSize(baseHeight * p->m_fScaleY);
    p->m_bFullscreen = fullscreen;
    p->m_bResizable = resizable;
    p->m_bVSync = vsync;
    p->m_nColorDepth = colorDepth;
    p->m_nRotation = rotation;
    p->m_bRecreating = 0;
    // A value above 0 lets Frame draw. This replaces the 2 that an earlier SetResolution may have
    // left.
    p->m_n3DReady = 1;
    p->m_hWnd = window;

    Log(logPath, 0,
        u"# Resolutions: virtual (%dx%d:%d [%.02f]) / real (%dx%d [%.02f]) / factor (%.02f x %.02f) / "
        u"resizable=%d / vsync=%d\n",
        p->m_nVirtualWidth, p->m_nVirtualHeight, p->m_nColorDepth,
        Ratio(p->m_nVirtualWidth, p->m_nVirtualHeight), p->m_nRealWidth, p->m_nRealHeight,
        Ratio(p->m_nRealWidth, p->m_nRealHeight), static_cast<double>(p->m_fScaleX),
        static_cast<double>(p->m_fScaleY), p->m_bResizable, p->m_bVSync);

    // Only creates the modules. Their own Load calls come later, once the math object, clock,
    // matrices and settings are in the private block.
    ResultCode result = CreateModules();
    if (Failed(result))
        return result;

    // The math object and the frame clock, which starts now.
    m_p3DMath = new (std::nothrow) C3DMath();
    // The block holds a second pointer, not a second owner: Unload deletes through the member and
    // nulls both.
    p->m_p3DMath = m_p3DMath;
    if (m_p3DMath == nullptr)
    {
        p->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    m_pTimerFactor = new (std::nothrow) CTimerFactor(p);
    p->m_pTimerFactor = m_pTimerFactor;
    if (m_pTimerFactor == nullptr)
    {
        p->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    if (Failed(m_pTimerFactor->Start()))
    {
        Log(logPath, 0, u"# CWorld::Load failed! m_pTimerFactor failed !!!\n");
        return RESULT_FAIL;
    }

    // Identity projections and camera; the view is the camera inverted.
    m_p3DMath->MatrixIdentity(p->m_mPerspective);
    m_p3DMath->MatrixIdentity(p->m_m2DProjection);
    m_p3DMath->MatrixIdentity(p->m_mCamera);
    // MatrixInvert works in place, so the view starts as a copy and the camera matrix keeps its
    // value.
    for (int i = 0; i < 16; ++i)
        p->m_mView[i] = p->m_mCamera[i];
    m_p3DMath->MatrixInvert(p->m_mView);

    ReadEngineSettings();

    // An engine that loads without a camera cannot draw either.
    if (Failed(m_p3DEngine->Load(window)) || m_p3DEngine->GetCamera() == nullptr)
    {
        Log(logPath, 0, u"# CWorld::Load failed! m_p3DEngine failed !!!\n");
        return RESULT_FAIL;
    }

    // Audio, input and network: one that does not load is dropped with a warning.
    LoadOptionalModules(window);

    // Fog, point sprites and both lights from the settings just read.
    if (Failed(m_p3DEngine->FogingInit()))
    {
        Log(logPath, 0, u"# CWorld::Load failed! m_p3DEngine->FogingInit failed !!!\n");
        return RESULT_FAIL;
    }
    if (Failed(m_p3DEngine->PointSpriteInit()))
    {
        Log(logPath, 0, u"# CWorld::Load failed! m_p3DEngine->PointSpriteInit failed !!!\n");
        return RESULT_FAIL;
    }
    if (Failed(m_p3DEngine->LightingInit(0xFFFFFFFFu)))
    {
        Log(logPath, 0, u"# CWorld::Load failed! m_p3DEngine->LightingInit failed !!!\n");
        return RESULT_FAIL;
    }

    // Gamma when asked, then the camera's view, rotation and viewport over the real size.
    C3DModuleCamera* camera = m_p3DEngine->GetCamera();
    if (p->m_pParamWorld != nullptr &&
        p->m_pParamWorld->GetBool(u"GAMMA_CORRECTION", u"GAMMA_CORRECTION_ENABLE", 0))
        camera->SetGammaRamp();
    camera->ResetView();
    camera->SetRotation(rotation);
    // Scales the window's size stored above, not the virtualWidth argument: a 1280-pixel window at
    // factor 1 gets a viewport 1280 wide even when virtualWidth was 640.
    camera->SetViewport(0, 0, FloorToSize(p->m_nVirtualWidth * p->m_fScaleX),
                        FloorToSize(p->m_nVirtualHeight * p->m_fScaleY));

    // The random generator, seeded from the clock.
    SeedRandom(p, 0);
    return RESULT_OK;
}

// Makes the modules in a fixed order, the required one first. Each failure returns at once and
// keeps the modules made so far in their members, without loading any of them.
ResultCode CWorld::CreateModules()
{
    CWorldPrivate* p = m_pPrivate;
    const WCHAR* logPath = p->m_szLogPath;

    const ModuleEntry& main = p->m_aSelectedModules[MODULE_3D];
    // CreateSelectedModule would accept an empty entry as success, and Load would then call
    // through a null engine, so the 3D entry is tested first.
    if (main.m_pfnCreate == nullptr)
    {
        StringCopyW(p->m_szLastError, MAX_PATH, u"The main module is not correctly registered");
        Log(logPath, 0, u"# CWorld::Load failed! %s\n", p->m_szLastError);
        p->m_nLastError = RESULT_MISSING;
        return RESULT_MISSING;
    }
    if (Failed(CreateSelectedModule(p, MODULE_3D, &m_p3DEngine)))
    {
        Log(logPath, 0, u"# CWorld::Load failed! Can't install MODULE_3D !!!\n");
        p->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }

    // An unselected kind passes with its pointer still null. A failure means that the factory gave
    // no usable module, which ends Load, whereas a device that fails to load later only costs a
    // warning.
    if (Failed(CreateSelectedModule(p, MODULE_AUDIO, &m_pSoundEngine)))
    {
        Log(logPath, 0, u"# CWorld::Load failed! Can't install MODULE_AUDIO !!!\n");
        return RESULT_FAIL;
    }
    if (Failed(CreateSelectedModule(p, MODULE_INPUT, &m_pInputEngine)))
    {
        Log(logPath, 0, u"# CWorld::Load failed! Can't install MODULE_INPUT !!!\n");
        return RESULT_FAIL;
    }
    if (Failed(CreateSelectedModule(p, MODULE_NETWORK, &m_pNetworkEngine)))
    {
        Log(logPath, 0, u"# CWorld::Load failed! Can't install MODULE_NETWORK !!!\n");
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CWorld::LoadOptionalModules(HWND window)
{
    // The member is passed by reference, so it is null afterwards if its module was dropped.
    LoadOptionalModule(m_pPrivate, window, MODULE_AUDIO, m_pSoundEngine, u"No audio device was found");
    LoadOptionalModule(m_pPrivate, window, MODULE_INPUT, m_pInputEngine, u"No input device was found");
    LoadOptionalModule(m_pPrivate, window, MODULE_NETWORK, m_pNetworkEngine, u"No network device was found");
    return RESULT_OK;
}

// Works after a Load that stopped halfway, since null modules are skipped and delete accepts null.
// The private block itself must exist and survives the call; the destructor frees it.
ResultCode CWorld::Unload()
{
    CWorldPrivate* p = m_pPrivate;
    // Modules go before the clock and the math object, so the pointers in the private block are
    // still valid while each module's Release runs.
    ReleaseModule(m_p3DEngine, p->m_aSelectedModules[MODULE_3D]);
    ReleaseModule(m_pSoundEngine, p->m_aSelectedModules[MODULE_AUDIO]);
    ReleaseModule(m_pInputEngine, p->m_aSelectedModules[MODULE_INPUT]);
    ReleaseModule(m_pNetworkEngine, p->m_aSelectedModules[MODULE_NETWORK]);
    if (p->m_pfnPackerFinder != nullptr)
        CloseMainArchive(p);
    delete m_pTimerFactor;
    m_pTimerFactor = nullptr;
    p->m_pTimerFactor = nullptr;
    delete m_p3DMath;
    m_p3DMath = nullptr;
    p->m_p3DMath = nullptr;
    FreeModuleLists(p);
    return RESULT_OK;
}

ResultCode CWorld::SetResolution(int32_t width, uint16_t height, uint8_t apply)
{
    CWorldPrivate* p = m_pPrivate;
    p->m_nRealWidth = static_cast<uint16_t>(width);
    p->m_nRealHeight = height;
    // Before the world knows its virtual size there is nothing to scale by: the factors stay.
    if (p->m_nVirtualWidth != 0 && p->m_nVirtualHeight != 0)
    {
        // A real width of 1920 over a virtual width of 1280 gives 1.5. The factor stays in the
        // block, so a later Load multiplies its sizes by it.
        p->m_fScaleX = static_cast<float>(p->m_nRealWidth) / static_cast<float>(p->m_nVirtualWidth);
        p->m_fScaleY = static_cast<float>(p->m_nRealHeight) / static_cast<float>(p->m_nVirtualHeight);
    }
    p->m_fScaleZ = 1.0f;
    C3DModuleCamera* camera = CameraOf(m_p3DEngine);
    // Sizes and factors are stored in any case; only the viewport waits for the caller's wish and
    // an existing camera.
    if (apply && camera != nullptr)
        camera->SetViewport(0, 0, p->m_nRealWidth, p->m_nRealHeight);
    // Only an unset state changes, so the 1 written by Load is kept.
    if (p->m_n3DReady == 0)
        p->m_n3DReady = 2;
    return RESULT_OK;
}

ResultCode CWorld::Update()
{
    // Without a 3D module there is no camera, and the base Update still succeeds.
    C3DModuleCamera* camera = CameraOf(m_p3DEngine);
    if (camera != nullptr)
        camera->UpdateView();
    return RESULT_OK;
}

ResultCode CWorld::Render()
{
    // The base world draws nothing. Frame calls an override between BeginFrame and EndFrame, so
    // drawing belongs there.
    return StubReturnZero();
}

// The order matters: the clock runs first so that Update sees this frame's factor, and input is
// cleared last so that Update and Render can still read it.
ResultCode CWorld::Frame()
{
    CWorldPrivate* p = m_pPrivate;
    // Updating before the minimised test keeps a long pause from being measured as one huge frame
    // after the window is restored.
    if (m_pTimerFactor != nullptr)
        m_pTimerFactor->Update();
    // A minimised window only keeps the clock going; its input waits for the next frame.
    if (p->m_bMinimized)
        return RESULT_OK;
    // A failed Update ends the frame before drawing, and the frame's input is not cleared.
    if (Failed(Update()))
        return RESULT_FAIL;
    if (p->m_n3DReady > 0 && m_p3DEngine != nullptr && !Failed(m_p3DEngine->BeginFrame()))
    {
        // Render's answer is ignored so that EndFrame follows each successful BeginFrame.
        Render();
        m_p3DEngine->EndFrame();
    }
    // Also reached when nothing was drawn, so a failed BeginFrame does not carry key presses into
    // the next frame.
    ClearFrameInput();
    return RESULT_OK;
}
