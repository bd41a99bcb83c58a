/*
 * Swaps the screen's gamma ramp between the one saved by Load and a linear one computed from a
 * stored brightness. SaveGammaRamp has to succeed first, because SetBrightness and
 * RestoreGammaRamp both refuse to act until m_bSaved is set. Each of the three also checks the
 * world's platform through OnDesktop. The saved flag is not cleared by a restore, so brightness
 * can be set again afterwards.
 */
#include "present/brightness_manager.h"

#include "core/managed_world.h"
#include "platform/win32/gamma.h"
#include "platform/win32/gdi.h"

#include <algorithm>

namespace
{
// The PlatformTable row of the desktop Windows platform.
constexpr uint32_t PLATFORM_DESKTOP = 0;
} // namespace

CBrightnessManager::CBrightnessManager(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nBrightness(BRIGHTNESS_DEFAULT), m_bSaved(0), m_aSavedRamp()
{
}

bool CBrightnessManager::OnDesktop() const
{
    const auto* world =
        m_pPrivate != nullptr ? dynamic_cast<const CManagedWorld*>(m_pPrivate->m_pWorld) : nullptr;
    return world != nullptr && world->m_nPlatform == PLATFORM_DESKTOP;
}

ResultCode CBrightnessManager::Load()
{
    SaveGammaRamp();
    return RESULT_OK;
}

ResultCode CBrightnessManager::Release()
{
    RestoreGammaRamp();
    return RESULT_OK;
}

void CBrightnessManager::BuildRamp(uint16_t brightness, uint16_t ramp[3][GAMMA_RAMP_ENTRIES])
{
    // The default 127 gives a step of 255 and a top entry of 255 x 255 = 65025. At 255 the step is
    // 383, so entries from 172 on (172 x 383 = 65876) are held at 65535 instead of wrapping in 16
    // bits.
    const uint32_t step = uint32_t{brightness} + 128;
    for (uint32_t i = 0; i < GAMMA_RAMP_ENTRIES; ++i)
    {
        const auto entry = static_cast<uint16_t>(std::min<uint32_t>(i * step, 65535));
        ramp[0][i] = ramp[1][i] = ramp[2][i] = entry;
    }
}

bool CBrightnessManager::SetScreenRamp(uint16_t ramp[3][GAMMA_RAMP_ENTRIES])
{
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return false;
    const BOOL set = SetDeviceGammaRamp(screen, ramp);
    ReleaseDC(nullptr, screen);
    return set != FALSE;
}

ResultCode CBrightnessManager::SetBrightness(uint16_t value)
{
    // The value is stored before the checks below, so it is kept for a later reapply even when
    // this call fails.
    if (value != BRIGHTNESS_REAPPLY)
        m_nBrightness = std::min(value, BRIGHTNESS_MAX);
    // A ramp is only ever set while the desktop's one is saved to come back to.
    if (!OnDesktop() || !m_bSaved)
        return RESULT_FAIL;
    uint16_t ramp[3][GAMMA_RAMP_ENTRIES];
    BuildRamp(m_nBrightness, ramp);
    return SetScreenRamp(ramp) ? RESULT_OK : RESULT_FAIL;
}

ResultCode CBrightnessManager::SaveGammaRamp()
{
    // A second save is skipped: by then the screen may carry the ramp set here, which would
    // overwrite the desktop's.
    if (OnDesktop() && !m_bSaved)
    {
        const HDC screen = GetDC(nullptr);
        if (screen != nullptr)
        {
            if (GetDeviceGammaRamp(screen, m_aSavedRamp))
                m_bSaved = 1;
            ReleaseDC(nullptr, screen);
        }
    }
    return m_bSaved ? RESULT_OK : RESULT_FAIL;
}

ResultCode CBrightnessManager::RestoreGammaRamp()
{
    if (!m_bSaved || !OnDesktop())
        return RESULT_FAIL;
    return SetScreenRamp(m_aSavedRamp) ? RESULT_OK : RESULT_FAIL;
}
