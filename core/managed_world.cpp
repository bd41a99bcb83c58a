/*
 * Extends the base world with presentation managers, two input devices and pointer callbacks. The
 * managers are reached only through a table of function pointers indexed by kind: SetManagerMaker
 * fills a row, the Load calls run its load hook, and Update, Render and ReleaseManagers run the
 * others. A row therefore has to be registered before its Load call, which otherwise fails. Each
 * Update scales the timer, runs the base update and then turns the first device's mouse state into
 * pointer callbacks.
 */
#include "core/managed_world.h"

#include "core/format_string.h"
#include "core/param.h"
#include "core/stubs.h"
#include "core/world_module.h"

// The initial storage flags 0x400 leave bits 12-15 and bits 0-3 at 0, so neither files nor
// textures have a source until SetStorage is called. The event callback starts as the default one
// rather than null.
CManagedWorld::CManagedWorld()
    : m_bGameFlag(0), m_bCharsetFont(0), m_nStorageFlags(0x400), m_nPlatform(PLATFORM_NONE),
      m_fSpeedFactor(1.0f), m_bMouseBlocked(0), m_nFontType(FONT_TYPE_NONE), m_pFont(nullptr),
      m_nGameValue(0), m_GameTextStyle{0.0f, 0.0f, 0xFFFFFFFFu}, m_MenuTextStyle{0.0f, 0.0f, 0xFFFFFFFFu},
      m_pScreenshot(nullptr), m_pBrightnessManager(nullptr), m_pStringsManager(nullptr),
      m_pSoundsManager(nullptr), m_pMusicManager(nullptr), m_pMouseCursor(nullptr), m_ExternalPacker(),
      m_pParamExternal(nullptr), m_pInputDevice1(nullptr), m_pInputDevice2(nullptr), m_szClassName(),
      m_szAppNameA(), m_szAppName(), m_pfnEventCallback(OnDefaultEvent), m_pWindowRecord(nullptr),
      m_aManagerMakers()
{
}

CManagedWorld::~CManagedWorld()
{
    ReleaseManagers();
    CloseExternalArchive();
    SetExternalParam(nullptr);
}

ResultCode CManagedWorld::Load(HWND window, uint16_t width, uint16_t height, uint8_t colorDepth,
                               uint8_t fullscreen, uint8_t resizable, uint8_t vsync, uint32_t rotation,
                               const WCHAR* dataFolder, uint16_t virtualWidth, uint16_t virtualHeight)
{
    CWorldPrivate* p = m_pPrivate;
    // Both virtual sizes must be real for scaling to apply. A 1280x720 window with a virtual
    // 640x480 gives scales 2.0 and 1.5, and the base world is then loaded with 640x480 instead of
    // the window's size.
    if (virtualWidth != WORLD_NO_VIRTUAL_SIZE && virtualHeight != WORLD_NO_VIRTUAL_SIZE &&
        virtualWidth != 0 && virtualHeight != 0)
    {
        p->m_fScaleX = static_cast<float>(width) / static_cast<float>(virtualWidth);
        p->m_fScaleY = static_cast<float>(height) / static_cast<float>(virtualHeight);
        p->m_fScaleZ = 1.0f;
        // width / (width / virtual): the virtual size again, a zero-sized window aside.
        width = p->m_fScaleX > 0.0f ? FloorToSize(width / p->m_fScaleX) : virtualWidth;
        // A window height of 0 makes the scale 0; the virtual height is then taken directly, which
        // avoids dividing by zero.
        height = p->m_fScaleY > 0.0f ? FloorToSize(height / p->m_fScaleY) : virtualHeight;
    }
    if (Failed(CWorld::Load(window, width, height, colorDepth, fullscreen, resizable, vsync, rotation,
                            dataFolder, virtualWidth, virtualHeight)))
        return RESULT_FAIL;
    // Without a parameter reader the factor is 1.0, which leaves the timer factor in Update
    // unchanged.
    m_fSpeedFactor =
        p->m_pParamPath != nullptr ? p->m_pParamPath->GetFloat(u"CAMERA", u"SPEED_FACTOR", 1.0f) : 1.0f;
    return RESULT_OK;
}

ResultCode CManagedWorld::Unload()
{
    ReleaseManagers();
    // The devices are handed back through m_pInputEngine, so this comes before the base unload.
    ReleaseInputDevice(1, &m_pInputDevice1);
    ReleaseInputDevice(2, &m_pInputDevice2);
    CloseExternalArchive();
    SetExternalParam(nullptr);
    return Failed(CWorld::Unload()) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CManagedWorld::Update()
{
    CWorldPrivate* p = m_pPrivate;
    // Scaled first, so the base update starts with the adjusted factor.
    p->m_dTimerFactor *= m_fSpeedFactor;
    CWorld::Update();
    // A block lasts no longer than this point of the next update; until then OnMessage drops mouse
    // and key-down messages.
    m_bMouseBlocked = 0;
    if (m_pInputEngine != nullptr && m_pInputDevice1 != nullptr)
    {
        m_pInputEngine->UpdateDevice(m_pInputDevice1);
        const float x = p->m_fMouseX;
        const float y = p->m_fMouseY;
        const bool pressed = p->m_abMousePressed[0] != 0;
        // A press is reported before the move, so the game sees the button go down at the position
        // that the move then repeats. When both the pressed and the released flag are set, the
        // release is not reported in this update.
        if (pressed)
            OnPointerDown(x, y, 0);
        OnPointerMove(x, y, 0);
        if (!pressed && p->m_abMouseReleased[0])
            OnPointerUp(x, y, 0);
    }
    // The second device is only refreshed; it raises no pointer callbacks here.
    if (m_pInputEngine != nullptr && m_pInputDevice2 != nullptr)
        m_pInputEngine->UpdateDevice(m_pInputDevice2);
    const ManagerMaker& cursor = m_aManagerMakers[MANAGER_CURSOR];
    if (cursor.m_pfnUpdate != nullptr)
        cursor.m_pfnUpdate(this);
    return RESULT_OK;
}

ResultCode CManagedWorld::Render()
{
    const ManagerMaker& cursor = m_aManagerMakers[MANAGER_CURSOR];
    return cursor.m_pfnRender != nullptr ? cursor.m_pfnRender(this) : StubReturnZero();
}

void CManagedWorld::OnOrientationChange(uint32_t orientation)
{
    StubEmptyArg1(orientation);
}

void CManagedWorld::OnAcceleration(float x, float y, float z)
{
    StubEmptyArg3(x, y, z);
}

ResultCode CManagedWorld::OnSystemEvent(uint32_t event)
{
    return StubReturnZeroArg1(event);
}

ResultCode CManagedWorld::OnReserved()
{
    return StubReturnZero();
}

ResultCode CManagedWorld::ReservedHook()
{
    return RESULT_FAIL;
}

ResultCode CManagedWorld::GetTitle(const WCHAR* name, const WCHAR* subtitle, WCHAR* out)
{
    FormatStringN(out, MAX_PATH, u"%s - %s", name, subtitle);
    return RESULT_OK;
}

ResultCode CManagedWorld::OnDefaultEvent(uint32_t code, intptr_t value)
{
    return StubReturnNotHandledArg2(code, value);
}

ResultCode CManagedWorld::LoadFont(uint8_t charset)
{
    const CParam* reader = m_pPrivate->m_pParamPath;
    // The font type is stored before the load hook runs, so the hook can read it from the world. A
    // nonzero charset overrides the setting; with no reader the type is 0, FONT_TYPE_TRUETYPE.
    if (charset)
        m_nFontType = FONT_TYPE_CHARSET;
    else
        m_nFontType =
            static_cast<uint32_t>(reader != nullptr ? reader->GetInt(u"MAIN_FONT", u"LOAD_FONT_TYPE", 0) : 0);
    return LoadManager(MANAGER_FONT, charset);
}

ResultCode CManagedWorld::LoadScreenshot()
{
    return LoadManager(MANAGER_SCREENSHOT, m_nStorageFlags);
}

ResultCode CManagedWorld::LoadBrightnessManager()
{
    return LoadManager(MANAGER_BRIGHTNESS, 0);
}

ResultCode CManagedWorld::LoadStringsManager()
{
    return LoadManager(MANAGER_STRINGS, 0);
}

ResultCode CManagedWorld::LoadSoundsManager()
{
    // Having no sound engine counts as success, so RESULT_OK does not prove that a sounds manager
    // exists.
    if (m_pSoundEngine == nullptr)
        return RESULT_OK;
    return LoadManager(MANAGER_SOUNDS, 0);
}

ResultCode CManagedWorld::LoadMusicManager()
{
    if (m_pSoundEngine == nullptr)
        return RESULT_OK;
    return LoadManager(MANAGER_MUSIC, 0);
}

ResultCode CManagedWorld::LoadMouseCursor(uint32_t cursorFlags)
{
    return LoadManager(MANAGER_CURSOR, cursorFlags);
}

void CManagedWorld::SetManagerMaker(ManagerKind kind, const ManagerMaker& maker)
{
    // Replacing a row does not run the old maker's release hook; a manager it had loaded must be
    // released beforehand.
    if (kind < MANAGER_KIND_COUNT)
        m_aManagerMakers[kind] = maker;
}

void CManagedWorld::ReleaseManagers()
{
    // Runs from both Unload and the destructor, and the rows stay registered, so a release hook
    // has to cope with being called when its manager is already gone.
    for (const ManagerMaker& maker : m_aManagerMakers)
        if (maker.m_pfnRelease != nullptr)
            maker.m_pfnRelease(this);
}

ResultCode CManagedWorld::LoadManager(ManagerKind kind, uint32_t argument)
{
    const ManagerMaker& maker = m_aManagerMakers[kind];
    return maker.m_pfnLoad != nullptr ? maker.m_pfnLoad(this, argument) : RESULT_FAIL;
}

ResultCode CManagedWorld::AcquireInputDevice1()
{
    return AcquireInputDevice(1, &m_pInputDevice1);
}

ResultCode CManagedWorld::AcquireInputDevice2()
{
    return AcquireInputDevice(2, &m_pInputDevice2);
}

ResultCode CManagedWorld::AcquireInputDevice(uint32_t device, void** handle)
{
    if (m_pInputEngine == nullptr)
        return RESULT_FAIL;
    // Acquiring again gives the earlier handle back first, so it is not lost when overwritten.
    ReleaseInputDevice(device, handle);
    *handle = m_pInputEngine->AcquireDevice(device);
    return *handle != nullptr ? RESULT_OK : RESULT_FAIL;
}

void CManagedWorld::ReleaseInputDevice(uint32_t device, void** handle)
{
    // The handle is cleared even when there is no engine to return it to, which makes a repeated
    // release do nothing.
    if (*handle != nullptr && m_pInputEngine != nullptr)
        m_pInputEngine->ReleaseDevice(device, *handle);
    *handle = nullptr;
}
