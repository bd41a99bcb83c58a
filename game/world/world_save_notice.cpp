// A save that failed, or an options file that could not be read, is told on the screen: one line over
// the frame for a few seconds, a failed save once until a save works again. The game goes on as before; the
// failure is also logged where it happened.
#include "core/param.h"
#include "engine3d/vector.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <algorithm>

namespace
{
// Five seconds of 1/30 s, the last one fading out.
constexpr float NOTICE_TICKS = 150.0f;
constexpr float NOTICE_FADE_TICKS = 30.0f;
constexpr uint32_t NOTICE_COLOR = 0x00FFFFFFu;
} // namespace

void CHiddenObjectsWorld::TellSaveFailed()
{
    if (m_bSaveFailureTold)
        return;
    m_bSaveFailureTold = 1;
    StartNotice(u"SAVE_FAILED_STRING");
}

void CHiddenObjectsWorld::StartNotice(const WCHAR* stringKey)
{
    m_fSaveNoticeTicks = NOTICE_TICKS;
    // The commons string named by the setting, read once for the notice's frames; data without it shows
    // nothing.
    const CParam* settings = m_pPrivate->m_pParamPath;
    m_nSaveNoticeString = settings != nullptr ? settings->GetInt(u"MENU_DIALOG", stringKey, -1) : -1;
}

void CHiddenObjectsWorld::ClearSaveFailure()
{
    if (!m_bOptionsPending && !m_bProfilePending)
        m_bSaveFailureTold = 0;
}

void CHiddenObjectsWorld::UpdateSaveNotice()
{
    if (m_bOptionsResetUntold && m_nGameState == GAME_STATE_MAIN_MENU)
    {
        m_bOptionsResetUntold = 0;
        StartNotice(u"OPTIONS_RESET_STRING");
    }
    if (m_fSaveNoticeTicks > 0.0f)
        m_fSaveNoticeTicks -= static_cast<float>(m_pPrivate->m_dTimerFactor);
}

void CHiddenObjectsWorld::RenderSaveNotice()
{
    if (m_fSaveNoticeTicks <= 0.0f)
        return;
    const int32_t index = m_nSaveNoticeString;
    if (m_pFont == nullptr || m_pStringsManager == nullptr || index < 0 ||
        static_cast<uint32_t>(index) >= m_pStringsManager->m_nCommonsCount)
        return;
    const WCHAR* text = m_pStringsManager->GetCommonsString(static_cast<uint32_t>(index));
    const float fade = std::clamp(m_fSaveNoticeTicks / NOTICE_FADE_TICKS, 0.0f, 1.0f);
    const uint32_t color = (static_cast<uint32_t>(255.0f * fade) << 24) | NOTICE_COLOR;
    const C3DVector3 at = {0.5f * static_cast<float>(m_pPrivate->m_nVirtualWidth),
                           0.1f * static_cast<float>(m_pPrivate->m_nVirtualHeight), 0.0f};
    C3DVector3 out = {};
    m_pFont->DrawText(&out, text, &at, TEXT_CENTER_X_ON_POINT | TEXT_CENTER_Y_ON_POINT | TEXT_SHADOW, color,
                      m_GameTextStyle.m_fWidth, m_GameTextStyle.m_fHeight, nullptr, nullptr, 0);
}
