/*
 * Keeps a countdown in frames beside a fade and draws both through the game data's clock matrix.
 * Start or a loaded state sets the count; UpdateClock, run once per frame, moves the fade first
 * and then the count, and leaves the new alpha in m_fAlpha. ApplyAlpha draws the model with that
 * alpha and Render writes the time, so both show what the last UpdateClock left.
 */
#include "game/levels/game_timer.h"

#include "core/format_string.h"
#include "core/managed_world.h"
#include "core/math3d.h"
#include "engine3d/object.h"
#include "game/levels/fade_state.h"
#include "game/saves/profile_io.h"
#include "game/widgets/element_bodies.h"
#include "game/widgets/widget_world.h"
#include "game/world/game_data.h"
#include "present/element_kind.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <cmath>

namespace
{
// At a timer factor of 1 the clock takes about 100 frames to fade in and about 10 to fade out.
constexpr float kFadeInSpeed = 0.01f;
constexpr float kFadeOutSpeed = 0.1f;
constexpr float kFramesPerSecond = 30.0f;

uint8_t AlphaByte(float alpha)
{
    // Clamped first, because converting a float outside the byte's range is undefined; 0.5 gives
    // 127.
    const float clamped = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    return static_cast<uint8_t>(clamped * 255.0f);
}
} // namespace

CGameTimer::CGameTimer(CWorldPrivate* privateBlock, uint16_t id)
    : CManagedObject3D(privateBlock, id), m_vPosition{}, m_vSize{}, m_nTimerState(TOOLTIP_CLOSED),
      m_fAlpha(0.0f), m_fRemaining(0.0f)
{
    m_nKind = ELEMENT_KIND_GAME_TIMER;
}

ResultCode CGameTimer::Load()
{
    return LoadElementObjects(this);
}

ResultCode CGameTimer::Show()
{
    if (Failed(LoadElementModel(this, m_pSceneObject, u"%s_timer_%d.obj.3dx")))
        return RESULT_FAIL;
    return CManagedObject::Show();
}

ResultCode CGameTimer::Hide()
{
    return HideAndFreeMeshes(this);
}

ResultCode CGameTimer::LoadFromRaw(CStream* stream)
{
    if (Failed(CManagedObject3D::LoadFromRaw(stream)))
        return RESULT_FAIL;
    return ReadItem(stream, &m_vPosition[0]) && ReadItem(stream, &m_vPosition[1]) &&
                   ReadItem(stream, &m_vSize[0]) && ReadItem(stream, &m_vSize[1])
               ? RESULT_OK
               : RESULT_FAIL;
}

ResultCode CGameTimer::SaveState(CStream* stream)
{
    if (Failed(CManagedObject3D::SaveState(stream)))
        return RESULT_FAIL;
    return WriteFade(stream, m_fFade, m_nTimerState) && WriteItem(stream, m_fRemaining) ? RESULT_OK
                                                                                        : RESULT_FAIL;
}

ResultCode CGameTimer::LoadState(CStream* stream, uint32_t version)
{
    if (Failed(CManagedObject3D::LoadState(stream, version)))
        return RESULT_FAIL;
    // Read into locals first, so a short or refused record leaves the fade and the count as they
    // were; the base's state has already been read by then.
    float fade = 0.0f;
    uint32_t state = 0;
    float remaining = 0.0f;
    if (!ReadFade(stream, &fade, &state) || !ReadItem(stream, &remaining))
        return RESULT_FAIL;
    m_fFade = fade;
    m_nTimerState = state;
    m_fRemaining = remaining;
    return RESULT_OK;
}

void CGameTimer::Start(uint32_t seconds)
{
    m_fRemaining = static_cast<float>(seconds) * kFramesPerSecond;
    OpenFade(&m_nTimerState);
}

void CGameTimer::AddSeconds(uint32_t seconds)
{
    m_fRemaining += static_cast<float>(seconds) * kFramesPerSecond;
}

void CGameTimer::Stop()
{
    CloseFade(&m_nTimerState);
}

uint32_t CGameTimer::UpdateClock()
{
    const float tf = TimerFactorOf(m_pPrivate);
    StepFade(&m_fFade, &m_nTimerState, tf * kFadeInSpeed, tf * kFadeOutSpeed, &m_fAlpha);
    // A clock fading in already counts, while a closing or closed one keeps its frames left.
    if (!IsFadeOpen(m_nTimerState))
        return 0;
    m_fRemaining -= tf;
    // Zero itself is not yet time up: 1 second is 30 frames, so at a factor of 1 the 31st frame
    // answers.
    if (m_fRemaining >= 0.0f)
        return 0;
    // Back at 0, the next running frame falls below it again, so the answer repeats until Stop or
    // more time.
    m_fRemaining = 0.0f;
    return GAME_TIMER_TIME_UP;
}

void CGameTimer::SetAlpha(uint8_t alpha)
{
    auto* data = static_cast<HiddenObjectsGameData*>(m_pPrivate->m_pGameData);
    if (m_pSceneObject == nullptr || data == nullptr)
        return;
    // Despite the name this also draws, so the matrix and the alpha have to be set before Draw.
    m_pSceneObject->SetMatrixPointer(data->m_mFitClock);
    m_pSceneObject->SetAlpha(alpha);
    m_pSceneObject->Draw();
}

void CGameTimer::ApplyAlpha()
{
    SetAlpha(AlphaByte(m_fAlpha));
}

uint16_t CGameTimer::ShownSeconds() const
{
    // 95 frames give 3.17 and show as 3; a negative count shows as 0.
    const float seconds = m_fRemaining > 0.0f ? m_fRemaining / kFramesPerSecond : 0.0f;
    // Far past the u16 range the count still wraps instead of overflowing the conversion.
    const double whole = std::fmod(std::floor(static_cast<double>(seconds)), 65536.0);
    return static_cast<uint16_t>(whole);
}

void CGameTimer::FormatTime(uint16_t seconds, WCHAR* out, size_t size)
{
    // 125 gives 02:05 and 3725 gives 62:05.
    FormatStringN(out, size, u"%02d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
}

void CGameTimer::DrawTime(uint16_t seconds, uint8_t alpha)
{
    CWorldPrivate* p = m_pPrivate;
    CManagedWorld* world = ManagedWorldOf(p);
    auto* data = static_cast<HiddenObjectsGameData*>(p->m_pGameData);
    if (world == nullptr || data == nullptr || world->m_pFont == nullptr || p->m_p3DMath == nullptr)
        return;
    // The text point is the box position moved by an eighth of the box height along each axis: a
    // height of 16 moves it by 2.
    const float d = m_vSize[1] * 0.125f;
    const float corner[3] = {m_vPosition[0] + d, m_vPosition[1] + d, d};
    C3DVector3 at{};
    p->m_p3DMath->Vec3TransformPoint(&at.x, corner, data->m_mFitClock);

    FormatTime(seconds, p->m_szTempPath, MAX_PATH);
    if (world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
        world->m_pStringsManager->DecodeSymbols(p->m_szTempPath);
    if (alpha < 1)
        alpha = 1;
    // Only the top byte is replaced: 0xFF102030 with alpha 128 becomes 0x80102030.
    const uint32_t color =
        (world->m_GameTextStyle.m_nColor & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
    C3DVector3 pen{};
    world->m_pFont->DrawText(&pen, p->m_szTempPath, &at, TEXT_CENTER_X_ON_POINT | TEXT_CENTER_Y_ON_POINT,
                             color, data->m_TimerTextStyle.m_fWidth, data->m_TimerTextStyle.m_fHeight,
                             nullptr, nullptr, 0);
}

void CGameTimer::Render()
{
    DrawTime(ShownSeconds(), AlphaByte(m_fAlpha));
}

void CGameTimer::RenderWithAlpha(uint16_t seconds, uint8_t alpha)
{
    // The model goes before the text, so the digits are drawn after it; the clock's own count and
    // fade are not used.
    SetAlpha(alpha);
    DrawTime(seconds, alpha);
}
